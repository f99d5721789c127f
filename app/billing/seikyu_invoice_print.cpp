#include "app/billing/seikyu_invoice_print.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include "app/billing/b_seikyu_reprint.h"
#include "app/billing/seikyu_print.h"
#include "app/core/data/database_paths.h"
#include "app/core/messages/changed_since.h"
#include "app/core/messages/dialogs.h"
#include "app/core/program/program_folder.h"
#include "app/core/records/system_records.h"
#include "app/core/reports/file_lookup.h"
#include "app/core/reports/print_preview.h"
#include "app/core/reports/printer_presets.h"
#include "app/core/reports/report_draw.h"
#include "app/core/reports/report_error_text.h"
#include "platform/forms/screen.h"
#include "platform/log/log.h"
#include "platform/printing/print_request.h"

namespace orvane {
namespace pa = platform::automation;

namespace {

constexpr const char* kTitle = "請求書";

void log_line(const std::string& text) { platform::log::write("billing", text); }

void tell(std::string text, QWidget* button) { Err_Dialog_Show(text, button, Place_Above_Left_Aligned); }

// A result of the engine told, the job abandoned.
void tell_result(std::int32_t result, QWidget* button) {
    log_line("the invoice document failed: " + std::to_string(result));
    tell(Report_Error_Text(result), button);
    Draw_Call_Quietly("AbortPrinter");
    Draw_Call_Quietly("AbortDocument");
}

// The layout routine of the chosen form.
Seikyu_Print_Result fill(bool reissue) {
    switch (System_Rec.SEIKYUSHO) {
    case 0: return reissue ? Seikyu_Reissue_Standard() : Seikyu_Print_Standard();
    case 1: return reissue ? Seikyu_Reissue_F1() : Seikyu_Print_F1();
    default: return reissue ? Seikyu_Reissue_Meisai() : Seikyu_Print_Meisai();
    }
}

// The paper of the chosen form: the F1 form's square sheet, else A4.
std::int32_t paper_preset() { return System_Rec.SEIKYUSHO == 1 ? Printer_Set_Square() : Printer_Set_A4(); }

// Preset, old document gone, new document started: 0, or the failing
// result (the engine's own, -16 while the reprint screen holds the file).
std::int32_t start_document() {
    if (const std::int32_t preset = paper_preset(); preset != 0) return preset;
    if (const std::optional<std::string> old = Find_File_Any_Case(Report_Data_Folder, Seikyu_Document)) {
        std::error_code ec;
        if (!std::filesystem::remove(*old, ec)) log_line("the old invoice document stays: " + ec.message());
    }
    return Draw_Call("StartDocument",
                     {pa::Variant(Path_Join(Report_Data_Folder, Seikyu_Document)), pa::Variant(std::string(kTitle))});
}

void print(bool reissue, QWidget* button) {
    // The control, the document, the preview and a print from it ask the
    // printer server each question once.
    const platform::printing::PrintRequest request;
    try {
        if (const std::int32_t started = start_document(); started != 0) {
            tell_result(started, button);
            return;
        }
        const Seikyu_Print_Result filled = fill(reissue);
        if (filled.outcome == Seikyu_Print_Result::Not_Found) {
            // Cancelled since the view showed it: told, and the view, which
            // shows an invoice no longer there, closes.
            Draw_Call_Quietly("AbortDocument");
            log_line("invoice " + std::to_string(Seikyu_View_Sno) + " was not reissued: it is in neither file");
            tell(Gone_Since_Message("この請求書", "印刷", "取り消された"), button);
            if (platform::forms::Screen* view = platform::forms::Screen::find_screen("B_Seikyu_Ment")) view->unload();
            return;
        }
        if (!filled.ok() && !Seikyu_Print_Failure_Tell(filled, button)) return;
        if (const std::int32_t ended = Draw_Call("EndDocument"); ended != 0) {
            tell_result(ended, button);
            return;
        }
        Seikyu_Refused_Tell(filled, button);
        Print_Preview(Seikyu_Document, reissue ? -1 : 0, kTitle, Printer_Names[2]);
    } catch (const std::exception& e) {
        log_line("the invoice document stopped");
        Draw_Call_Quietly("AbortPrinter");
        Draw_Call_Quietly("AbortDocument");
        tell(Report_Failure_Text(e, "billing"), button);
    }
}

}  // namespace

void Seikyu_Run_Document(QWidget* button) { print(false, button); }

void Seikyu_Reissue_Document(QWidget* button) { print(true, button); }

}  // namespace orvane
