// Option jobs: pages sent to an output plug-in. StartOption selects the
// plug-in of an option id and starts its job on an output file,
// OptionValue passes the plug-in's own settings, each PrintOut hands it
// one page record, and EndOption or AbortOption ends the job.

#include "controls/draw/fv_draw_ctrl.h"
#include "controls/printers/cx_printer.h"
#include "controls/printers/printer_papers.h"
#include "engine/base/units.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_form_info.h"
#include "platform/log/log.h"

namespace fv {

namespace pa = platform::automation;

std::int32_t CFvDrawCtrl::StartOption(std::int32_t option_id, const std::string& file_name) {
    if (option_job_open_) return folErrAlreadyOpenOption;
    if (document_open_) return folErrAlreadyOpenDocument;
    if (printer_job_open_) return folErrAlreadyOpenPrinter;
    if (!plugin_host_.Select(option_id)) return folErrOptionNotRegistered;
    ReleaseExtChar();  // no job of this system uses external characters
    page_ = 1;
    output_ = folOutputOption;
    std::string output_file;
    const std::int32_t result = plugin_host_.StartJob(file_name, document_path_, work_path_, flags_, output_file);
    if (!output_file.empty()) document_file_name_ = output_file;
    // The option job stands even when the plug-in did not start its job:
    // its pages answer that the plug-in has none, until EndOption.
    option_job_open_ = true;
    option_id_ = option_id;
    return result;
}

std::int32_t CFvDrawCtrl::EndOption() {
    output_ = folOutputNone;
    const std::int32_t result = plugin_host_.EndJob();
    option_job_open_ = false;
    option_id_ = 0;
    ReleaseExtChar();
    return result;
}

std::int32_t CFvDrawCtrl::AbortOption() {
    output_ = folOutputNone;
    const std::int32_t result = plugin_host_.AbortJob();
    option_job_open_ = false;
    option_id_ = 0;
    ReleaseExtChar();
    return result;
}

pa::Variant CFvDrawCtrl::GetOptionValue(std::int32_t index) {
    pa::Variant value;
    plugin_host_.GetOptionValue(index, value);
    return value;
}

void CFvDrawCtrl::SetOptionValue(std::int32_t index, const pa::Variant& value) {
    plugin_host_.SetOptionValue(index, value);
}

std::int32_t CFvDrawCtrl::WritePluginPage(CXForm& form, bool new_page) {
    if (!option_job_open_) return folErrNotOpenOption;
    if (!plugin_host_.HasModule()) return folErrOptionNotRegistered;
    form.AddPageObjectLists();
    CDocumentPage& page = form.Page();

    // The paper: the current printer's, by its size or its paper code;
    // the form's when the printer tells neither (or there is no printer).
    const FvFormInfo& info = *form.Root()->FormInfo;
    PluginPageInfo record;
    record.form = &form;
    record.flags = flags_;
    record.orientation = info.Orientation;
    record.paper_length = info.PaperLength;
    record.paper_width = info.PaperWidth;
    const auto tenths_of_mm = [](int v) { return UnitToFormUnits(v, kUnitMm10, false); };
    if (printers_ready_ && current_printer_) {
        const std::string printer = CurrentPrinterName();
        printers_.LoadPrinterInfo(printer);
        printers_.CopyPrinterChanges(printer, page.PrinterValues);
        int width = 0, length = 0;
        if (const CPageSettings* settings = printers_.GetPrinterSettings(printer)) {
            if (settings->PaperLength >= 1 && settings->PaperWidth >= 1) {
                record.orientation = static_cast<std::int32_t>(settings->Orientation);
                record.paper_length = tenths_of_mm(settings->PaperLength);
                record.paper_width = tenths_of_mm(settings->PaperWidth);
            } else if (fvcore::CPrinterPapers papers(settings->PrinterName, current_printer_->Port());
                       papers.FindPaper(settings->PaperSize, &width, &length, nullptr)) {
                record.orientation = static_cast<std::int32_t>(settings->Orientation);
                record.paper_length = tenths_of_mm(length);
                record.paper_width = tenths_of_mm(width);
            }
        }
        record.print_scale = CurrentPrintScale();
    }

    // The page goes out only with every OLE object's picture.
    std::vector<std::string> metafiles;
    std::int32_t result = RenderOleObjects(form, metafiles);
    if (result == folNoError) {
        record.fonts = &document_fonts_;
        result = plugin_host_.PageOut(record, new_page);
        if (result == folNoError) ++page_;
    }
    page.PrinterValues.RemoveAll();
    form.DeletePageObjects();
    for (const std::string& file : metafiles) temp_files_.RemoveTempFile(file);
    return result;
}

std::int32_t CFvDrawCtrl::OverlappedPluginPage(CXForm& form, bool) {
    return option_id_ == 1 ? WritePluginPage(form, false) : folErrNotSupported;
}

}  // namespace fv
