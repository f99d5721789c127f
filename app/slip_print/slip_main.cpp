#include "app/slip_print/slip_main.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/records/print_records.h"
#include "app/core/records/system_records.h"
#include "app/core/reports/report_draw.h"
#include "app/core/reports/report_error_text.h"
#include "app/core/values/value_routines.h"
#include "app/slip_print/card_lines.h"
#include "app/slip_print/goods_names.h"
#include "app/slip_print/remarks_lines.h"
#include "app/slip_print/slip_layout.h"
#include "app/slip_print/slip_queries.h"
#include "platform/db/database.h"
#include "platform/log/log.h"

namespace orvane {

namespace {

namespace db = platform::db;

int column_int(const db::Row& row, const char* column) { return static_cast<int>(To_Long(From_Db(row.value(column)))); }

// A document kind outside the seven titles would index past them.
int document_kind(const db::Row& row) { return std::clamp(column_int(row, "DENSHU"), 0, 6); }

// The layout rows of the pattern Layout_Ptnno, after the slip's customer
// has chosen it; false when the pattern has no rows.
bool pattern_rows(const Slip_Record& first) {
    const Value customer = Null_Conv(first["CNCD"], std::string("0"));
    if (Value_Text(customer) != "0") {
        auto rows = Data_Db().query("SELECT PTNNO FROM M_TOKUISAKI WHERE TSCD = ?", {To_Db(customer)});
        if (rows.next()) {
            const Value pattern = From_Db(rows.row().value("PTNNO"));
            Layout_Ptnno = Is_Blank(pattern) ? 1 : To_Long(pattern);
        }
    }
    auto rows = Data_Db().query("SELECT * FROM M_SYSTEM_NOHINSHO_N WHERE PTNNO = ? ORDER BY SEQNO", {Layout_Ptnno});
    for (const db::Row& row : rows)
        Layout_Rows.push_back(Layout_Row{document_kind(row), column_int(row, "TD_PRINT"), column_int(row, "CN_PRINT"),
                                         0, column_int(row, "KZ_PRINT"), 0, column_int(row, "PR_COLOR")});
    return !Layout_Rows.empty();
}

// The three fixed copies of the pre-printed slip from its stored switches
// (0 = print); the third copy carries the receipt stamp, not the amounts.
bool pre_printed_rows() {
    auto rows = Data_Db().query("SELECT * FROM M_SYSTEM_NOHINSHO ORDER BY rowid LIMIT 1");
    if (!rows.next()) return false;
    const db::Row& row = rows.row();
    for (int r = 1; r <= 3; ++r) {
        auto flag = [&](const char* name) {
            return Flag_Invert(column_int(row, (std::string(name) + std::to_string(r)).c_str()));
        };
        Layout_Rows.push_back(Layout_Row{0, flag("TD_PRINT"), flag("CN_PRINT"), flag("TM_PRINT"), flag("KZ_PRINT"),
                                         r < 3 ? flag("KN_PRINT") : 0, 0});
    }
    return true;
}

// The first text of the slip its copies cannot print whole at a size a shop
// reads, in the order of the sheet: the addresses and names, the card
// message (on the colour forms' work orders), the goods names, the remarks.
// Every copy prints the goods names and the remarks: the first is named.
std::string sheet_texts_check(const Slip_Record& slip, int mode) {
    const std::string first_copy = Slip_Copy_Name(mode, [](const Layout_Row&) { return true; });
    std::string told = Slip_Parties_Check(slip, mode);
    if (told.empty()) told = Card_Check(slip, mode);
    if (told.empty()) told = Goods_Names_Check(slip, Colour_Goods_Name_Field, first_copy);
    if (told.empty()) told = Remarks_Check(slip, Colour_Remarks_Field, first_copy);
    return told;
}

// One sheet: clear, colour, fill every block, output.
std::int32_t print_sheet(const Sheet_Context& sheet) {
    Form_Clear_All_Fields(sheet.form.form());
    if (sheet.mode != 0) Slip_Color_Apply(sheet);
    Slip_Title_Fill(sheet);
    if (!Slip_Destination_Fill(sheet)) Slip_Orderer_Fill(sheet);
    Slip_Heading_Fill(sheet);
    Slip_Texts_Fill(sheet);
    Slip_Amounts_Fill(sheet);
    Slip_Lines_Fill(sheet);
    return Form_Print_Out(sheet.form.form());
}

// Every page of every slip record; "" or the message of a failed page.
std::string print_sheets(const Slip_Form& form, const std::vector<Slip_Record>& slips, int mode) {
    for (const Slip_Record& slip : slips) {
        Print_Lines = Slip_Print_Lines(slip["DNO"]);
        const int pages = Page_Count(Print_Lines.size());
        for (int j = 1; j <= pages; ++j)
            for (int k = 1; Layout_Row_Exists(k); k += 3) {
                const std::int32_t result = print_sheet(Sheet_Context{form, slip, k, j, mode});
                if (result != 0) return Report_Error_Text(result);
            }
    }
    return {};
}

}  // namespace

std::string Slip_Form_File(int nohinsho) {
    switch (nohinsho) {
    case -1: return "伝票Color枠.FVF";
    case 0: return "伝票Color.FVF";
    default: return "伝票Color枠JFTD.FVF";
    }
}

std::string Layout_Run(const char* place, const std::function<std::string(const std::vector<Slip_Record>&)>& body) {
    Hourglass(-1);
    const std::vector<Slip_Record> slips = Slip_Print_Records();
    if (slips.empty()) {
        Hourglass(0);
        return Slip_No_Data_Text;
    }
    std::string result;
    Report_Form = Object_Ref();
    try {
        result = body(slips);
    } catch (const Print_Form_Error& e) {
        platform::log::write("slip_print", std::string(place) + ": " + e.what());
        result = e.what();
    } catch (...) {
        Fatal_Error(place);
    }
    Slip_Form_Close_Quietly();
    Hourglass(0);
    return result;
}

std::string Slips_Check(const char* place, const std::vector<Slip_Record>& slips,
                        const std::function<std::string(const Slip_Record&)>& check) {
    for (const Slip_Record& slip : slips)
        if (std::string told = check(slip); !told.empty()) {
            platform::log::write("slip_print", std::string(place) + ": not printed: " + told);
            return told;
        }
    return {};
}

std::string Print_Slip_Main() {
    return Layout_Run("Print_Slip_Main", [](const std::vector<Slip_Record>& slips) -> std::string {
        const int mode = System_Rec.NOHINSHO;
        Layout_Rows.clear();
        if (!(mode != 0 ? pattern_rows(slips.front()) : pre_printed_rows())) return Slip_No_Layout_Text;
        auto check = [mode](const Slip_Record& slip) { return sheet_texts_check(slip, mode); };
        if (std::string told = Slips_Check("Print_Slip_Main", slips, check); !told.empty()) return told;
        return print_sheets(Slip_Form_Open(Slip_Form_File(mode)), slips, mode);
    });
}

}  // namespace orvane
