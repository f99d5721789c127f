// Page output: what IFvForm.PrintOut and OverlappedPrintOut make of a filled
// form for each kind of output — a printer page (ended at once, or left open
// so that further forms are drawn over it), a page of the output document,
// or a drawing on the host's device context. Plug-in pages and the URL data
// step are in draw_output_hooks.cpp.
#include "controls/draw/fv_draw_ctrl.h"
#include "controls/draw/work_metafile.h"
#include "engine/docprint/work_dc.h"
#include "engine/model/objects/fv_ole.h"
#include "engine/model/properties/property_map.h"
#include "platform/log/log.h"

namespace fv {

std::int32_t CFvDrawCtrl::PrintOutPage(CXForm& form) {
    // The URL data of this page live only as long as the call.
    CTempFileList call_files(&work_path_);
    DownloadPageUrlData(form, call_files);
    std::int32_t result = folErrOutputNone;
    switch (output_) {
    case folOutputPrinter: result = PrintPrinterPage(form, true); break;
    case folOutputDocument: result = WriteDocumentPage(form); break;
    case folOutputDC: result = DrawFormOnDC(form); break;
    case folOutputOption: result = WritePluginPage(form, true); break;
    default: break;
    }
    call_files.DeleteAll();
    return result;
}

std::int32_t CFvDrawCtrl::OverlappedPrintOutPage(CXForm& form, bool page_break) {
    if (NoPrinter()) return folErrNoPrinter;
    switch (output_) {
    case folOutputPrinter: return PrintPrinterPage(form, page_break);
    case folOutputDocument: return folErrNotSupported;
    case folOutputDC: return DrawFormOnDC(form);
    case folOutputOption: return OverlappedPluginPage(form, page_break);
    default: return folErrOutputNone;
    }
}

std::int32_t CFvDrawCtrl::PrintPrinterPage(CXForm& form, bool page_break) {
    // After AbortPrinter the output is still "printer", but no page can start.
    if (!job_) return folErrStartPage;
    printers_.ApplyPageSettings(CurrentPrinterName(), *job_, nullptr);
    if (!printer_page_started_) {
        if (!job_->DC().StartPage()) return folErrStartPage;
        printer_page_started_ = true;
    }
    // An object that failed on a printer page is in the log; the page goes on.
    DrawFormOnDC(form);
    if (!page_break) return folNoError;
    if (!job_->DC().EndPage()) return folErrEndPage;
    printer_page_started_ = false;
    ++page_;
    return folNoError;
}

std::int32_t CFvDrawCtrl::WriteDocumentPage(CXForm& form) {
    // A stored document opened for reading takes no pages.
    if (!document_open_ || !document_written_) return folErrNotOpenDocument;
    CDocumentPage& page = form.Page();
    // Each form goes into the document once, before its first page; its
    // pages then store only what the host changed.
    if (!form.document_flag) {
        try {
            form.document_form_id = document_->WriteForm(*form.InitialRoot(), false, &document_fonts_);
        } catch (const std::exception& e) {
            platform::log::write("FvDraw", std::string("writing a form failed: ") + e.what());
            return folErrWriteDocument;
        }
        form.document_flag = true;
    }
    page.FormId = form.document_form_id;
    // An OLE object without its picture still leaves the rest of the page.
    std::vector<std::string> metafiles;
    std::int32_t result = RenderOleObjects(form, metafiles);
    try {
        form.AddPageObjectLists();
        // The page carries the printer settings the host changed since the
        // last page, so printing it again uses them.
        if (printers_ready_ && current_printer_) printers_.CopyPrinterChanges(CurrentPrinterName(), page.PrinterValues);
        document_->WritePage(page, false, form.Root(), &document_fonts_);
        page.PrinterValues.RemoveAll();
        ++page_;
        form.DeletePageObjects();
    } catch (const std::exception& e) {
        platform::log::write("FvDraw", std::string("writing a page failed: ") + e.what());
        page.PrinterValues.RemoveAll();
        page.ReleaseObjectLists();
        result = folErrWriteDocument;
    }
    for (const std::string& file : metafiles) temp_files_.RemoveTempFile(file);
    return result;
}

std::int32_t CFvDrawCtrl::RenderOleObjects(CXForm& form, std::vector<std::string>& files) {
    std::int32_t result = folNoError;
    CWorkDC reference;
    for (const auto& layer : form.Root()->Layers) {
        for (const auto& object : layer->Objects) {
            if (object->GetObjectType() != kObjectTypeOle) continue;
            auto& ole = static_cast<FvOle&>(*object);
            // The metafiles are measured as the printer the page is meant for.
            if (reference.GetDC() == nullptr &&
                (!current_printer_ || reference.CreatePrinterDC("WINSPOOL", CurrentPrinterName()) != 1))
                return folErrCreateDc;
            std::string file;
            Rect rect = ole.GetRect(false);
            rect = Rect{0, 0, rect.Width(), rect.Height()};
            CWorkMetafile metafile;
            bool made = temp_files_.CreateTempFile(file) &&
                        metafile.Create(reference.GetDC(), file, rect, kWorkMetafileDescription);
            // A live item would draw itself into the metafile here; none runs
            // on this platform, so the object's page shows an empty picture.
            made = metafile.Close() && made;
            if (!made) {
                platform::log::write("FvDraw", "no work metafile for the OLE object " + ole.Name);
                if (!file.empty()) temp_files_.RemoveTempFile(file);
                result = folErrOleDraw;
                continue;
            }
            files.push_back(file);
            form.ApplyObjectChange(kPropCodeOleSnapshotFile, ole, CPropertyMap(kPropCodeOleSnapshotFile, file));
        }
    }
    return result;
}

}  // namespace fv
