// The host's sequence through the dispatch interface: Initialize,
// StartDocument, OpenForm, per page ClearAllFields / values / PrintOut,
// Close, EndDocument; the document read back with the document reader.
#include <filesystem>
#include <fstream>

#include "controls/draw/tests/draw_test_support.h"
#include "engine/document/page/document_page.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/tests/interchange_test_support.h"

namespace fv::testing {
namespace {

class DrawDocumentTest : public DrawControlTest {
protected:
    void SetUp() override {
        DrawControlTest::SetUp();
        host_->put("FormPath", pa::Variant(std::filesystem::path(FixtureFormPath()).parent_path().string()));
    }
    pa::Ref<pa::Dispatch> Object(pa::Dispatch& form, const std::string& name) {
        return form.get("FvObjects").to_dispatch()->get("Item", {pa::Variant(name)}).to_dispatch();
    }
    // Three pages of slips: number, customer and one list cell each.
    void WriteSlips(pa::Dispatch& form) {
        for (int page = 1; page <= 3; ++page) {
            form.call("ClearAllFields");
            Object(form, "伝票番号")->put("Text", pa::Variant(std::int32_t{1000 + page}));
            Object(form, "お客様")->put("Text", pa::Variant("お客様" + std::to_string(page)));
            Object(form, "明細")->put("ListText", {pa::Variant(0), pa::Variant(1)}, pa::Variant("ばら"));
            if (page == 2) Object(form, "明細")->put("FillColor", pa::Variant(0x00C0FFC0));
            EXPECT_EQ(form.call("PrintOut").to_i4(), 0);
        }
    }
};

TEST_F(DrawDocumentTest, TheHostSequenceWritesEveryPageAndValue) {
    Result("Initialize");
    ASSERT_EQ(Result("StartDocument", {pa::Variant("slips.cid"), pa::Variant("お届け伝票")}), 0);
    const std::string path = host_->get("DocumentFileName").to_string();
    EXPECT_EQ(path, (dir_.path() / "slips.cid").string());
    auto form = Call("OpenForm", {pa::Variant("Fixture.FVF")}).to_dispatch();
    WriteSlips(*form);
    EXPECT_EQ(host_->get("Page").to_i4(), 4);
    form->call("Close");
    EXPECT_EQ(Result("EndDocument"), 0);
    EXPECT_EQ(host_->get("Output").to_i4(), folOutputNone);

    CTempFileList temp_files;
    CDocumentFile read;
    read.SetTempFileList(&temp_files);
    ASSERT_EQ(read.Open(path), 1);
    ASSERT_EQ(read.GetPageCount(), 3);
    EXPECT_EQ(read.Header().Title, "お届け伝票");
    for (int number = 1; number <= 3; ++number) {
        SCOPED_TRACE(number);
        CDocumentPage page(&temp_files);
        read.ReadPage(page, number);
        ASSERT_NE(page.PageForm, nullptr);
        page.ApplyValues();
        EXPECT_EQ(ObjectNamed<FvData>(*page.PageForm, "伝票番号").Value, std::to_string(1000 + number));
        EXPECT_EQ(ObjectNamed<FvData>(*page.PageForm, "お客様").Value, "お客様" + std::to_string(number));
        EXPECT_EQ(ObjectNamed<FvList>(*page.PageForm, "明細").GetCell(0, 1)->Value, "ばら");
        const std::uint32_t fill = ObjectNamed<FvList>(*page.PageForm, "明細").GetCell(0, 1)->FillColor;
        // A colour is no field value: clearing keeps it for the pages after.
        if (number == 1)
            EXPECT_NE(fill, 0x00C0FFC0u);
        else
            EXPECT_EQ(fill, 0x00C0FFC0u);
    }
}

TEST_F(DrawDocumentTest, AnAbortedDocumentLeavesNoFileAndPrintOutThenFails) {
    ASSERT_EQ(Result("StartDocument", {pa::Variant("aborted.cid"), pa::Variant("x")}), 0);
    auto form = Call("OpenForm", {pa::Variant("Fixture.FVF")}).to_dispatch();
    WriteSlips(*form);
    EXPECT_EQ(Result("AbortDocument"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "aborted.cid"));
    // The output kind stays "document", but no document is open.
    EXPECT_EQ(form->call("PrintOut").to_i4(), folErrNotOpenDocument);
    // The form stays open and writes into the next document.
    ASSERT_EQ(Result("StartDocument", {pa::Variant("next.cid"), pa::Variant("x")}), 0);
    EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    EXPECT_EQ(Result("EndDocument"), 0);
    CDocumentFile read;
    ASSERT_EQ(read.Open((dir_.path() / "next.cid").string()), 1);
    EXPECT_EQ(read.GetPageCount(), 1);
}

TEST_F(DrawDocumentTest, PrintOutWithoutAnyOutputAnswersOutputNone) {
    auto form = Call("OpenForm", {pa::Variant("Fixture.FVF")}).to_dispatch();
    EXPECT_EQ(form->call("PrintOut").to_i4(), folErrOutputNone);
}

TEST_F(DrawDocumentTest, DocumentFileNames) {
    // No name: a new "Fvdoc<n>.cid", or ".sld" for a spool-manager header.
    ASSERT_EQ(Result("StartDocument", {pa::Variant(""), pa::Variant("x")}), 0);
    const std::filesystem::path made = host_->get("DocumentFileName").to_string();
    EXPECT_EQ(made.parent_path(), dir_.path());
    EXPECT_EQ(made.filename().string().rfind("Fvdoc", 0), 0u);
    EXPECT_EQ(made.extension(), ".cid");
    ASSERT_EQ(Result("EndDocument"), 0);
    host_->get("UserHeader").to_dispatch()->put("Flags", pa::Variant(1));
    ASSERT_EQ(Result("StartDocument", {pa::Variant(""), pa::Variant("x")}), 0);
    EXPECT_EQ(std::filesystem::path(host_->get("DocumentFileName").to_string()).extension(), ".sld");
    ASSERT_EQ(Result("EndDocument"), 0);

    // A relative name under a document path that does not exist.
    host_->put("DocumentPath", pa::Variant((dir_.path() / "missing").string()));
    EXPECT_EQ(Result("StartDocument", {pa::Variant("a.cid"), pa::Variant("x")}), folErrCreateDocument);
    EXPECT_EQ(host_->get("Output").to_i4(), folOutputNone);
    EXPECT_FALSE(control_->DocumentOpen());
    // A full path stays as it is (the document path must still exist).
    host_->put("DocumentPath", pa::Variant(""));
    const std::string full = (dir_.path() / "full.cid").string();
    EXPECT_EQ(Result("StartDocument", {pa::Variant(full), pa::Variant("x")}), 0);
    EXPECT_EQ(host_->get("DocumentFileName").to_string(), full);
    EXPECT_EQ(Result("EndDocument"), 0);
}

TEST_F(DrawDocumentTest, EncryptionNeedsAValidPassword) {
    host_->put("Flags", pa::Variant(1 << 6));
    EXPECT_EQ(Result("StartDocument", {pa::Variant("locked.cid"), pa::Variant("x")}), folErrNotPassword);
    EXPECT_FALSE(control_->DocumentOpen());
    host_->put("Password", pa::Variant("hana2026"));
    ASSERT_EQ(Result("StartDocument", {pa::Variant("locked.cid"), pa::Variant("x")}), 0);
    auto form = Call("OpenForm", {pa::Variant("Fixture.FVF")}).to_dispatch();
    EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    EXPECT_EQ(Result("EndDocument"), 0);
    CDocumentFile plain;
    EXPECT_ANY_THROW(plain.Open((dir_.path() / "locked.cid").string()));
}

TEST_F(DrawDocumentTest, AnInterchangeFormOpensAndWritesPages) {
    auto fixture = LoadFixture();
    const std::filesystem::path path = dir_.path() / "fixture.fvx";
    testsupport::write_file(path, WriteFormStream(*fixture->GetRoot()));
    ASSERT_EQ(Result("StartDocument", {pa::Variant("interchange.cid"), pa::Variant("x")}), 0);
    auto form = Call("OpenForm", {pa::Variant(path.string())}).to_dispatch();
    Object(*form, "お客様")->put("Text", pa::Variant("佐藤"));
    EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    ASSERT_EQ(Result("EndDocument"), 0);
    CTempFileList temp_files;
    CDocumentFile read;
    read.SetTempFileList(&temp_files);
    ASSERT_EQ(read.Open((dir_.path() / "interchange.cid").string()), 1);
    CDocumentPage page(&temp_files);
    read.ReadPage(page, 1);
    ASSERT_NE(page.PageForm, nullptr);
    page.ApplyValues();
    EXPECT_EQ(ObjectNamed<FvData>(*page.PageForm, "お客様").Value, "佐藤");
}

TEST_F(DrawDocumentTest, BadFormFiles) {
    const RaisedError missing = ErrorOf([&] { Call("OpenForm", {pa::Variant("Missing.FVF")}); });
    EXPECT_EQ(missing.scode, 0x800A0035u);
    EXPECT_EQ(missing.message, 20016u);
    const std::filesystem::path junk = dir_.path() / "junk.fvf";
    std::ofstream(junk) << "not a form at all";
    const RaisedError damaged = ErrorOf([&] { Call("OpenForm", {pa::Variant(junk.string())}); });
    EXPECT_EQ(damaged.scode, 0x800A004Bu);
    EXPECT_EQ(damaged.message, 20001u);
    // A truncated copy of a real form.
    const std::filesystem::path cut = dir_.path() / "cut.fvf";
    std::filesystem::copy_file(FixtureFormPath(), cut);
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
    EXPECT_EQ(ErrorOf([&] { Call("OpenForm", {pa::Variant(cut.string())}); }).message, 20001u);
    EXPECT_EQ(host_->get("FvForms").to_dispatch()->get("Count").to_i4(), 0);
}

}  // namespace
}  // namespace fv::testing
