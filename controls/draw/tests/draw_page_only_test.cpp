// Objects drawn for one page only, written by the control into its
// document with that page and no other; the control's own fonts (added at
// run time) serve the drawing calls.
#include <filesystem>

#include "controls/draw/tests/draw_test_support.h"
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
};

TEST_F(DrawPageOnlyTest, TheDocumentKeepsEachPagesDrawingsWithItsPage) {
    ASSERT_EQ(Result("StartDocument", {pa::Variant("drawn.cid"), pa::Variant("x")}), 0);
    auto form = Call("OpenForm", {pa::Variant("Fixture.FVF")}).to_dispatch();
    auto body = form->get("FvLayers").to_dispatch()->get("Item", {pa::Variant("本文")}).to_dispatch();
    form->put("ActiveLayer", pa::Variant(body));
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

}  // namespace
}  // namespace fv::testing
