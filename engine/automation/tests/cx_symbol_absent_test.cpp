// The PDF417 and QR parameter objects without the optional 2-D modules:
// what needs a module is refused with 1003 and message 21000, every other
// check and every getter works.

#include <gtest/gtest.h>

#include "engine/automation/automation_strings.h"
#include "engine/automation/cx_object.h"
#include "engine/automation/cx_pdf417.h"
#include "engine/automation/cx_qr.h"
#include "engine/automation/object_error.h"
#include "engine/automation/tests/fixture_support.h"
#include "engine/automation/tests/symbol_form.h"
#include "engine/automation/tests/test_host.h"
#include "engine/model/symbols/barcode_modules_pdf.h"
#include "engine/model/symbols/barcode_modules_qr.h"
#include "engine/model/symbols/fv_macro_pdf.h"
#include "engine/model/symbols/fv_qr.h"

namespace fv {
namespace {

using platform::automation::Dispatch;
using platform::automation::Ref;
using platform::automation::Variant;
using testing::ErrorOf;
using testing::ObjectNamed;

// Checks the PDF417 and QR parameter objects of the fixture form while the optional 2-D modules
// report that they are not loaded. A value that needs a module is refused with kErrModuleMissing,
// while range checks, getters and the parent and child bookkeeping of macro PDF417 and divided QR
// sets still work. Params reaches the parameter object through the form's FvObjects item. Recorded
// counts the fixture form's value records, so it can show that refusals store nothing and that
// accepted puts go through the change path. Several tests change model fields directly to reach
// states that the host interface does not set.
class SymbolsAbsentTest : public ::testing::Test {
protected:
    SymbolsAbsentTest() : form_(host_.OpenForm(testing::FixtureFormPath())) {}
    // Load is called once for the whole suite; the first test then checks that both modules still
    // report not loaded.
    static void SetUpTestSuite() {
        CFvBarPdfModule::Load();
        CFvBarQRModule::Load();
    }

    // Member is FvPdf417 or FvQR and names the parameter object hung off the drawing object.
    Ref<Dispatch> Params(const std::string& name, const char* member) {
        return form_->get("FvObjects", {Variant(name)}).to_dispatch()->get(member).to_dispatch();
    }
    std::size_t Recorded() { return form_->Page().ObjectValues.GetCount(); }

    testing::TestHost host_;
    Ref<CXForm> form_;
};

// Reused for method calls, where object is the argument name, member the method and value unused.
struct Case {
    const char* object;
    const char* member;
    Variant value;
    std::uint32_t scode;
    std::uint32_t message;
};

TEST_F(SymbolsAbsentTest, TheModulesAreAbsent) {
    EXPECT_FALSE(CFvBarPdfModule::IsLoaded());
    EXPECT_FALSE(CFvBarQRModule::IsLoaded());
}

// Range checks run before the module check: Data 12 is refused as bad data, while "abc" reaches
// the missing module.
TEST_F(SymbolsAbsentTest, RefusedValuesRaiseTheirErrorsAndStoreNothing) {
    const Case cases[] = {
        {"PDF1", "EccSelect", Variant(0), kErrInvalidValue, kMsgEccSelect},
        {"PDF1", "EccSelect", Variant(3), kErrInvalidValue, kMsgEccSelect},
        {"PDF1", "AdjustType", Variant(1), kErrInvalidValue, kMsgPdfAdjustType},
        {"PDF1", "AdjustType", Variant(2), kErrInvalidValue, kMsgPdfAdjustType},
        {"PDF1", "ElementWidth", Variant(0), kErrInvalidValue, kMsgElementWidth},
        {"PDF1", "ElementHeight", Variant(-3), kErrInvalidValue, kMsgElementHeight},
        {"PDF1", "EccLevel", Variant(3), kErrModuleMissing, kMsgModuleMissing},
        {"PDF1", "Data", Variant("abc"), kErrModuleMissing, kMsgModuleMissing},
        {"PDF1", "Data", Variant(12), kErrInvalidValue, kMsgData},
        {"PDF1", "FileID", Variant("F-2"), kErrNoProperty, kMsgNoProperty},
        {"PDF親", "FileID", Variant("F-2"), kErrModuleMissing, kMsgModuleMissing},
        {"PDF子", "Data", Variant("abc"), kErrModuleMissing, kMsgModuleMissing},
        {"QR1", "CellWidth", Variant(0), kErrInvalidValue, kMsgCellWidth},
        {"QR1", "CellHeight", Variant(-1), kErrInvalidValue, kMsgCellHeight},
        {"QR1", "AdjustType", Variant(1), kErrInvalidValue, kMsgPdfAdjustType},
        {"QR1", "EccLevel", Variant(1), kErrModuleMissing, kMsgModuleMissing},
        {"QR1", "Data", Variant("abc"), kErrModuleMissing, kMsgModuleMissing},
        {"QR1", "Mask", Variant(1), static_cast<std::uint32_t>(platform::automation::CTL_E_SETNOTSUPPORTED), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.object) + "." + c.member);
        // rfind at position 0 is a prefix test, so names starting with "QR" use the FvQR member.
        const char* kind = std::string(c.object).rfind("QR", 0) == 0 ? "FvQR" : "FvPdf417";
        Ref<Dispatch> params = Params(c.object, kind);
        const auto error = ErrorOf([&] { params->put(c.member, c.value); });
        EXPECT_EQ(error.scode, c.scode) << error.description;
        if (c.message) EXPECT_EQ(error.description, LoadAutomationString(c.message));
        EXPECT_EQ(Recorded(), 0u);
    }
    // Values that need no module are stored, through the change path.
    Params("PDF1", "FvPdf417")->put("EccSelect", Variant(2));
    // Host AdjustType 3 is held as 4, and the two accepted puts add exactly two records.
    Params("PDF1", "FvPdf417")->put("AdjustType", Variant(3));
    EXPECT_EQ(ObjectNamed<FvPdf417>(*form_->Root(), "PDF1").AdjustType, 4);
    EXPECT_EQ(Params("PDF1", "FvPdf417")->get("AdjustType").to_i4(), 3);
    EXPECT_EQ(Recorded(), 2u);
}

TEST_F(SymbolsAbsentTest, GettersWorkWithoutTheModules) {
    Ref<Dispatch> pdf = Params("PDF1", "FvPdf417");
    // Defaults of the fixture symbols: EccSelect 1, no macro, no parent, and empty data.
    EXPECT_EQ(pdf->get("EccSelect").to_i4(), 1);
    EXPECT_FALSE(pdf->get("MacroPDF").to_bool());
    EXPECT_EQ(pdf->get("ParentMacroPdf").to_string(), "");
    EXPECT_TRUE(pdf->get("Data").is_empty());
    Ref<Dispatch> qr = Params("QR1", "FvQR");
    EXPECT_EQ(qr->get("Mask").to_i4(), 0);  // automatic
    ObjectNamed<FvQR>(*form_->Root(), "QR1").Mask = 8;
    // A model Mask of 8 reads back as host value 9, while 0 means automatic.
    EXPECT_EQ(qr->get("Mask").to_i4(), 9);  // none
    EXPECT_TRUE(qr->get("Divide").to_bool());
    EXPECT_EQ(qr->get("ChildCount").to_i4(), 0);
}

// Child members exist only on the macro parent and ParentMacroPdf only on a plain symbol; a plain
// symbol's AddChild and RemoveAllChild are refused as not usable.
TEST_F(SymbolsAbsentTest, MacroMembersBelongToMacroSymbols) {
    Ref<Dispatch> plain = Params("PDF1", "FvPdf417");
    Ref<Dispatch> macro = Params("PDF親", "FvPdf417");
    EXPECT_EQ(ErrorOf([&] { plain->get("ChildCount"); }).message, kMsgNoProperty);
    EXPECT_EQ(ErrorOf([&] { plain->get("FileID"); }).scode, kErrNoProperty);
    EXPECT_EQ(ErrorOf([&] { macro->get("ParentMacroPdf"); }).message, kMsgNoProperty);
    EXPECT_EQ(macro->get("FileID").to_string(), "F-1");
    EXPECT_EQ(macro->get("ChildCount").to_i4(), 1);
    EXPECT_EQ(macro->get("ChildName", {Variant(0)}).to_string(), "PDF子");
    // The parent has one child, so only index 0 is valid.
    for (int bad : {-1, 1}) {
        const auto error = ErrorOf([&] { macro->get("ChildName", {Variant(bad)}); });
        EXPECT_EQ(error.scode, kErrIndexRange) << bad;
        EXPECT_EQ(error.message, kMsgIndexRange) << bad;
    }
    EXPECT_EQ(ErrorOf([&] { plain->call("AddChild", {Variant("PDF子")}); }).scode, kErrMethodNotUsable);
    EXPECT_EQ(ErrorOf([&] { plain->call("RemoveAllChild"); }).message, kMsgMethodNotUsable);
}

TEST_F(SymbolsAbsentTest, ChildrenOfAMacroPdf417) {
    Ref<Dispatch> macro = Params("PDF親", "FvPdf417");
    // AddChild refuses a name already added, a QR symbol, a missing name and the parent itself;
    // RemoveChild refuses a name that is not a child.
    const Case refused[] = {
        {"PDF子", "AddChild", Variant(), kErrNameAdded, kMsgNameAdded},
        {"QR1", "AddChild", Variant(), kErrCannotAdd, kMsgPdfCannotAdd},
        {"無い", "AddChild", Variant(), kErrCannotAdd, kMsgPdfCannotAdd},
        {"PDF親", "AddChild", Variant(), kErrCannotAdd, kMsgPdfCannotAdd},
        {"無い", "RemoveChild", Variant(), kErrNameNotAdded, kMsgNameNotAdded},
        {"PDF1", "RemoveChild", Variant(), kErrNameNotAdded, kMsgNameNotAdded},
    };
    for (const auto& c : refused) {
        const auto error = ErrorOf([&] { macro->call(c.member, {Variant(c.object)}); });
        EXPECT_EQ(error.scode, c.scode) << c.member << " " << c.object;
        EXPECT_EQ(error.message, c.message) << c.member << " " << c.object;
    }
    // The new child is appended after the existing one, its ParentMacroPdf is set, and a value
    // record keyed by its SeqNo appears.
    macro->call("AddChild", {Variant("PDF1")});
    auto& root = *form_->Root();
    EXPECT_EQ(ObjectNamed<FvMacroPdf>(root, "PDF親").ChildList, (CStringList{"PDF子", "PDF1"}));
    EXPECT_EQ(ObjectNamed<FvPdf417>(root, "PDF1").ParentMacroPdf, "PDF親");
    EXPECT_NE(form_->Page().ObjectValues.Lookup({ObjectNamed<FvPdf417>(root, "PDF1").SeqNo, 3036, 0, 0}), nullptr);
    // The data of a child of a symbol dividing its data one by one are its own.
    EXPECT_EQ(Params("PDF1", "FvPdf417")->get("DataType").to_i4(), 0);

    macro->call("RemoveChild", {Variant("PDF子")});
    EXPECT_EQ(ObjectNamed<FvPdf417>(root, "PDF子").ParentMacroPdf, "");
    // RemoveAllChild empties the list and clears the ParentMacroPdf of the children still listed.
    macro->call("RemoveAllChild");
    EXPECT_TRUE(ObjectNamed<FvMacroPdf>(root, "PDF親").ChildList.empty());
    EXPECT_EQ(ObjectNamed<FvPdf417>(root, "PDF1").ParentMacroPdf, "");
}

TEST_F(SymbolsAbsentTest, DataOfAChildBelongToAParentThatDividesThem) {
    // With the parent's DataDivide set to 0, the child's Data and DataType are refused.
    ObjectNamed<FvMacroPdf>(*form_->Root(), "PDF親").DataDivide = 0;
    Ref<Dispatch> child = Params("PDF子", "FvPdf417");
    EXPECT_EQ(ErrorOf([&] { child->get("Data"); }).message, kMsgNoProperty);
    EXPECT_EQ(ErrorOf([&] { child->put("DataType", Variant(1)); }).message, kMsgNoProperty);
    // DataType stays refused when the parent name points to no object.
    ObjectNamed<FvPdf417>(*form_->Root(), "PDF子").ParentMacroPdf = "消えた親";
    EXPECT_EQ(ErrorOf([&] { child->get("DataType"); }).message, kMsgNoProperty);
}

// A head with 15 children makes a set of sixteen, so a sixteenth child is refused with
// kMsgQRTooMany.
TEST_F(SymbolsAbsentTest, ADividedQRSetHoldsAtMostSixteenSymbols) {
    Ref<CXForm> form = host_.OpenRoot(testing::MakeQRSetForm());
    Ref<Dispatch> head = form->get("FvObjects", {Variant("Q0")}).to_dispatch()->get("FvQR").to_dispatch();
    for (int i = 1; i <= 15; ++i) head->call("AddChild", {Variant("Q" + std::to_string(i))});
    EXPECT_EQ(head->get("ChildCount").to_i4(), 15);
    const auto error = ErrorOf([&] { head->call("AddChild", {Variant("Q16")}); });
    EXPECT_EQ(error.scode, kErrCannotAdd);
    EXPECT_EQ(error.message, kMsgQRTooMany);
    // At the limit, adding Q3 again still gives the duplicate message, so the duplicate check
    // comes before the count check.
    EXPECT_EQ(ErrorOf([&] { head->call("AddChild", {Variant("Q3")}); }).message, kMsgNameAdded);
    EXPECT_EQ(head->get("ChildName", {Variant(14)}).to_string(), "Q15");
    Ref<Dispatch> child = form->get("FvObjects", {Variant("Q3")}).to_dispatch()->get("FvQR").to_dispatch();
    EXPECT_EQ(child->get("ParentQR").to_string(), "Q0");
    // Only the head takes children and answers ChildCount; only a child answers ParentQR.
    EXPECT_EQ(ErrorOf([&] { child->call("AddChild", {Variant("Q16")}); }).message, kMsgMethodNotUsable);
    EXPECT_EQ(ErrorOf([&] { child->get("ChildCount"); }).message, kMsgNoProperty);
    EXPECT_EQ(ErrorOf([&] { head->get("ParentQR"); }).message, kMsgNoProperty);
    // A child's data belong to a head that divides its data itself.
    EXPECT_EQ(ErrorOf([&] { child->get("Data"); }).message, kMsgNoProperty);
    // Once removed, the child has no parent and its own Data can be read again, empty.
    head->call("RemoveChild", {Variant("Q3")});
    EXPECT_EQ(child->get("ParentQR").to_string(), "");
    EXPECT_TRUE(child->get("Data").is_empty());
}

}  // namespace
}  // namespace fv
