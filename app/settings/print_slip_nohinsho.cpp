#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/records/print_records.h"
#include "app/core/records/system_records.h"
#include "app/core/reports/printer_presets.h"
#include "app/core/reports/report_draw.h"
#include "app/core/values/date_routines.h"
#include "app/settings/layout_test_print.h"
#include "app/slip_print/print_slip.h"
#include "app/slip_print/slip_document.h"
#include "app/slip_print/slip_main.h"
#include "platform/printing/print_request.h"

namespace orvane {

namespace {

constexpr const char* Document_File = "slip.cid";
constexpr const char* Document_Title = "納品書";

}  // namespace

std::string Print_Slip_Nohinsho(Sample_Slip_Kind kind) {
    if (!Report_Draw) return Report_Draw_Missing_Text;
    const platform::printing::PrintRequest request;  // one question of each kind, as a slip print
    try {
        // The test print is always on A4, whatever paper real slips use.
        if (Printer_Set_A4() != 0) return Printer_Init_Failed_Text;
        Preview_Rec.Doc_File.clear();
        Sample_Slip_Write(Temp_Db(), kind, System_Rec.Kno, Today());
        // The layout in force chooses the form and copies: the pattern the
        // layout-pattern screen put in Layout_Ptnno, or the stored switches.
        const std::string result = Slip_Document_Write(Document_File, Document_Title, [] { return Print_Slip_Main(); });
        if (!result.empty()) return result;
        return Slip_Document_Preview(Document_File, Document_Title, Printer_Names[1]);
    } catch (...) {
        Draw_Call_Quietly("AbortPrinter");
        Fatal_Error("Print_Slip_Nohinsho");
    }
}

}  // namespace orvane
