// The F1 delivery note: one copy of the slip on 228.6 mm x 114.3 mm paper,
// with both parties, the delivery date, the shop lines, the totals on the
// first page and five item lines a page.

#include "app/core/records/print_records.h"
#include "app/core/records/system_records.h"
#include "app/core/reports/report_draw.h"
#include "app/core/reports/report_error_text.h"
#include "app/core/reports/shop_line_text.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"
#include "app/slip_print/goods_names.h"
#include "app/slip_print/party_lines.h"
#include "app/slip_print/remarks_lines.h"
#include "app/slip_print/slip_layout.h"
#include "app/slip_print/slip_main.h"
#include "app/slip_print/slip_queries.h"

namespace orvane {

namespace {

std::string telephone(const Slip_Record& slip, const char* tel1, const char* tel2, const char* tel3) {
    const std::string t = Tel_Join(slip[tel1], slip[tel2], slip[tel3]);
    return t.empty() ? t : "TEL " + t;
}

// The party's address and name whole on their two lines each, which
// shrink to fit (texts_check has told what they cannot show readably).
void party_fill(const Slip_Form& form, const Slip_Record& slip, const Party_Columns& party, const char* objects,
                const Party_Fields& fields) {
    const Party_Lines lines = Party_Lines_Of(slip, party, fields);
    for (int n = 1; n <= 2; ++n) {
        const std::string number = std::to_string(n);
        form.Text(objects + std::string("ADDR") + number, lines.address.lines[n - 1]);
        form.Text(objects + std::string("NAME") + number, lines.name.lines[n - 1]);
    }
}

// The first text of the slip the note cannot print whole at a size a shop
// reads, in the order of the note: the parties, the goods names, the remarks.
std::string texts_check(const Slip_Record& slip) {
    std::string told = Party_Check(slip, Recipient_Columns, F1_Recipient_Fields, Slip_Print_Name);
    if (told.empty()) told = Party_Check(slip, Orderer_Columns, F1_Orderer_Fields, Slip_Print_Name);
    if (told.empty()) told = Goods_Names_Check(slip, F1_Goods_Name_Field, Slip_Print_Name);
    if (told.empty()) told = Remarks_Check(slip, F1_Remarks_Field, Slip_Print_Name);
    return told;
}

std::string delivery_date(const Slip_Record& slip) {
    const Date d = Date_Of(slip, "HTDATE").value_or(Today());
    return std::to_string(static_cast<int>(d.year())) + "年" + std::to_string(static_cast<unsigned>(d.month())) + "月" +
           std::to_string(static_cast<unsigned>(d.day())) + "日" + "  " + Value_Text(slip["HTTIME"]);
}

void page_fill(const Slip_Form& form, const Slip_Record& slip, int page) {
    form.Text("TDTEL", telephone(slip, "TDTEL1", "TDTEL2", "TDTEL3"));
    party_fill(form, slip, Recipient_Columns, "TD", F1_Recipient_Fields);
    form.Text("CNTEL", telephone(slip, "CNTEL1", "CNTEL2", "CNTEL3"));
    party_fill(form, slip, Orderer_Columns, "CN", F1_Orderer_Fields);
    form.Text("HTDATE", delivery_date(slip));
    form.Text("DNO", "No." + Value_Text(Null_Conv(slip["DNO"], std::int64_t{0})));
    form.Text("PAGE", std::to_string(page) + " 頁");
    form.Text("YOTO", Text_Of(slip, "YOTONM"));
    for (int i = 1; i <= 7; ++i)
        form.Text("LOGO" + std::to_string(i), Shop_Line_Text(System_Rec.Logo[static_cast<std::size_t>(i)]));
    if (page == 1)
        for (const char* column : {"SHOKEI", "TAX", "TOTAL"})
            form.Text(column, Value_Text(Null_Conv(slip[column], std::int64_t{0})));
    form.Text("BIKO", Remarks_Print_Text(Text_Of(slip, "BIKO"), F1_Remarks_Field).text);
    for (int i = 1; i <= Lines_Per_Page; ++i) {
        const std::size_t m = static_cast<std::size_t>((page - 1) * Lines_Per_Page + i);
        if (m > Print_Lines.size()) break;
        const Print_Line& line = Print_Lines[m - 1];
        const std::string n = std::to_string(i);
        form.Text("SHNM" + n, line.SHNAME);
        form.Text("SU" + n, Num_Text(Value(line.SU)));
        form.Text("TANINM" + n, line.TANINM);
        form.Text("TANKA" + n, Num_Text(Value(line.TANKA)));
        form.Text("KIN" + n, Num_Text(Value(line.KIN)));
    }
}

std::string print_pages(const Slip_Form& form, const std::vector<Slip_Record>& slips) {
    for (const Slip_Record& slip : slips) {
        Print_Lines = Slip_Print_Lines(slip["DNO"]);
        const int pages = Page_Count(Print_Lines.size());
        for (int page = 1; page <= pages; ++page) {
            Form_Clear_All_Fields(form.form());
            page_fill(form, slip, page);
            const std::int32_t result = Form_Print_Out(form.form());
            if (result != 0) return Report_Error_Text(result);
        }
    }
    return {};
}

}  // namespace

std::string Print_Slip_Main_F1() {
    return Layout_Run("Print_Slip_Main_F1", [](const std::vector<Slip_Record>& slips) {
        if (std::string told = Slips_Check("Print_Slip_Main_F1", slips, texts_check); !told.empty()) return told;
        return print_pages(Slip_Form_Open("F1Nohinsho.FVF"), slips);
    });
}

}  // namespace orvane
