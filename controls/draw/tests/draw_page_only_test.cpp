// Objects drawn for one page only, written by the control into its
// document with that page and no other, and printed in a printer job on
// that page alone (the local PDF queue's file read back with PyMuPDF); the
// control's own fonts (added at run time) serve the drawing calls.
#include <filesystem>

#include "controls/draw/tests/draw_test_support.h"
#include "controls/draw/tests/printed_pdf.h"
#include "engine/document/page/document_page.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_text.h"

namespace fv::testing {
namespace {

class DrawPageOnlyTest : public DrawControlTest {
protected:
    void SetUp() override {
        DrawControlTest::SetUp();
        host_->put("FormPath", pa::Variant(std::filesystem::path(FixtureFormPath()).parent_path().string()));
    }
    // The fixture form, its body layer active for the drawings.
    pa::Ref<pa::Dispatch> OpenFixture() {
        auto form = Call("OpenForm", {pa::Variant("Fixture.FVF")}).to_dispatch();
        auto body = form->get("FvLayers").to_dispatch()->get("Item", {pa::Variant("本文")}).to_dispatch();
        form->put("ActiveLayer", pa::Variant(body));
        return form;
    }
};

TEST_F(DrawPageOnlyTest, TheDocumentKeepsEachPagesDrawingsWithItsPage) {
    ASSERT_EQ(Result("StartDocument", {pa::Variant("drawn.cid"), pa::Variant("x")}), 0);
    auto form = OpenFixture();
    form->call("SetFrame", {pa::Variant(true)});
    // A face neither the form nor the control knew yet: the control adds it.
    form->call("SetFont", {pa::Variant(1000), pa::Variant(1000), pa::Variant(400), pa::Variant("ＭＳ Ｐゴシック"),
                           pa::Variant(false), pa::Variant(false), pa::Variant(0), pa::Variant(0)});
    form->call("DrawFvText",
               {pa::Variant(1000), pa::Variant(1000), pa::Variant(0), pa::Variant(0), pa::Variant("一枚目だけ")});
    form->call("DrawFvBox",
               {pa::Variant(1000), pa::Variant(2000), pa::Variant(3000), pa::Variant(1000), pa::Variant(200)});
    EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    ASSERT_EQ(Result("EndDocument"), 0);

    CTempFileList temp_files;
    CDocumentFile read;
    read.SetTempFileList(&temp_files);
    ASSERT_EQ(read.Open((dir_.path() / "drawn.cid").string()), 1);
    ASSERT_EQ(read.GetPageCount(), 2);
    CDocumentPage first(&temp_files), second(&temp_files);
    read.ReadPage(first, 1);
    read.ReadPage(second, 2);
    std::vector<FvObject*> drawn;
    first.ObjectLists.ForEach([&](std::int32_t, const CPageObjectList& list) {
        drawn.insert(drawn.end(), list.Objects.begin(), list.Objects.end());
    });
    ASSERT_EQ(drawn.size(), 2u);
    const auto& text = dynamic_cast<const FvText&>(*drawn[0]);
    EXPECT_EQ(text.Text, "一枚目だけ");
    EXPECT_LT(text.ZenFontNo, 0);  // the control's run-time font
    EXPECT_GT(text.GetRect(false).Width(), 0);
    EXPECT_EQ(dynamic_cast<const FvBox&>(*drawn[1]).RoundSize, 113385);  // 2 mm
    EXPECT_TRUE(second.ObjectLists.IsEmpty());
}

TEST_F(DrawPageOnlyTest, APrinterJobPrintsEachPagesDrawingsOnThatPage) {
    const auto submitted = std::filesystem::file_time_type::clock::now();
    ASSERT_EQ(Result("StartPrinter", {pa::Variant("Orvane_PDF"), pa::Variant("ページ限定")}), 0);
    auto form = OpenFixture();
    form->call("SetFrame", {pa::Variant(true)});
    form->call("SetLine", {pa::Variant(1), pa::Variant(50), pa::Variant(0x0000FF)});
    form->call("DrawFvText", {pa::Variant(2000), pa::Variant(3000), pa::Variant(8000), pa::Variant(1000),
                              pa::Variant("ページ限定の文字")});
    form->call("DrawFvBox",
               {pa::Variant(2000), pa::Variant(5000), pa::Variant(8000), pa::Variant(3000), pa::Variant(0)});
    EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    const int job = host_->get("JobID").to_i4();
    ASSERT_EQ(Result("EndPrinter"), 0);
    const auto file = testsupport::take_printed_pdf(job, dir_.path(), submitted);
    ASSERT_TRUE(file) << "job " << job << " printed nothing";
    const PrintedPdf pdf = ReadPrintedPdf(*file);
    ASSERT_EQ(pdf.texts.size(), 2u);
    EXPECT_NE(pdf.texts[0].find("ページ限定の文字"), std::string::npos) << pdf.texts[0];
    // The box, 80 × 30 mm at (20, 50) mm from the paper's edge.
    EXPECT_TRUE(PrintedPdf::Has(pdf.drawings[0], PtBox(20, 50, 100, 80), 2.5));
    EXPECT_EQ(pdf.texts[1].find("ページ限定"), std::string::npos);
    EXPECT_FALSE(PrintedPdf::Has(pdf.drawings[1], PtBox(20, 50, 100, 80), 2.5));
}

}  // namespace
}  // namespace fv::testing
