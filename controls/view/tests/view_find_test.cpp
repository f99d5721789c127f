// The viewer's text search over a document a real drawing control wrote:
// the matching rule case by case (code page 932 bytes written out, so a
// double-byte character's second byte can be seen not to match), the order
// in which FindNext and FindPrev meet layers, objects, list cells and
// pages, hidden objects passed over, the find dialog, and what a page
// change and a closed document do to the last hit.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "controls/printers/fv_core_module.h"
#include "controls/view/find_dialog.h"
#include "controls/view/find_engine.h"
#include "controls/view/fol_view_enums.h"
#include "controls/view/tests/view_test_support.h"
#include "controls/view/view_frame.h"
#include "controls/view/view_ids.h"
#include "platform/forms/dialog_script.h"

namespace fv::testing {
namespace {

namespace forms = platform::forms;

TEST(MatchText, FindsWhereTheRuleSays) {
    const std::string a = "\x83\x41";                 // ア, whose second byte is "A"
    const std::string lower_fw = "\x82\x81\x82\x82";  // ａｂ
    const std::string upper_fw = "\x82\x60\x82\x61";  // ＡＢ
    const struct {
        std::string text, search;
        std::int32_t start;
        bool match_case, whole, backward;
        std::int32_t expected;
    } cases[] = {
        // Forwards from the start, then behind each hit.
        {"abcabc", "abc", -1, true, false, false, 0},
        {"abcabc", "abc", 0, true, false, false, 3},
        {"abcabc", "abc", 3, true, false, false, -1},
        // Backwards from the end, then before each hit.
        {"abcabc", "abc", -1, true, false, true, 3},
        {"abcabc", "abc", 3, true, false, true, 0},
        {"abcabc", "abc", 0, true, false, true, -1},
        // Line breaks are not there for the search.
        {"xB\r\nCy", "BC", -1, true, false, false, 1},
        {"xB\nC\ry", "BCy", -1, true, false, false, 1},
        // Case.
        {"ABC", "abc", -1, false, false, false, 0},
        {"ABC", "abc", -1, true, false, false, -1},
        {lower_fw, upper_fw, -1, false, false, false, 0},
        {lower_fw, upper_fw, -1, true, false, false, -1},
        // A double-byte character is never split.
        {a, "A", -1, true, false, false, -1},
        {a, "a", -1, false, false, false, -1},
        {a + "A", "A", -1, true, false, false, 2},
        {a + "A", "A", -1, true, false, true, 2},
        {"A" + a, "A", 0, true, false, false, -1},
        // The whole text, once.
        {"abc", "abc", -1, true, true, false, 0},
        {"abc", "abc", 0, true, true, false, -1},
        {"abcd", "abc", -1, true, true, false, -1},
        {"abc", "ABC", 2, false, true, true, 0},
        {"abc", "abc", 0, true, true, true, -1},
        // Nothing to search in, nothing to search for.
        {"", "a", -1, true, false, true, -1},
        {"abc", "", -1, true, false, false, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchText(c.text, c.search, c.start, c.match_case, c.whole, c.backward), c.expected)
            << c.text << " / " << c.search << " from " << c.start << (c.backward ? " backwards" : "");
}

TEST(HighlightRange, CoversTheHitInTheTextAsShown) {
    std::size_t first = 0, count = 0;
    // "BC" at 1 of "xBC": in "xB\r\nC" it spans the line break.
    HighlightRange("xB\r\nC", 1, 2, first, count);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(count, 4u);
    HighlightRange("ab\r\ncd", 2, 2, first, count);
    EXPECT_EQ(first, 4u);
    EXPECT_EQ(count, 2u);
}

testsupport::TempDir* documents = nullptr;
std::string searched;

// A hit as the find state holds it.
struct Hit {
    std::int32_t page;
    std::string object;
    std::int32_t column, row, position;
    bool operator==(const Hit&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Hit& h) {
    return out << "page " << h.page << " " << h.object << " (" << h.column << ", " << h.row << ") at " << h.position;
}
const Hit kMiss{0, "", 0, 0, 0};

class ViewFindTest : public ViewTest {
protected:
    static void SetUpTestSuite() {
        App();
        testsupport::ScopedRegistry registry;
        ASSERT_EQ(fvcore::RegisterFvCore(), pa::S_OK);
        documents = new testsupport::TempDir("fvview-find");
        PageSpec first{.form = "ViewFind.FVF"};
        first.texts = {{"下題", "花束 one"},        {"二行", "花束と花束B\r\nC"},
                       {"品名", "花束 two"},        {"明細", "花束 c1r0", 1, 0},
                       {"明細", "花束 c0r1", 0, 1}, {"明細", "AbC", 0, 2},
                       {"備考", "花束 four"},       {"隠し", "花束"}};
        first.hidden = {"隠し"};
        PageSpec second{.form = "ViewFind.FVF"};
        second.texts = {{"下題", "無し"}, {"二行", "無し"}, {"隠し", "花束"}};
        DocumentSpec spec;
        spec.pages = {first, second};
        searched = WriteDocument(documents->path(), "find.cid", spec);
    }
    static void TearDownTestSuite() { delete documents; }

    void SetUp() override {
        ViewTest::SetUp();
        ShowWindow();
        ASSERT_EQ(Result("OpenDocument", {pa::Variant(searched)}), 0);
    }
    void Search(const std::string& text, bool match_case = false, bool whole = false) {
        CFindState& state = Control().FindState();
        state.SearchText = text;
        state.MatchCase = match_case ? 1 : 0;
        state.WholeText = whole ? 1 : 0;
    }
    // One step: the hit, or kMiss when the step found nothing (its message
    // shown, the page left as it was).
    Hit Step(const char* method) {
        forms::DialogScript script;
        script.answer(forms::MsgResult::Ok);
        const std::int32_t page = host_->get("Page").to_i4();
        EXPECT_EQ(Result(method), 0);
        const CFindState& f = Control().FindState();
        if (!script.shown().empty()) {
            EXPECT_EQ(script.shown()[0].text, "見つかりませんでした。");
            EXPECT_EQ(host_->get("Page").to_i4(), page);
            EXPECT_EQ(f.HitLength, 0);
            return kMiss;
        }
        EXPECT_EQ(host_->get("Page").to_i4(), f.HitPage);
        return Hit{f.HitPage, f.HitObjectName, f.HitColumn, f.HitRow, f.HitPosition};
    }
};

// Forwards the first layer before the second, the objects in their order,
// two hits in one text in turn, the list column by column, the hidden
// object passed over on page 1 and found on page 2; backwards the same in
// reverse.
TEST_F(ViewFindTest, FindNextAndFindPrevWalkLayersObjectsCellsAndPages) {
    Search("花束");
    const std::vector<Hit> forwards = {
        {1, "下題", -1, -1, 0}, {1, "二行", -1, -1, 0}, {1, "二行", -1, -1, 6}, {1, "品名", -1, -1, 0},
        {1, "明細", 0, 1, 0},   {1, "明細", 1, 0, 0},   {1, "備考", -1, -1, 0}, {2, "隠し", -1, -1, 0},
    };
    for (const Hit& expected : forwards) EXPECT_EQ(Step("FindNext"), expected);
    EXPECT_EQ(Step("FindNext"), kMiss);
    for (auto expected = forwards.rbegin() + 1; expected != forwards.rend(); ++expected)
        EXPECT_EQ(Step("FindPrev"), *expected);
    EXPECT_EQ(Step("FindPrev"), kMiss);
}

TEST_F(ViewFindTest, TheOptionsDecideWhatMatches) {
    const struct {
        std::string text;
        bool match_case, whole;
        Hit first, second;
    } cases[] = {
        // Across the line break of the two-line text.
        {"BC", true, false, {1, "二行", -1, -1, 10}, kMiss},
        {"abc", false, false, {1, "明細", 0, 2, 0}, kMiss},
        {"abc", true, false, kMiss, kMiss},
        // Only the text that is the search text itself, and once.
        {"花束", false, true, {2, "隠し", -1, -1, 0}, kMiss},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        host_->put("Page", pa::Variant(std::int32_t{1}));
        Control().ClearFindHit();
        Search(c.text, c.match_case, c.whole);
        EXPECT_EQ(Step("FindNext"), c.first);
        EXPECT_EQ(Step("FindNext"), c.second);
    }
}

// After a hit a search goes on behind it; once the user moved to another
// page it starts on the page shown; a closed document takes its hit along.
TEST_F(ViewFindTest, APageChangeOrAClosedDocumentEndsTheLastHit) {
    Search("花束");
    EXPECT_EQ(Step("FindNext"), (Hit{1, "下題", -1, -1, 0}));
    host_->put("Page", pa::Variant(std::int32_t{2}));
    EXPECT_EQ(Step("FindNext"), (Hit{2, "隠し", -1, -1, 0}));
    EXPECT_GT(Control().FindState().HitLength, 0);

    EXPECT_EQ(Result("CloseDocument"), 0);
    EXPECT_TRUE(Control().FindState().HitObjectName.empty());
    EXPECT_EQ(Control().FindState().HitLength, 0);
    EXPECT_EQ(Control().FindState().HitPage, 0);
    for (const char* method : {"FindNext", "FindPrev", "ShowFindDialog"})
        EXPECT_EQ(Result(method), folViewErrNotOpenDocument) << method;
    // The search text stays for the next document.
    EXPECT_EQ(Control().FindState().SearchText, "花束");
}

// The search shows the document's file and the page it reads in its
// progress dialog; Cancel there, between pages 1 and 2, ends the step as a
// miss though page 2 holds the text; the next step finds it.
TEST_F(ViewFindTest, ACancelledSearchIsAMiss) {
    Search("無し");
    std::string shown_file, shown_page;
    const auto progress = [this] { return Control().WindowWidget()->findChild<QDialog*>("SearchProgress"); };
    // Events run before each page is read: the first time before page 1,
    // the second before page 2.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(progress(), nullptr);
        EXPECT_TRUE(progress()->isVisible());
        shown_file = progress()->findChild<QLabel*>("5000")->text().toStdString();
        QTimer::singleShot(0, [&] {
            shown_page = progress()->findChild<QLabel*>("5001")->text().toStdString();
            progress()->findChild<QPushButton*>("2")->click();
        });
    });
    EXPECT_EQ(Step("FindNext"), kMiss);
    EXPECT_EQ(shown_file, searched);
    EXPECT_EQ(shown_page, "1/2");
    EXPECT_EQ(progress(), nullptr);
    EXPECT_EQ(Step("FindNext"), (Hit{2, "下題", -1, -1, 0}));
}

// Without a search text FindNext opens the dialog; Next searches with what
// was typed and the dialog stays; Cancel closes it. The options shown are
// the control's.
TEST_F(ViewFindTest, FindNextWithoutASearchTextOpensTheDialog) {
    Control().FindState().WholeText = 1;
    std::vector<Hit> hits;
    QTimer::singleShot(10, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), "136");
        auto* whole = dialog->findChild<QCheckBox*>("1010");
        EXPECT_TRUE(whole->isChecked());
        whole->setChecked(false);
        dialog->findChild<QLineEdit*>("1008")->setText(QStringLiteral("花束"));
        for (int step = 0; step < 2; ++step) {
            dialog->findChild<QPushButton*>("3")->click();
            const CFindState& f = Control().FindState();
            hits.push_back(Hit{f.HitPage, f.HitObjectName, f.HitColumn, f.HitRow, f.HitPosition});
        }
        EXPECT_TRUE(dialog->isVisible());
        dialog->findChild<QPushButton*>("1014")->click();
    });
    EXPECT_EQ(Result("FindNext"), 0);
    EXPECT_EQ(hits, (std::vector<Hit>{{1, "下題", -1, -1, 0}, {1, "二行", -1, -1, 0}}));
    EXPECT_EQ(Control().FindState().SearchText, "花束");
    EXPECT_EQ(Control().FindState().WholeText, 0);
}

}  // namespace
}  // namespace fv::testing
