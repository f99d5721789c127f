// Opening, closing and paging the documents a drawing control wrote (and
// one written as XML), and the document object the host reads them through.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "controls/printers/fv_core_module.h"
#include "controls/view/fol_view_enums.h"
#include "controls/view/tests/view_test_support.h"
#include "controls/view/view_strings.h"
#include "controls/view/x_document.h"
#include "platform/forms/dialog_script.h"

namespace fv::testing {
namespace {

// Documents written once for all tests of the suite.
struct Fixtures {
    // The directory and every document written into it live until TearDownTestSuite deletes the
    // fixture.
    testsupport::ScopedRegistry registry;
    testsupport::TempDir dir{"fvview-docs"};
    std::string one_page, many_pages, mixed_papers, locked, locked_no_print, empty, xml;
};
// Allocated in SetUpTestSuite and deleted in TearDownTestSuite, so the documents are written once
// per suite and each test reads their paths from here.
Fixtures* fixtures = nullptr;

constexpr const char* kPassword = "hana2025";
constexpr int kManyPages = 12;

class ViewDocumentTest : public ViewTest {
protected:
    // FvCore must be registered before WriteDocument can drive the drawing control.
    static void SetUpTestSuite() {
        App();
        fixtures = new Fixtures;
        ASSERT_EQ(fvcore::RegisterFvCore(), pa::S_OK);
        const auto& dir = fixtures->dir.path();
        fixtures->one_page = WriteDocument(dir, "one.cid", Pages(1));
        DocumentSpec many = Pages(kManyPages);
        many.title = "請求書";
        // pages[1] is page 2 and pages[4] is page 5, the offsets
        // OffsetsAreThePageFormsInTheControlsUnit expects.
        many.pages[1].offset_x_mm = 5;
        many.pages[1].offset_y_mm = -3;
        many.pages[4].offset_x_mm = 12;
        fixtures->many_pages = WriteDocument(dir, "many.cid", many);
        DocumentSpec mixed;
        // Odd pages use ViewPage.FVF with paper 9 and orientation 1, even pages ViewWide.FVF with
        // paper 11 and orientation 2.
        for (int page = 1; page <= 4; ++page) {
            const bool wide = page % 2 == 0;
            mixed.pages.push_back(PageSpec{.form = wide ? "ViewWide.FVF" : "ViewPage.FVF",
                                           .paper_size = wide ? 11 : 9,
                                           .orientation = wide ? 2 : 1,
                                           .number = std::to_string(page)});
        }
        fixtures->mixed_papers = WriteDocument(dir, "mixed.cid", mixed);
        DocumentSpec locked = Pages(3);
        locked.password = kPassword;
        fixtures->locked = WriteDocument(dir, "locked.cid", locked);
        // The locked spec is reused, so this document has the same password and pages and differs
        // only in no_print.
        locked.no_print = true;
        fixtures->locked_no_print = WriteDocument(dir, "noprint.cid", locked);
        // A spec with no pages, which WhatCannotBeOpenedEndsInTheErrorStateWithNoName expects to
        // fail to open.
        fixtures->empty = WriteDocument(dir, "empty.cid", DocumentSpec{});
        // A document written as XML: one form defined on page 1 and used
        // again by number on page 2.
        fixtures->xml = (dir / "order.xml").string();
        testsupport::write_file(
            fixtures->xml,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QuintavellgardDocument>"
            "<Document-Header><Name>花の注文</Name></Document-Header>"
            "<Page><Form No=\"1\"><QuintavellgardForm><Information><Name>注文</Name><FormSizeX>2100000</FormSizeX>"
            "<FormSizeY>2970000</FormSizeY></Information><Layers><Layer Name=\"本文\"><Label Name=\"題\">"
            "<StartX>100000</StartX><StartY>100000</StartY><Width>800000</Width><Height>100000</Height>"
            "<Text>ご注文</Text></Label></Layer></Layers></QuintavellgardForm></Form></Page>"
            "<Page><Form>1</Form></Page></QuintavellgardDocument>");
    }
    static void TearDownTestSuite() {
        delete fixtures;
        fixtures = nullptr;
    }
    // Document is the control's own CXDocument. HostDocument is the object the host reads, which
    // is null while no document is open.
    CXDocument& Document() { return Control().Document(); }
    pa::Ref<pa::Dispatch> HostDocument() { return host_->get("Document").to_dispatch(); }
};

TEST_F(ViewDocumentTest, FixtureDocumentsOpenWithTheirPagesTitlesAndPaths) {
    const struct {
        std::string path;
        std::int32_t pages;
        const char* title;
    } documents[] = {{fixtures->one_page, 1, "見本"},
                     {fixtures->many_pages, kManyPages, "請求書"},
                     {fixtures->mixed_papers, 4, "見本"},
                     {fixtures->xml, 2, "花の注文"}};
    for (const auto& d : documents) {
        SCOPED_TRACE(d.path);
        // Each document gets a fresh control, so no earlier open affects the next.
        auto control = NewControl();
        // Resolved against DocumentPath: the name alone is enough.
        control->put("DocumentPath", pa::Variant("/nonexistent;" + fixtures->dir.path().string()));
        const std::string name = std::filesystem::path(d.path).filename().string();
        ASSERT_EQ(control->call("OpenDocument", {pa::Variant(name)}).to_i4(), folViewNoError);
        EXPECT_EQ(control->get("Page").to_i4(), 1);
        EXPECT_EQ(control->get("DocumentFileName").to_string(), d.path);
        const pa::Ref<pa::Dispatch> document = control->get("Document").to_dispatch();
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->get("AllPages").to_i4(), d.pages);
        EXPECT_EQ(document->get("DocumentName").to_string(), d.title);
        // FvDocument and Document must answer the same object.
        EXPECT_EQ(control->get("FvDocument").to_dispatch(), document);
    }
}

TEST_F(ViewDocumentTest, OffsetsAreThePageFormsInTheControlsUnit) {
    host_->put("Unit", pa::Variant(std::int32_t{0}));  // millimetres
    ASSERT_EQ(Result("OpenDocument", {pa::Variant(fixtures->many_pages)}), 0);
    const pa::Ref<pa::Dispatch> document = HostDocument();
    const auto offset = [&](const char* which, std::int32_t page) {
        return document->get(which, {pa::Variant(page)}).to_i4();
    };
    const struct {
        std::int32_t page, x, y;
    } expected[] = {{1, 0, 0}, {2, 5, -3}, {3, 0, 0}, {5, 12, 0}, {kManyPages, 0, 0}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.page);
        EXPECT_EQ(offset("OffsetX", e.page), e.x);
        EXPECT_EQ(offset("OffsetY", e.page), e.y);
    }
    // 5 mm is 283,464.57 form units, kept truncated.
    EXPECT_EQ(Document().OffsetXFormUnits(2), 283464);
    document->put("OffsetX", {pa::Variant(std::int32_t{1})}, pa::Variant(std::int32_t{7}));
    EXPECT_EQ(offset("OffsetX", 1), 7);
    EXPECT_EQ(Document().OffsetXFormUnits(1), 396850);
    // In twips, 5 mm reads as 283.46 rounded.
    host_->put("Unit", pa::Variant(std::int32_t{4}));
    // Twips are 1440 per inch, so 5 mm is 5 / 25.4 × 1440 = 283.46, answered as 283.
    EXPECT_EQ(offset("OffsetX", 2), 283);
    // Beyond 32 bits in form units: the engine's overflow message.
    host_->put("Unit", pa::Variant(std::int32_t{0}));
    // 100,000 mm is about 5.67e9 form units, beyond 2,147,483,647. The put raises and page 1 keeps
    // its 7.
    const Raised overflow =
        RaisedBy([&] { document->put("OffsetX", {pa::Variant(std::int32_t{1})}, pa::Variant(std::int32_t{100000})); });
    EXPECT_NE(overflow.description.find("ｵｰﾊﾞｰﾌﾛｰ"), std::string::npos) << overflow.description;
    EXPECT_EQ(offset("OffsetX", 1), 7);
}

TEST_F(ViewDocumentTest, PagingAnswersAtBothEnds) {
    ASSERT_EQ(Result("OpenDocument", {pa::Variant(fixtures->many_pages)}), 0);
    const struct {
        const char* method;
        std::int32_t result, page;
    } steps[] = {
        {"FirstPage", folViewErrNoPreviousPage, 1},
        {"PreviousPage", folViewErrNoPreviousPage, 1},
        {"NextPage", 0, 2},
        {"LastPage", 0, kManyPages},
        {"NextPage", folViewErrNoNextPage, kManyPages},
        {"LastPage", folViewErrNoNextPage, kManyPages},
        {"PreviousPage", 0, kManyPages - 1},
        {"FirstPage", 0, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.method);
        EXPECT_EQ(Result(s.method), s.result);
        EXPECT_EQ(host_->get("Page").to_i4(), s.page);
    }
    // Page 0, one past the last page and a negative page all raise the same code and text, and the
    // page stays where it was.
    for (std::int32_t page : {0, kManyPages + 1, -1}) {
        const Raised raised = RaisedBy([&] { host_->put("Page", pa::Variant(page)); });
        EXPECT_EQ(raised.scode, 0x800A017Cu);
        EXPECT_EQ(raised.description, LoadViewString(kStrNoSuchPage));
    }
    host_->put("Page", pa::Variant(std::int32_t{7}));
    EXPECT_EQ(host_->get("Page").to_i4(), 7);

    // One page: no way to move at all.
    auto single = NewControl();
    ASSERT_EQ(single->call("OpenDocument", {pa::Variant(fixtures->one_page)}).to_i4(), 0);
    // With one page, both directions are refused at once.
    for (const char* method : {"FirstPage", "PreviousPage"}) EXPECT_EQ(single->call(method).to_i4(), -105);
    for (const char* method : {"NextPage", "LastPage"}) EXPECT_EQ(single->call(method).to_i4(), -106);
}

TEST_F(ViewDocumentTest, WithoutADocumentPagingAndTheDocumentObjectSayNotOpen) {
    for (const char* method : {"FirstPage", "PreviousPage", "NextPage", "LastPage", "CloseDocument"})
        EXPECT_EQ(Result(method), folViewErrNotOpenDocument) << method;
    // Without a document, setting Page raises the not-open error instead of the no-such-page one.
    const Raised page = RaisedBy([&] { host_->put("Page", pa::Variant(std::int32_t{1})); });
    EXPECT_EQ(page.scode, 0x800A044Cu);
    EXPECT_EQ(page.description, LoadViewString(kStrNotOpen));
    // The object the control holds inside answers the same.
    const Raised pages = RaisedBy([&] { Document().GetAllPages(); });
    EXPECT_EQ(pages.scode, 0x800A044Cu);
}

TEST_F(ViewDocumentTest, PrintFlagsArePerPageAndPagesOutsideTheDocumentAreRefused) {
    ASSERT_EQ(Result("OpenDocument", {pa::Variant(fixtures->many_pages)}), 0);
    const pa::Ref<pa::Dispatch> document = HostDocument();
    EXPECT_TRUE(document->get("PrintPage", {pa::Variant(std::int32_t{3})}).to_bool());
    // An integer -1 is read back as a VT_BOOL true.
    document->put("PrintPage", {pa::Variant(std::int32_t{1})}, pa::Variant(std::int32_t{-1}));
    EXPECT_EQ(document->get("PrintPage", {pa::Variant(std::int32_t{1})}).type(), pa::VT_BOOL);
    EXPECT_TRUE(document->get("PrintPage", {pa::Variant(std::int32_t{1})}).to_bool());
    document->put("PrintPage", {pa::Variant(std::int32_t{2})}, pa::Variant(false));
    EXPECT_FALSE(document->get("PrintPage", {pa::Variant(std::int32_t{2})}).to_bool());
    EXPECT_EQ(Document().IsPrintPage(2), 0);
    // The range 2..3 still holds printable page 3. The range 2..2 holds only the cleared page, and
    // a reversed range finds nothing.
    EXPECT_TRUE(Document().HasPrintPageIn(2, 3));
    EXPECT_FALSE(Document().HasPrintPageIn(2, 2));
    EXPECT_FALSE(Document().HasPrintPageIn(3, 2));
    // Pages 0 and one past the last are refused by each indexed member, for reads as well as
    // writes.
    for (std::int32_t page : {0, kManyPages + 1}) {
        for (const char* member : {"PrintPage", "OffsetX", "OffsetY"}) {
            SCOPED_TRACE(std::string(member) + " " + std::to_string(page));
            const Raised raised = RaisedBy([&] { document->get(member, {pa::Variant(page)}); });
            EXPECT_EQ(raised.scode, 0x800A017Cu);
            EXPECT_EQ(raised.description, LoadViewString(kStrNoSuchPage));
        }
    }
}

TEST_F(ViewDocumentTest, AnOpenDocumentIsClosedBeforeAnotherOpens) {
    ASSERT_EQ(Result("OpenDocument", {pa::Variant(fixtures->many_pages)}), 0);
    host_->put("Page", pa::Variant(std::int32_t{4}));
    const pa::Ref<pa::Dispatch> first = HostDocument();
    // A second open is refused while a document is open, and the first document is left as it was.
    EXPECT_EQ(Result("OpenDocument", {pa::Variant(fixtures->one_page)}), folViewErrAlreadyOpenDocument);
    EXPECT_EQ(first->get("AllPages").to_i4(), kManyPages);

    EXPECT_EQ(Result("CloseDocument"), 0);
    EXPECT_EQ(HostDocument(), nullptr);
    EXPECT_EQ(host_->get("DocumentFileName").to_string(), "");
    EXPECT_EQ(host_->get("Page").to_i4(), 4);  // closing leaves the page number
    // The object the host still holds belongs to no control any more.
    EXPECT_EQ(RaisedBy([&] { first->get("AllPages"); }).scode, 0x800A044Cu);

    ASSERT_EQ(Result("OpenDocument", {pa::Variant(fixtures->one_page)}), 0);
    const pa::Ref<pa::Dispatch> second = HostDocument();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->get("AllPages").to_i4(), 1);
    // Opening a new document moves the page back to 1, unlike closing.
    EXPECT_EQ(host_->get("Page").to_i4(), 1);
}

TEST_F(ViewDocumentTest, WhatCannotBeOpenedEndsInTheErrorStateWithNoName) {
    testsupport::write_file(dir_ / "not-a-document.cid", "this is no document");
    const struct {
        std::string name;
        std::int32_t result;
    } cases[] = {{"missing.cid", folViewErrOpenDocument},
                 {"not-a-document.cid", folViewErrOpenDocument},
                 {fixtures->empty, folViewErrOpenDocument}};
    // A missing file, a file that is no document and a document without pages all fail with the
    // same code and leave the same state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto control = NewControl();
        control->put("DocumentPath", pa::Variant(dir_.path().string()));
        EXPECT_EQ(control->call("OpenDocument", {pa::Variant(c.name)}).to_i4(), c.result);
        auto& view = static_cast<CFvViewCtrl&>(*control);
        EXPECT_EQ(view.Document().State(), CXDocument::kError);
        EXPECT_EQ(view.Document().GetStateText(), "オープンエラー");
        EXPECT_EQ(control->get("DocumentFileName").to_string(), "");
        EXPECT_EQ(control->get("Document").to_dispatch(), nullptr);
        EXPECT_EQ(control->call("NextPage").to_i4(), folViewErrNotOpenDocument);
        // In the error state the same control may open another document.
        EXPECT_EQ(control->call("OpenDocument", {pa::Variant(fixtures->one_page)}).to_i4(), 0);
    }
}

TEST_F(ViewDocumentTest, DocumentFileNameOpensAndKeepsTheNameAsGiven) {
    const std::filesystem::path copy = dir_ / "seikyu.cid";
    std::filesystem::copy_file(fixtures->many_pages, copy);
    // Setting the property opens the document. Reading it back gives the name as it was given,
    // while OpenDocument reports the resolved path (see the end of this test).
    host_->put("DocumentFileName", pa::Variant("seikyu.cid"));
    EXPECT_EQ(host_->get("DocumentFileName").to_string(), "seikyu.cid");
    EXPECT_EQ(HostDocument()->get("AllPages").to_i4(), kManyPages);
    // Setting it again closes the document and opens the next one.
    host_->put("DocumentFileName", pa::Variant(fixtures->one_page));
    EXPECT_EQ(HostDocument()->get("AllPages").to_i4(), 1);

    // A failed open raises 0x800A044D and leaves no document and an empty name.
    const Raised raised = RaisedBy([&] { host_->put("DocumentFileName", pa::Variant("missing.cid")); });
    EXPECT_EQ(raised.scode, 0x800A044Du);
    EXPECT_EQ(raised.description, LoadViewString(kStrCannotOpen));
    EXPECT_EQ(host_->get("DocumentFileName").to_string(), "");
    EXPECT_EQ(HostDocument(), nullptr);

    // The result is ignored: after the failed open there is no document to close.
    Result("CloseDocument");
    EXPECT_EQ(Result("OpenDocument", {pa::Variant("seikyu.cid")}), 0);
    EXPECT_EQ(host_->get("DocumentFileName").to_string(), copy.string());
}

// A job or a search pumps messages while it works on the document; the
// host's handlers must not close or replace the document under it.
TEST_F(ViewDocumentTest, TheDocumentCannotBeClosedOrReplacedWhileInUse) {
    ASSERT_EQ(Result("OpenDocument", {pa::Variant(fixtures->many_pages)}), 0);
    {
        // While the guard lives, CloseDocument answers kViewBusy and setting DocumentFileName
        // raises, but paging still works. Once it is gone, closing succeeds again.
        CFvViewCtrl::DocumentInUse in_use(Control());
        EXPECT_EQ(Result("CloseDocument"), kViewBusy);
        const Raised raised = RaisedBy([&] { host_->put("DocumentFileName", pa::Variant(fixtures->one_page)); });
        EXPECT_EQ(raised.scode, 0x800A044Du);
        EXPECT_EQ(HostDocument()->get("AllPages").to_i4(), kManyPages);
        EXPECT_EQ(host_->get("DocumentFileName").to_string(), fixtures->many_pages);
        // Paging goes on.
        EXPECT_EQ(Result("NextPage"), 0);
    }
    EXPECT_EQ(Result("CloseDocument"), 0);
}

// Answers the password dialog when it shows: the texts typed, one per
// showing (an empty list entry presses Cancel).
void AnswerPasswordPrompts(std::vector<std::string> answers, std::shared_ptr<int> shown) {
    // The check is rescheduled every 10 ms until a modal dialog with an edit named "10000" is
    // active. Buttons "1" and "2" are pressed to accept or cancel. The lambda works on its own
    // copy of the remaining answers.
    QTimer::singleShot(10, [answers, shown]() mutable {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || dialog->findChild<QLineEdit*>("10000") == nullptr) {
            AnswerPasswordPrompts(answers, shown);
            return;
        }
        // Running out of answers is treated as an empty answer and presses Cancel.
        const std::string answer = answers.empty() ? std::string() : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        ++*shown;
        if (answer.empty()) {
            dialog->findChild<QPushButton*>("2")->click();
        } else {
            dialog->findChild<QLineEdit*>("10000")->setText(QString::fromStdString(answer));
            dialog->findChild<QPushButton*>("1")->click();
        }
        // Another check is scheduled only while answers remain, so a prompt shown after the last
        // answer is left unanswered.
        if (!answers.empty()) AnswerPasswordPrompts(answers, shown);
    });
}

TEST_F(ViewDocumentTest, ALockedDocumentAsksForItsPassword) {
    // shown accumulates across the whole test: 1, then 4, then 6.
    auto shown = std::make_shared<int>(0);
    // Cancelled: no document and no error.
    AnswerPasswordPrompts({""}, shown);
    // A cancelled prompt is not an error: the open answers 0, the page stays 0 and the document is
    // closed.
    EXPECT_EQ(Result("OpenDocument", {pa::Variant(fixtures->locked)}), 0);
    EXPECT_EQ(*shown, 1);
    EXPECT_EQ(HostDocument(), nullptr);
    EXPECT_EQ(host_->get("Page").to_i4(), 0);
    EXPECT_EQ(Result("NextPage"), folViewErrNotOpenDocument);
    EXPECT_EQ(Document().State(), CXDocument::kClosed);

    // Three wrong passwords: the message, then no document.
    {
        platform::forms::DialogScript script;
        // The message box shown after the third wrong password is answered with OK. The open still
        // answers 0 and leaves no document.
        script.answer(platform::forms::MsgResult::Ok);
        AnswerPasswordPrompts({"wrong1", "wrong2", "wrong3"}, shown);
        EXPECT_EQ(Result("OpenDocument", {pa::Variant(fixtures->locked)}), 0);
        EXPECT_EQ(*shown, 4);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, "パスワードが違います。");
        EXPECT_EQ(HostDocument(), nullptr);
    }

    // A wrong password, then the right one.
    AnswerPasswordPrompts({"wrong", kPassword}, shown);
    // One wrong try and the right password mean two more prompts, so shown reaches 6.
    ASSERT_EQ(Result("OpenDocument", {pa::Variant(fixtures->locked)}), 0);
    EXPECT_EQ(*shown, 6);
    EXPECT_EQ(HostDocument()->get("AllPages").to_i4(), 3);
    EXPECT_EQ(host_->get("DocumentFileName").to_string(), fixtures->locked);
    EXPECT_TRUE(Control().PrintPermitted());

    // A document that forbids printing opens all the same.
    Result("CloseDocument");
    AnswerPasswordPrompts({kPassword}, shown);
    // The no-print document opens with the same password, and only PrintPermitted tells the two
    // apart.
    ASSERT_EQ(Result("OpenDocument", {pa::Variant(fixtures->locked_no_print)}), 0);
    EXPECT_EQ(HostDocument()->get("AllPages").to_i4(), 3);
    EXPECT_FALSE(Control().PrintPermitted());
}

}  // namespace
}  // namespace fv::testing
