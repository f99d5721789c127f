// The fixture form filled, cleared and changed entirely through the
// dispatch interface, as the host program does for each page, with every
// page read back from the output document.

#include <gtest/gtest.h>

#include "engine/automation/cx_form.h"
#include "engine/automation/object_error.h"
#include "engine/automation/tests/fixture_support.h"
#include "engine/automation/tests/test_host.h"
#include "engine/base/units.h"
#include "engine/document/tests/document_test_support.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_text_field.h"
#include "engine/model/symbols/fv_barcode.h"
#include "platform/automation/currency_date.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using platform::automation::Dispatch;
using platform::automation::Ref;
using platform::automation::Variant;
using testing::ErrorOf;
using testing::ObjectNamed;

// Each test gets its own TestHost and opens the fixture form through it, so nothing put through
// dispatch carries over to another test.
class FormDispatchTest : public ::testing::Test {
protected:
    // host_ is declared before form_, so it is built first; this initializer needs that order
    // because it calls host_.OpenForm.
    FormDispatchTest() : form_(host_.OpenForm(testing::FixtureFormPath())) {}

    // As the host writes FvObjects("name").
    Ref<Dispatch> Obj(const std::string& name) {
        // FvObjects is fetched again on every call, and Item is looked up by the object's name.
        return form_->get("FvObjects").to_dispatch()->get("Item", {Variant(name)}).to_dispatch();
    }

    testing::TestHost host_;
    Ref<CXForm> form_;
};

// Two pages are printed into a new document file, and the form's root is cloned after each
// PrintOut so that each page read back can be compared with the state it was printed from.
TEST_F(FormDispatchTest, PagesFilledClearedAndChangedReadBackFromTheDocument) {
    testsupport::TempDir dir("automation-document");
    const std::string path = (dir.path() / "slips.cid").string();
    CDocumentFile document;
    ASSERT_EQ(document.Create(path), 1);
    // With host_.document set, each PrintOut adds a page to this file, which is why the reopened
    // file has two pages.
    host_.document = &document;
    std::vector<std::unique_ptr<FvFedObject>> expected;

    form_->call("ClearAllFields");
    // The number goes in as an integer here and as a string on page 2, and page 1 reads back as
    // the text 1080.
    Obj("伝票番号")->put("Text", Variant(std::int32_t{1080}));
    Obj("お客様")->put("Text", Variant("山田花子"));
    Obj("備考")->put("Text", Variant("午前中\r\n玄関先"));
    Obj("明細")->put("ListText", {Variant(0), Variant(0)}, Variant("ばら"));
    // The two indices follow GetCell's order, so the double 1200.0 put at (1, 0) is read back from
    // GetCell(1, 0) as the text 1200.
    Obj("明細")->put("ListText", {Variant(1), Variant(0)}, Variant(1200.0));
    Obj("商品コード")->put("Text", Variant("4912345678904"));
    // Colour and visibility are not field contents, so the clearing before page 2 keeps them, as
    // the checks on the second root show.
    Obj("表題")->put("TextColor", Variant(0x000000FF));
    Obj("枠")->put("Visible", Variant(false));
    EXPECT_EQ(form_->call("PrintOut").to_i4(), 0);
    expected.push_back(form_->Root()->Clone());

    form_->call("ClearAllFields");
    Obj("伝票番号")->put("Text", Variant("2160"));
    Obj("明細")->put("ListText", {Variant(0), Variant(1)}, Variant("かすみ草"));
    Obj("明細")->put("FillColor", Variant(0x00C0FFC0));
    Obj("罫線")->call("MoveTop");
    form_->put("OffsetX", Variant(-100));
    form_->put("KinsokuString", Variant("。"));
    form_->get("FvLayers")
        .to_dispatch()
        ->get("Item", {Variant(1)})
        .to_dispatch()
        ->put("VisibleAtPrint", Variant(false));
    EXPECT_EQ(form_->call("PrintOut").to_i4(), 0);
    expected.push_back(form_->Root()->Clone());

    // Cleared fields are empty; what the host set on other properties stays.
    auto& root = *form_->Root();
    EXPECT_EQ(ObjectNamed<FvData>(root, "お客様").Value, "");
    EXPECT_EQ(ObjectNamed<FvList>(root, "明細").GetCell(1, 0)->Value, "");
    EXPECT_TRUE(ObjectNamed<FvBarcode>(root, "商品コード").Data.empty());
    EXPECT_FALSE(ObjectNamed<FvBox>(root, "枠").IsVisible());
    EXPECT_EQ(ObjectNamed<FvText>(root, "表題").TextColor, 0x0000FFu);

    form_->call("Close");
    host_.document = nullptr;
    document.Close();

    CDocumentFile read;
    ASSERT_EQ(read.Open(path), 1);
    ASSERT_EQ(read.GetPageCount(), 2);
    // Page 2 is read before page 1, so the comparison does not depend on reading pages in order.
    for (int number : {2, 1}) {
        CDocumentPage page(&host_.temp_files);
        read.ReadPage(page, number);
        ASSERT_NE(page.PageForm, nullptr);
        page.ApplyValues();
        testing::ExpectSamePageState(*expected[number - 1], *page.PageForm, "page " + std::to_string(number));
    }
    // A separate read of page 1 checks the stored text: 1080 and 1200.0 come back without
    // decimals, and the barcode keeps all 13 digits.
    CDocumentPage first(&host_.temp_files);
    read.ReadPage(first, 1);
    first.ApplyValues();
    EXPECT_EQ(ObjectNamed<FvData>(*first.PageForm, "伝票番号").Value, "1080");
    EXPECT_EQ(ObjectNamed<FvList>(*first.PageForm, "明細").GetCell(1, 0)->Value, "1200");
    EXPECT_EQ(ObjectNamed<FvBarcode>(*first.PageForm, "商品コード").Data, "4912345678904");
    CDocumentPage second(&host_.temp_files);
    read.ReadPage(second, 2);
    second.ApplyValues();
    EXPECT_EQ(ObjectNamed<FvData>(*second.PageForm, "お客様").Value, "");
    // FillColor was put on the list as a whole, and cell (0, 1), which got text only on page 2,
    // carries it.
    EXPECT_EQ(ObjectNamed<FvList>(*second.PageForm, "明細").GetCell(0, 1)->FillColor, 0x00C0FFC0u);
    EXPECT_EQ(second.PageForm->Layers[0]->Objects.back()->Name, "罫線");
    EXPECT_EQ(second.PageForm->FormInfo->KinsokuString, "。");
}

// PaperWidth is 21000 in the host's starting unit and 210 once the unit is kUnitMm, so the
// starting unit gives a hundred times the millimetre value.
TEST_F(FormDispatchTest, FormInformationInTheHostsUnit) {
    EXPECT_EQ(form_->get("Name").to_string(), "自動化見本");
    EXPECT_EQ(form_->get("PaperSize").to_i4(), 9);  // A4
    EXPECT_EQ(form_->get("PaperWidth").to_i4(), 21000);
    EXPECT_EQ(form_->get("PaperLength").to_i4(), 29700);
    EXPECT_EQ(form_->get("MarginLeft").to_i4(), 500);
    EXPECT_EQ(form_->get("MarginRight").to_i4(), 250);
    EXPECT_EQ(form_->get("Author").to_string(), "花屋");
    EXPECT_EQ(form_->get("Contents").to_string(), "伝票の見本");
    EXPECT_EQ(form_->get("UpdateRevision").to_i4(), 3);
    EXPECT_EQ(form_->get("EditorVersion").to_string(), "8,0,5");
    const Variant created = form_->get("CreateTime");
    EXPECT_EQ(created.type(), platform::automation::VT_DATE);
    EXPECT_EQ(created.raw_real(), *platform::automation::date_from_parts({2025, 4, 1, 10, 0, 0}));
    // An empty update time and one with an impossible month, day and hour both give a date of 0.0
    // instead of raising.
    form_->Root()->FormInfo->UpdateTime = "";
    EXPECT_EQ(form_->get("UpdateTime").raw_real(), 0.0);
    form_->Root()->FormInfo->UpdateTime = "2025/13/40 99:00:00";
    EXPECT_EQ(form_->get("UpdateTime").raw_real(), 0.0);

    host_.unit = kUnitMm;
    EXPECT_EQ(form_->get("PaperWidth").to_i4(), 210);
    form_->put("OffsetY", Variant(-5));
    EXPECT_EQ(form_->get("OffsetY").to_i4(), -5);
    // Putting OffsetY also stores an entry under this key in the current page's FormValues.
    EXPECT_NE(form_->Page().FormValues.Lookup({0, 524, 0, 0}), nullptr);
    EXPECT_EQ(ErrorOf([&] { form_->put("OffsetX", Variant(1.0e8)); }).message, kMsgLength);
    EXPECT_EQ(ErrorOf([&] { form_->put("Name", Variant("x")); }).scode,
              static_cast<std::uint32_t>(platform::automation::CTL_E_SETNOTSUPPORTED));
}

// ActiveLayer starts at the front-most layer, and a put is accepted only for a layer object of
// this same form.
TEST_F(FormDispatchTest, TheActiveLayerTakesOnlyALayerOfThisForm) {
    const Variant layers = form_->get("FvLayers");
    const Variant first = layers.to_dispatch()->get("Item", {Variant(0)});
    EXPECT_EQ(form_->get("ActiveLayer").to_dispatch()->get("Name").to_string(), "升目");  // the front-most
    form_->put("ActiveLayer", first);
    EXPECT_EQ(form_->get("ActiveLayer").to_dispatch()->get("Name").to_string(), "本文");

    // The second form opens the same fixture, so its layer matches in name and index; it is still
    // refused because it belongs to another form.
    Ref<CXForm> other = host_.OpenForm(testing::FixtureFormPath());
    const Variant foreign = other->get("FvLayers").to_dispatch()->get("Item", {Variant(1)});
    for (const Variant& bad : {foreign, Variant(1), Variant(Ref<Dispatch>(Obj("枠")))}) {
        const auto error = ErrorOf([&] { form_->put("ActiveLayer", bad); });
        EXPECT_EQ(error.scode, kErrInvalidValue);
        EXPECT_EQ(error.message, kMsgBadObject);
    }
    EXPECT_EQ(form_->get("ActiveLayer").to_dispatch()->get("Name").to_string(), "本文");
}

// Close removes the form from the host's list, and the Ref kept here then raises the closed-form
// error on every member tried, Close included.
TEST_F(FormDispatchTest, AfterCloseEveryMemberRaises20008) {
    form_->call("Close");
    EXPECT_TRUE(host_.forms.empty());
    for (const char* member : {"Name", "FvObjects", "PaperSize", "CreateTime"}) {
        const auto error = ErrorOf([&] { form_->get(member); });
        EXPECT_EQ(error.scode, kErrFormClosed) << member;
        EXPECT_EQ(error.message, kMsgFormClosed) << member;
        EXPECT_EQ(error.description, "ｸﾛｰｽﾞされているﾌｫｰﾑに対してｱｸｾｽしようとしました。");
    }
    EXPECT_EQ(ErrorOf([&] { form_->call("Close"); }).message, kMsgFormClosed);
    EXPECT_EQ(ErrorOf([&] { form_->call("ClearAllFields"); }).message, kMsgFormClosed);
    EXPECT_EQ(ErrorOf([&] { form_->call("PrintOut"); }).message, kMsgFormClosed);
}

// ClearAllFields restores the fixture's format as well as emptying the text; the changed format
// holds until then.
TEST_F(FormDispatchTest, AFormatChangedByTheHostIsUndoneByClearing) {
    Ref<Dispatch> number = Obj("伝票番号");
    number->put("Format", Variant("9999999"));
    number->put("Text", Variant(42));
    EXPECT_EQ(number->get("Format").to_string(), "9999999");
    form_->call("ClearAllFields");
    EXPECT_EQ(number->get("Format").to_string(), "ZZZZZZ9");
    EXPECT_EQ(number->get("Text").to_string(), "");
}

}  // namespace
}  // namespace fv
