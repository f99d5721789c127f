// The installation's invoice forms as the build compiled them: python3-olefile
// finds every name the layout routines fill in each form file; the lists
// have the columns and rows the routines write; and every field and cell
// takes the longest text the routines give it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/billing/seikyu_print.h"
#include "app/billing/tests/print_fixture.h"
#include "app/core/records/print_records.h"
#include "app/core/reports/printer_presets.h"
#include "app/core/reports/report_draw.h"
#include "platform/automation/automation_error.h"

namespace billing_test {
namespace {

using namespace orvane;
namespace pa = platform::automation;

const std::vector<std::string> kHead = {"SEIKYUBANGOU", "PAGE",   "SHIME",  "POST", "ADDRESS_1",
                                        "ADDRESS_2",    "NAME_1", "NAME_2", "TSCD"};
const std::vector<std::string> kShop = {"M_SHOP_1",  "M_SHOP_2",  "M_SHOP_ADRS_1", "M_SHOP_ADRS_2",
                                        "M_BIKOU_1", "M_BIKOU_2", "M_BIKOU_3"};
const std::vector<std::string> kTotals = {"ZENKAI", "NYUKIN", "KURIKOSHI", "OKAIAGE", "SYOUHIZEI", "KONKAI"};
const std::vector<std::string> kLines = {"DATE_", "DENPYOU_", "HINMEI_", "TODOKESAKI_", "KINGAKU_"};

// The names of a one-part form with a list (detailed, F1).
std::vector<std::string> list_form_names() {
    std::vector<std::string> names = kShop;
    for (const auto& n : kHead) names.push_back("M_" + n);
    for (const auto& n : kTotals) names.push_back("M_" + n);
    names.push_back("List1");
    return names;
}

// The 137 names of the two-part standard form.
std::vector<std::string> standard_form_names() {
    std::vector<std::string> names = kShop;
    for (const char* p : {"M_", "S_"}) {
        for (const auto& n : kHead) names.push_back(p + n);
        for (const auto& n : kTotals) names.push_back(p + n);
        for (int line = 1; line <= 10; ++line)
            for (const auto& n : kLines) names.push_back(p + n + (line < 10 ? "0" : "") + std::to_string(line));
    }
    return names;
}

// The names of `names` that the form file lacks, one a line.
std::string missing_names(const std::string& form, const std::vector<std::string>& names) {
    const char* script = R"(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
contents = ole.openstream("Contents").read()
for name in sys.stdin.read().split("\n"):
    data = name.encode("cp932")
    if bytes([len(data)]) + data not in contents:
        print(name)
)";
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : "\n") + n;
    const auto result = testsupport::run_python(script, {std::string(INVOICE_FORMS_DIR) + "/" + form}, list);
    EXPECT_EQ(result.exit_code, 0) << form;
    return result.out;
}

TEST(Invoice_Forms, EveryFormHoldsEveryNameItsRoutinesFill) {
    ASSERT_EQ(standard_form_names().size(), 137u);
    EXPECT_EQ(missing_names(Seikyu_Meisai_Form, list_form_names()), "");
    EXPECT_EQ(missing_names(Seikyu_F1_Form, list_form_names()), "");
    EXPECT_EQ(missing_names(Seikyu_Standard_Form, standard_form_names()), "");
    // The check itself finds a name that is not there.
    EXPECT_EQ(missing_names(Seikyu_F1_Form, {"S_KONKAI"}), "S_KONKAI\n");
}

using Form_Test = Print_Test;

// 40 bytes of full-width text.
const std::string kForty = "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴ";

// The longest text of a name.
std::string longest(const std::string& name) {
    const std::string base = name.substr(2);
    if (base == "SEIKYUBANGOU") return "99912319999";
    if (base == "PAGE") return "99 頁";
    if (base == "SHIME") return "( 2004年05月31日締切 )";
    if (base == "POST") return "〒123-4567";
    if (base == "TSCD") return "99999999";
    if (base.rfind("DATE_", 0) == 0) return "12/31";
    if (base.rfind("DENPYOU_", 0) == 0) return "99999999";
    if (base.rfind("KINGAKU_", 0) == 0) return "-99,999,999";
    if (base.rfind("TODOKESAKI_", 0) == 0) return kForty + " 様";
    // A total is a sum: as low as a sum of whole yen can go.
    for (const auto& t : kTotals)
        if (base == t) return "-9,223,372,036,854,775,808";
    return kForty;
}

TEST_F(Form_Test, EveryFieldAndCellTakesItsLongestText) {
    struct Case {
        const char* form;
        std::vector<std::string> names;
        std::vector<std::string> columns;  // the longest text of each List1 column; none without a list
        std::int32_t (*preset)();
    };
    const std::string amount = "-99,999,999 ";
    // A unit name of 50 characters, the longest the code master takes.
    std::string unit;
    for (int i = 0; i < 5; ++i) unit += "ＡＢＣＤＥＦＧＨＩＪ";
    const Case cases[] = {
        {Seikyu_Meisai_Form,
         list_form_names(),
         {"12/31", "99999999", " 　" + kForty, amount, unit, amount, "(-99,999,999)", amount},
         Printer_Set_A4},
        {Seikyu_F1_Form,
         list_form_names(),
         {"12/31", "99999999", " 　" + kForty, amount, unit, amount, "(-99,999,999)"},
         Printer_Set_Square},
        {Seikyu_Standard_Form, standard_form_names(), {}, Printer_Set_A4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        ASSERT_EQ(c.preset(), 0);
        ASSERT_EQ(Draw_Call("StartDocument", {pa::Variant(Document().string()), pa::Variant("請求書")}), 0);
        const Object_Ref form =
            Report_Draw->call("OpenForm", {pa::Variant(std::string(INVOICE_FORMS_DIR) + "/" + c.form)}).to_dispatch();
        for (const std::string& name : c.names) {
            if (name == "List1") continue;
            EXPECT_NO_THROW(Form_Set_Text(form, name, longest(name))) << name;
            if (name.find("KONKAI") != std::string::npos) {
                EXPECT_NO_THROW(Form_Set_Text(form, name, "******"));
            }
        }
        if (!c.columns.empty()) {
            const Object_Ref list =
                form->get("FvObjects").to_dispatch()->get("Item", {pa::Variant("List1")}).to_dispatch();
            const int columns = static_cast<int>(c.columns.size());
            for (int col = 0; col < columns; ++col)
                for (int row = 0; row < 28; ++row)
                    EXPECT_NO_THROW(list->get("FvListCell", {pa::Variant(col), pa::Variant(row)})
                                        .to_dispatch()
                                        ->put("Text", pa::Variant(c.columns[static_cast<std::size_t>(col)])))
                        << col << "," << row;
            // Exactly the list the routines write: one column and one row more are not there.
            EXPECT_THROW(list->get("FvListCell", {pa::Variant(columns), pa::Variant(0)}), pa::AutomationError);
            EXPECT_THROW(list->get("FvListCell", {pa::Variant(0), pa::Variant(28)}), pa::AutomationError);
        }
        EXPECT_EQ(Form_Print_Out(form), 0);
        Form_Close(form);
        EXPECT_EQ(Draw_Call("EndDocument"), 0);
        const std::vector<Page> pages = Read();
        ASSERT_EQ(pages.size(), 1u);
        // No mask cuts a text short.
        for (const std::string& name : c.names)
            if (name != "List1") {
                EXPECT_EQ(pages[0].Shown(name), pages[0].Value(name)) << name;
            }
        for (std::size_t col = 0; col < c.columns.size(); ++col)
            EXPECT_EQ(pages[0].Shown_Cell("List1", static_cast<int>(col), 27), c.columns[col]) << col;
    }
}

}  // namespace
}  // namespace billing_test
