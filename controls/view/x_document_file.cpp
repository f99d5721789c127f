// The document object's file: opening a document (unlocked first when it
// is in the password container) with its per-page print flags and offsets,
// and what the document's header says.
#include <QApplication>
#include <QWidget>
#include <exception>
#include <stdexcept>

#include "controls/common/password_dialog_prompt.h"
#include "controls/view/document_downloader.h"
#include "controls/view/fol_view_enums.h"
#include "controls/view/fv_view_ctrl.h"
#include "controls/view/view_strings.h"
#include "controls/view/x_document.h"
#include "engine/docprint/document_printer.h"
#include "engine/docprint/document_unlocker.h"
#include "engine/document/page/document_page.h"
#include "engine/model/core/file_paths.h"
#include "engine/model/form/fv_form_info.h"
#include "platform/forms/message_box.h"
#include "platform/log/log.h"

namespace fv {
namespace {

void ShowOpenMessage(std::uint32_t id) { platform::forms::message_box(LoadViewString(id)); }

}  // namespace

CXDocument::CXDocument(CFvViewCtrl* control)
    : control_(control), downloader_(std::make_unique<CDocumentDownloader>(*this)) {}

// A download stops first; the document (and the work copy it was read
// from) goes before the list that deletes the work files.
CXDocument::~CXDocument() {
    downloader_->StopThreads();
    printer_.reset();
    unlocker_.reset();
    downloader_.reset();
}

void CXDocument::Detach() {
    control_ = nullptr;
    downloader_->StopThreads();
}

std::string CXDocument::GetDocumentName() {
    OpenControl();
    return printer_->GetDocument().Header().Title;
}

std::int32_t CXDocument::Open(const std::string& name) {
    if (control_ == nullptr || !control_->UserMode()) return folViewNoError;
    file_name_.clear();
    // A name to download: the document opens when it has arrived.
    if (CDocumentDownloader::ResolveLocation(file_name_, control_->GetDocumentPath(), name)) {
        state_ = kError;
        const int started = downloader_->Start(file_name_);
        if (started == 0) {
            state_ = kDownloading;
            return folViewNoError;
        }
        control_->StoreDocumentFileName({});
        return started;
    }
    // A new request replaces a download still running.
    downloader_->StopThreads();
    const std::int32_t result = OpenFile(name);
    if (result == folViewNoError) {
        state_ = kOpen;
        control_->StoreDocumentFileName(opened_path_);
        return folViewNoError;
    }
    control_->StoreDocumentFileName({});
    // A cancelled password prompt and three wrong passwords leave no
    // document and no error.
    if (result == 1 || result == 2) {
        state_ = kClosed;
        return folViewNoError;
    }
    state_ = kError;
    return result;
}

std::int32_t CXDocument::OpenFile(const std::string& name) {
    std::string path;
    const int status = ResolveFilePath(path, control_->GetDocumentPath(), name, false);
    if (status == kPathNotFound) return folViewErrOpenDocument;
    if (status != kPathOk) return folViewErrReadDocument;
    const std::string resolved = path;

    printer_ = std::make_unique<CDocumentPrinter>();
    printer_->SetTempFileList(&temp_files_);
    printer_->GetDocument().SetWorkDirectory(work_directory_);

    // The user is asked for the password of a locked document.
    unlocker_ = std::make_unique<CDocumentUnlocker>(temp_files_);
    QWidget* window = control_->WindowWidget();
    CPasswordDialogPrompt prompt(window ? window->window() : QApplication::activeWindow());
    int print_permitted = 1;
    switch (unlocker_->DoUnlock("", &prompt, path, print_permitted)) {
    case CDocumentUnlocker::kReady: break;
    case CDocumentUnlocker::kCannotOpen: ShowOpenMessage(kStrFileOpenFailed); return folViewErrOpenDocument;
    case CDocumentUnlocker::kWrongPassword: ShowOpenMessage(kStrWrongPassword); return 2;
    case CDocumentUnlocker::kNoWorkCopy: ShowOpenMessage(kStrFileReadFailed); return folViewErrOpenDocument;
    default: return 1;
    }
    control_->SetPrintPermitted(print_permitted != 0);

    std::int32_t result = folViewErrOpenDocument;
    try {
        printer_->Open(path);
        page_count_ = printer_->GetPageCount();
        if (page_count_ <= 0) throw std::runtime_error("the document has no pages");
        result = folViewErrMemory;
        const auto pages = static_cast<std::size_t>(page_count_);
        print_flags_.assign(pages, 1);
        offsets_x_.assign(pages, 0);
        offsets_y_.assign(pages, 0);
        // A document read from the interchange stream keeps its pages at
        // their places; a native one takes each page form's offsets.
        if (!printer_->GetDocument().IsInterchange()) {
            for (std::int32_t page = 1; page <= page_count_; ++page) {
                const FvFedObject* form = printer_->GetPage(page).PageForm.get();
                if (form == nullptr || !form->FormInfo) continue;
                offsets_x_[static_cast<std::size_t>(page - 1)] = form->FormInfo->OffsetX;
                offsets_y_[static_cast<std::size_t>(page - 1)] = form->FormInfo->OffsetY;
            }
        }
        opened_path_ = resolved;
        return folViewNoError;
    } catch (const std::exception& e) {
        platform::log::write("FvView", "document " + resolved + " not opened: " + e.what());
        ClearPages();
        printer_.reset();
        return result;
    }
}

}  // namespace fv
