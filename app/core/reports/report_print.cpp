/*
 * Runs one report print from start to end. It finds the form file, applies the job's preset,
 * deletes the old document, writes the pages through the drawing control while the caller's fill
 * callback fills them, and opens the preview. Report_Pages lets the callback write a page. A
 * nonzero PrintOut result, whether from Next_Page or from the last page, travels as Page_Failed to
 * write_document's cleanup. Every failure is told beside the button, leaves no form open in
 * Report_Form and makes Report_Print return false.
 */
#include "app/core/reports/report_print.h"

#include <exception>
#include <filesystem>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/program/program_folder.h"
#include "app/core/reports/file_lookup.h"
#include "app/core/reports/print_preview.h"
#include "app/core/reports/report_draw.h"
#include "app/core/reports/report_error_text.h"
#include "platform/automation/automation_error.h"
#include "platform/log/log.h"
#include "platform/printing/print_request.h"

namespace orvane {

namespace {

namespace pa = platform::automation;

// A page the engine did not write.
struct Page_Failed {
    // A type of its own, caught before std::exception, so the engine's code is shown with
    // Report_Error_Text and not as a generic failure.
    std::int32_t result;
};

void tell(std::string text, QWidget* button) { Err_Dialog_Show(text, button, Place_Above_Left_Aligned); }

void delete_old_document(const std::string& name) {
    // The name is matched in any case; a file that cannot be removed is only logged, and the print
    // goes on.
    if (const std::optional<std::string> old = Find_File_Any_Case(Report_Data_Folder, name)) {
        std::error_code ec;
        std::filesystem::remove(*old, ec);
        if (ec) platform::log::write("report", "the old document " + *old + " cannot be deleted: " + ec.message());
    }
}

// Lets go of the form, whatever state the print left it in.
void release_form() {
    // Close failures are only logged, so the reset below always runs and Report_Form is empty
    // afterwards.
    if (!Report_Form) return;
    try {
        Form_Close(Report_Form);
    } catch (const std::exception& e) {
        platform::log::write("report", std::string("closing the form failed: ") + e.what());
    }
    Report_Form.reset();
}

// Writes the document; false after a failure that was told.
bool write_document(const Report_Job& job, const std::string& form_file, QWidget* button,
                    const std::function<void(Report_Pages&)>& fill) {
    const std::string path = Path_Join(Report_Data_Folder, job.document);
    // With document_name empty and title "X", the document stores "X".
    const std::string& name = job.document_name.empty() ? job.title : job.document_name;
    // Only AbortPrinter follows here; AbortDocument is added once pages are being written, as in
    // the two handlers below.
    if (const std::int32_t r = Draw_Call("StartDocument", {pa::Variant(path), pa::Variant(name)})) {
        tell(Report_Error_Text(r), button);
        Draw_Call_Quietly("AbortPrinter");
        return false;
    }
    try {
        // The hourglass is switched off again on each path out of this block, before the last
        // PrintOut or in either handler.
        Hourglass(-1);
        Report_Form = Report_Draw->call("OpenForm", {pa::Variant(form_file)}).to_dispatch();
        Form_Clear_All_Fields(Report_Form);
        Report_Pages pages(Report_Form);
        fill(pages);
        Hourglass(0);
        // The last page's failure is thrown so that it takes the same cleanup as a page that
        // failed inside fill.
        if (const std::int32_t r = Form_Print_Out(Report_Form)) throw Page_Failed{r};
    } catch (const Page_Failed& failed) {
        Hourglass(0);
        // The form is released before the abort calls, and the message comes last, after the
        // control has been reset.
        release_form();
        Draw_Call_Quietly("AbortPrinter");
        Draw_Call_Quietly("AbortDocument");
        tell(Report_Error_Text(failed.result), button);
        return false;
    } catch (const std::exception& e) {
        Hourglass(0);
        platform::log::write("report", job.document + " was not written");
        release_form();
        Draw_Call_Quietly("AbortPrinter");
        Draw_Call_Quietly("AbortDocument");
        tell(Report_Failure_Text(e, "report"), button);
        return false;
    }
    release_form();
    // The form is already closed at this point, so a failed EndDocument needs only AbortPrinter.
    if (const std::int32_t r = Draw_Call("EndDocument")) {
        tell(Report_Error_Text(r), button);
        Draw_Call_Quietly("AbortPrinter");
        return false;
    }
    return true;
}

}  // namespace

// The filled page is printed first and then its fields are cleared. A nonzero result is thrown,
// leaves fill and is caught in write_document.
void Report_Pages::Next_Page() {
    if (const std::int32_t r = Form_Print_Out(form_)) throw Page_Failed{r};
    Form_Clear_All_Fields(form_);
}

bool Report_Print(const Report_Job& job, QWidget* button, const std::function<void(Report_Pages&)>& fill) {
    // The control, the document, the preview and a print from it ask the
    // printer server each question once.
    const platform::printing::PrintRequest request;
    try {
        const std::optional<std::string> form_file = Find_File_Any_Case(Format_Folder, job.form);
        if (!form_file) {
            tell(std::string(Form_File_Missing_Text) + "(" + job.form + ")", button);
            return false;
        }
        // The preset runs before the old document is deleted, so a failed preset leaves that file
        // in place.
        if (const std::int32_t r = job.preset()) {
            tell(Report_Error_Text(r), button);
            return false;
        }
        delete_old_document(job.document);
        if (!write_document(job, *form_file, button, fill)) return false;
    } catch (const std::exception& e) {
        // The control missing, or a printer setting it refused.
        platform::log::write("report", job.document + " was not started");
        tell(Report_Failure_Text(e, "report"), button);
        return false;
    }
    try {
        // A failure here leaves the written document in place but still returns false.
        Print_Preview(job.document, -1, job.title, job.printer);
    } catch (const std::exception& e) {
        // The document stays in the report folder; the preview could not show it.
        platform::log::write("report", job.document + " cannot be previewed");
        tell(Report_Failure_Text(e, "report"), button);
        return false;
    }
    return true;
}

}  // namespace orvane
