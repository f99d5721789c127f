#include "app/slip_print/print_slip.h"

#include "app/core/messages/dialogs.h"
#include "app/core/records/print_records.h"
#include "app/core/records/slip_records.h"
#include "app/core/records/system_records.h"
#include "app/core/reports/printer_presets.h"
#include "app/core/reports/report_draw.h"
#include "app/slip_print/order_sheet.h"
#include "app/slip_print/print_copy.h"
#include "app/slip_print/slip_document.h"
#include "app/slip_print/slip_main.h"
#include "platform/printing/print_request.h"

namespace orvane {

namespace {

constexpr int kDeliverySlip = 0;
constexpr int kOrderSheet = 1;
constexpr int kF1Note = 2;

std::string print_delivery_slip() {
    const std::string result = Delivery_Slip_Write(Slip_Save_Rec.DNO, Slip_Save_Rec.Archived != 0);
    if (!result.empty()) return result;
    return Slip_Document_Preview("slip.cid", "納品書", Printer_Names[1]);
}

}  // namespace

std::string Delivery_Slip_Write(std::int64_t dno, bool archived) {
    Slip_Print_Copy(dno, archived);
    // A slip without a known customer prints with the first pattern, not
    // with the pattern of whichever slip was printed before it.
    Layout_Ptnno = 1;
    return Slip_Document_Write(
        "slip.cid", "納品書", [] { return System_Rec.NOHINSHO == kF1Note ? Print_Slip_Main_F1() : Print_Slip_Main(); });
}

std::string Print_Slip_Request() {
    const int kind = Slip_Save_Rec.Print_Kind;
    if (kind != kDeliverySlip && kind != kOrderSheet) return {};
    if (!Report_Draw) return Report_Draw_Missing_Text;
    // Both controls, the document, the preview and a print from it ask the
    // printer server each question once.
    const platform::printing::PrintRequest request;
    try {
        // The F1 note's half sheet, A4 for everything else.
        const bool half = kind == kDeliverySlip && System_Rec.NOHINSHO == kF1Note;
        if ((half ? Printer_Set_Half() : Printer_Set_A4()) != 0) return Printer_Init_Failed_Text;
        Preview_Rec.Doc_File.clear();
        if (kind == kOrderSheet) return Print_Order_Sheet(Slip_Save_Rec.DNO, Slip_Save_Rec.Archived != 0);
        return print_delivery_slip();
    } catch (...) {
        Draw_Call_Quietly("AbortPrinter");
        Fatal_Error("Print_Slip");
    }
}

}  // namespace orvane
