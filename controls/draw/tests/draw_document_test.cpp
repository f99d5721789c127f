// The host's sequence through the dispatch interface: Initialize,
// StartDocument, OpenForm, per page ClearAllFields / values / PrintOut,
// Close, EndDocument; the document read back with the document reader.
#include <filesystem>
#include <fstream>

#include "controls/draw/tests/draw_test_support.h"
#include "engine/document/page/document_page.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_image.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_ole.h"
#include "engine/model/tests/interchange_test_support.h"

namespace fv::testing {
namespace {

class DrawDocumentTest : public DrawControlTest {
protected:
    void SetUp() override {
        DrawControlTest::SetUp();
        // FormPath becomes the fixture's directory, so OpenForm can resolve the bare name
        // "Fixture.FVF".
        host_->put("FormPath", pa::Variant(std::filesystem::path(FixtureFormPath()).parent_path().string()));
    }
    // Three pages of slips: number, customer and one list cell each.
    void WriteSlips(pa::Dispatch& form) {
        // Each page follows the host's order: clear the fields, set the values, then PrintOut.
        for (int page = 1; page <= 3; ++page) {
            form.call("ClearAllFields");
            Object(form, "伝票番号")->put("Text", pa::Variant(std::int32_t{1000 + page}));
            Object(form, "お客様")->put("Text", pa::Variant("お客様" + std::to_string(page)));
            // Writes cell (0, 1) of the list, which the reader checks below as GetCell(0, 1).
            Object(form, "明細")->put("ListText", {pa::Variant(0), pa::Variant(1)}, pa::Variant("ばら"));
            // Only page 2 sets the colour; the check below expects page 3 to keep it because
            // ClearAllFields leaves colours alone.
            if (page == 2) Object(form, "明細")->put("FillColor", pa::Variant(0x00C0FFC0));
            EXPECT_EQ(form.call("PrintOut").to_i4(), 0);
        }
    }
};

TEST_F(DrawDocumentTest, TheHostSequenceWritesEveryPageAndValue) {
    Result("Initialize");
    ASSERT_EQ(Result("StartDocument", {pa::Variant("slips.cid"), pa::Variant("お届け伝票")}), 0);
    const std::string path = host_->get("DocumentFileName").to_string();
    // The relative name is placed in dir_, the fixture's document directory.
    EXPECT_EQ(path, (dir_.path() / "slips.cid").string());
    auto form = Call("OpenForm", {pa::Variant("Fixture.FVF")}).to_dispatch();
    WriteSlips(*form);
    // After three PrintOuts Page is 4, one past the last page written.
    EXPECT_EQ(host_->get("Page").to_i4(), 4);
    form->call("Close");
    EXPECT_EQ(Result("EndDocument"), 0);
    // EndDocument puts the output kind back to none.
    EXPECT_EQ(host_->get("Output").to_i4(), folOutputNone);

    CTempFileList temp_files;
    CDocumentFile read;
    // The reader and every page read from it share one temp file list.
    read.SetTempFileList(&temp_files);
    ASSERT_EQ(read.Open(path), 1);
    ASSERT_EQ(read.GetPageCount(), 3);
    EXPECT_EQ(read.Header().Title, "お届け伝票");
    for (int number = 1; number <= 3; ++number) {
        SCOPED_TRACE(number);
        CDocumentPage page(&temp_files);
        read.ReadPage(page, number);
        ASSERT_NE(page.PageForm, nullptr);
        // The values stored with a page are only present on its form after ApplyValues.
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
    // Only the page printed after the restart is in the new document; nothing from the aborted one
    // carries over.
    CDocumentFile read;
    ASSERT_EQ(read.Open((dir_.path() / "next.cid").string()), 1);
    EXPECT_EQ(read.GetPageCount(), 1);
}

TEST_F(DrawDocumentTest, PrintOutWithoutAnyOutputAnswersOutputNone) {
    auto form = Call("OpenForm", {pa::Variant("Fixture.FVF")}).to_dispatch();
    // Without StartDocument there is no output kind, so PrintOut fails before writing anything.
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
    // With Flags 1 on the user header, the made name takes ".sld".
    host_->get("UserHeader").to_dispatch()->put("Flags", pa::Variant(1));
    ASSERT_EQ(Result("StartDocument", {pa::Variant(""), pa::Variant("x")}), 0);
    EXPECT_EQ(std::filesystem::path(host_->get("DocumentFileName").to_string()).extension(), ".sld");
    ASSERT_EQ(Result("EndDocument"), 0);

    // A relative name under a document path that does not exist.
    host_->put("DocumentPath", pa::Variant((dir_.path() / "missing").string()));
    // The directory is checked before anything is opened: the call fails, Output stays none, and
    // no document remains open.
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
    // Bit 6 (value 64) asks for encryption. Without a password, StartDocument refuses and opens
    // nothing.
    host_->put("Flags", pa::Variant(1 << 6));
    EXPECT_EQ(Result("StartDocument", {pa::Variant("locked.cid"), pa::Variant("x")}), folErrNotPassword);
    EXPECT_FALSE(control_->DocumentOpen());
    host_->put("Password", pa::Variant("hana2026"));
    ASSERT_EQ(Result("StartDocument", {pa::Variant("locked.cid"), pa::Variant("x")}), 0);
    auto form = Call("OpenForm", {pa::Variant("Fixture.FVF")}).to_dispatch();
    EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    EXPECT_EQ(Result("EndDocument"), 0);
    CDocumentFile plain;
    // A reader given no password cannot open the encrypted file and throws.
    EXPECT_ANY_THROW(plain.Open((dir_.path() / "locked.cid").string()));
}

TEST_F(DrawDocumentTest, AnInterchangeFormOpensAndWritesPages) {
    auto fixture = LoadFixture();
    const std::filesystem::path path = dir_.path() / "fixture.fvx";
    // The fixture form is written out as an interchange stream with its own extension, then opened
    // by full path.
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
    // A missing file, a file of junk and a half-length copy of a real form each raise an error,
    // each with its own code and message.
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
    // None of the failed opens leaves a form in the FvForms collection.
    EXPECT_EQ(host_->get("FvForms").to_dispatch()->get("Count").to_i4(), 0);
}

TEST_F(DrawDocumentTest, AnUnknownObjectNameRaisesAndTheDocumentGoesOn) {
    ASSERT_EQ(Result("StartDocument", {pa::Variant("names.cid"), pa::Variant("x")}), 0);
    auto form = Call("OpenForm", {pa::Variant("Fixture.FVF")}).to_dispatch();
    // The unknown name raises, but the form stays usable and still prints a page.
    const RaisedError unknown = ErrorOf([&] { Object(*form, "存在しない欄"); });
    EXPECT_EQ(unknown.scode, 0x800A017Du);
    EXPECT_EQ(unknown.message, 20027u);
    EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    EXPECT_EQ(Result("EndDocument"), 0);
    CDocumentFile read;
    ASSERT_EQ(read.Open((dir_.path() / "names.cid").string()), 1);
    EXPECT_EQ(read.GetPageCount(), 1);
}

TEST_F(DrawDocumentTest, AControlGoneMidDocumentLeavesNoDocument) {
    ASSERT_EQ(Result("StartDocument", {pa::Variant("unfinished.cid"), pa::Variant("x")}), 0);
    auto form = Call("OpenForm", {pa::Variant("Fixture.FVF")}).to_dispatch();
    EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    // The form, then the control, then the host are released while the document is still open; the
    // unfinished file is removed with them.
    form.reset();
    control_.reset();
    host_ = nullptr;
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "unfinished.cid"));
}

TEST_F(DrawDocumentTest, FontsAddedAtRunTimeGoIntoTheFontTable) {
    ASSERT_EQ(Result("StartDocument", {pa::Variant("fonts.cid"), pa::Variant("x")}), 0);
    auto form = Call("OpenForm", {pa::Variant("Fixture.FVF")}).to_dispatch();
    // A face of the device, a Windows face the installation draws with its
    // own fonts, the device face again (its id is kept), an unknown face.
    Object(*form, "お客様")->put("HanFontName", pa::Variant("IPAゴシック"));
    Object(*form, "お客様")->put("ZenFontName", pa::Variant("ＭＳ Ｐ明朝"));
    Object(*form, "伝票番号")->put("HanFontName", pa::Variant("IPAゴシック"));
    // An unknown face raises and is not added, so the font table ends with two entries, and the
    // field keeps the face set just before.
    EXPECT_EQ(ErrorOf([&] { Object(*form, "伝票番号")->put("ZenFontName", pa::Variant("No Such Face 99")); }).message,
              20018u);
    EXPECT_EQ(Object(*form, "伝票番号")->get("HanFontName").to_string(), "IPAゴシック");
    EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    ASSERT_EQ(Result("EndDocument"), 0);

    CTempFileList temp_files;
    CDocumentFile read;
    read.SetTempFileList(&temp_files);
    ASSERT_EQ(read.Open((dir_.path() / "fonts.cid").string()), 1);
    read.ReadFontTable();
    ASSERT_EQ(read.Fonts().size(), 2u);
    // Faces added at run time take negative numbers from -1 in order of first use; the repeated
    // face keeps -1 instead of getting a new number.
    EXPECT_EQ(read.Fonts()[0]->FontNo, -1);
    EXPECT_EQ(read.Fonts()[0]->FontName, "IPAゴシック");
    EXPECT_EQ(read.Fonts()[1]->FontNo, -2);
    EXPECT_EQ(read.Fonts()[1]->FontName, "ＭＳ Ｐ明朝");
    EXPECT_EQ(read.Fonts()[1]->CharacterSet, 128);
    CDocumentPage page(&temp_files);
    read.ReadPage(page, 1);
    page.ApplyValues();
    // The page's objects refer to the added faces by those same negative numbers.
    EXPECT_EQ(ObjectNamed<FvData>(*page.PageForm, "お客様").HanFontNo, -1);
    EXPECT_EQ(ObjectNamed<FvData>(*page.PageForm, "お客様").ZenFontNo, -2);
}

TEST_F(DrawDocumentTest, APictureNotFoundLeavesItsPagesWrittenWithoutIt) {
    host_->put("FormPath", pa::Variant(DrawFormsDir()));
    // ImagePath points at a directory without the picture, so the image cannot be embedded.
    host_->put("ImagePath", pa::Variant(dir_.path().string()));  // no logo.bmp there
    ASSERT_EQ(Result("StartDocument", {pa::Variant("nopicture.cid"), pa::Variant("x")}), 0);
    auto slip = Call("OpenForm", {pa::Variant("Slip.FVF")}).to_dispatch();
    Object(*slip, "値01")->put("Text", pa::Variant("あります"));
    // Both pages are still written; below, the image on page 2 has no embedded data and an empty
    // file name.
    EXPECT_EQ(slip->call("PrintOut").to_i4(), 0);
    EXPECT_EQ(slip->call("PrintOut").to_i4(), 0);
    ASSERT_EQ(Result("EndDocument"), 0);
    CTempFileList temp_files;
    CDocumentFile read;
    read.SetTempFileList(&temp_files);
    ASSERT_EQ(read.Open((dir_.path() / "nopicture.cid").string()), 1);
    ASSERT_EQ(read.GetPageCount(), 2);
    CDocumentPage page(&temp_files);
    read.ReadPage(page, 2);
    page.ApplyValues();
    EXPECT_EQ(ObjectNamed<FvData>(*page.PageForm, "値01").Value, "あります");
    EXPECT_EQ(ObjectNamed<FvImage>(*page.PageForm, "ロゴ").Embed, 0);
    EXPECT_EQ(ObjectNamed<FvImage>(*page.PageForm, "ロゴ").FileName, "");
}

TEST_F(DrawDocumentTest, PicturesAndOleObjectsTravelInTheDocument) {
    const std::filesystem::path images = dir_.path() / "images";
    std::filesystem::create_directories(images);
    // A picture of 8 × 4 pixels, read back below as the embedded file.
    WriteBmp(images / "logo.bmp", 8, 4, 0x000000FF);
    host_->put("FormPath", pa::Variant(DrawFormsDir()));
    host_->put("ImagePath", pa::Variant(images.string()));
    ASSERT_EQ(Result("StartDocument", {pa::Variant("pictures.cid"), pa::Variant("x")}), 0);
    auto slip = Call("OpenForm", {pa::Variant("Slip.FVF")}).to_dispatch();
    EXPECT_EQ(slip->call("PrintOut").to_i4(), 0);
    // The picture's file may go once the form is open.
    std::filesystem::remove_all(images);
    const pa::Ref<CXForm> ole = control_->OpenForm("Ole.FVF");
    Object(*ole, "品名")->put("Text", pa::Variant("花束"));
    EXPECT_EQ(ole->PrintOut(), 0);
    const std::string metafile = ObjectNamed<FvOle>(*ole->Root(), "貼付").SnapshotFile;
    EXPECT_FALSE(metafile.empty());
    // The snapshot's path is still recorded on the object, though its file is gone.
    EXPECT_FALSE(std::filesystem::exists(metafile)) << "the page's metafile goes once the page is written";
    ASSERT_EQ(Result("EndDocument"), 0);

    CTempFileList temp_files;
    CDocumentFile read;
    read.SetTempFileList(&temp_files);
    ASSERT_EQ(read.Open((dir_.path() / "pictures.cid").string()), 1);
    ASSERT_EQ(read.GetPageCount(), 2);
    CDocumentPage first(&temp_files);
    read.ReadPage(first, 1);
    const auto& logo = ObjectNamed<FvImage>(*first.PageForm, "ロゴ");
    ASSERT_EQ(logo.Embed, 1);
    // A 24-bit bitmap: each row of 8 pixels takes 24 bytes, already a multiple of 4 so there is no
    // padding; 4 rows make 96 bytes, plus the 54-byte headers, 150 in all.
    EXPECT_EQ(std::filesystem::file_size(logo.EmbedFile), 54u + 4 * 24);

    CDocumentPage second(&temp_files);
    read.ReadPage(second, 2);
    second.ApplyValues();
    const std::string stored = ObjectNamed<FvOle>(*second.PageForm, "貼付").SnapshotFile;
    ASSERT_FALSE(stored.empty());
    // An enhanced metafile of the object's 50 × 25 mm, read field by field.
    const auto header = testsupport::run_python(R"(
import struct, sys
data = open(sys.argv[1], "rb").read()
kind, size = struct.unpack_from("<II", data, 0)
frame = struct.unpack_from("<4i", data, 24)
signature, version, length = struct.unpack_from("<III", data, 40)
count, offset = struct.unpack_from("<II", data, 60)
text = data[offset:offset + 2 * count].decode("utf-16-le").split("\0")[0]
end_kind, end_size = struct.unpack_from("<II", data, len(data) - 20)
print(kind, hex(signature), length == len(data), frame, text, end_kind, end_size)
)",
                                                {stored});
    // The frame of 5000 × 2500 is in hundredths of a millimetre, 50 × 25 mm. The last record's
    // size of 20 confirms that it fills exactly the final 20 bytes.
    EXPECT_EQ(header.out, "1 0x464d4520 True (0, 0, 5000, 2500) Folivra Work EMF 14 20\n");
}

}  // namespace
}  // namespace fv::testing
