// The control's document: opening, closing, the document file name, and
// moving between pages.
#include <exception>

#include "controls/view/fol_view_enums.h"
#include "controls/view/fv_view_ctrl.h"
#include "controls/view/view_error.h"
#include "controls/view/view_ids.h"
#include "controls/view/view_strings.h"
#include "controls/view/view_view.h"
#include "controls/view/x_document.h"
#include "platform/log/log.h"

namespace fv {

// This refuses while a document is open and creates the viewer window lazily. result starts as the
// open error, so a thrown exception also returns folViewErrOpenDocument.
std::int32_t CFvViewCtrl::OpenDocument(const std::string& document_file_name) {
    if (document_->IsOpen()) return folViewErrAlreadyOpenDocument;
    if (ViewDoc() == nullptr && window_) CreateViewerWindow(window_);
    std::int32_t result = folViewErrOpenDocument;
    try {
        result = document_->Open(document_file_name);
    } catch (const std::exception& e) {
        platform::log::write("FvView", "opening " + document_file_name + " failed: " + e.what());
        result = folViewErrOpenDocument;
    }
    // Printing is not permitted whenever no document ended up open, including a cancelled prompt.
    if (document_->State() != CXDocument::kOpen) print_permitted_ = false;
    // A cancelled password prompt answers 0 too, but opens nothing: the
    // page stays as it was.
    if (result == folViewNoError) {
        if (document_->IsOpen()) current_page_ = 1;
        UpdateAllViews(kHintFull);
    }
    return result;
}

// The host may still hold the document object: it keeps what it has, but
// it no longer belongs to the control.
std::int32_t CFvViewCtrl::CloseDocument() {
    // A busy document, one held by a print job or a search, is never released; the call answers
    // kViewBusy instead.
    if (!document_->IsOpen()) return folViewErrNotOpenDocument;
    if (DocumentBusy()) return kViewBusy;
    // The document is released before a new empty one replaces it, and only then is the stored
    // name cleared.
    ReleaseDocument();
    NewDocument();
    props_.DocumentFileName.clear();
    UpdateAllViews(kHintFull);
    return folViewNoError;
}

void CFvViewCtrl::SetDocumentFileName(const std::string& name) {
    // Outside user mode the name is only stored. RaiseViewError throws, so after a failure neither
    // the name nor the modified flag changes.
    if (user_mode_) {
        // A print job or a search still works on the document it would close.
        if (DocumentBusy()) RaiseViewError(kViewErrCannotOpen, kStrCannotOpen);
        CloseDocument();
        const std::int32_t result = OpenDocument(name);
        if (document_->State() != CXDocument::kOpen) print_permitted_ = false;
        if (result != folViewNoError) RaiseViewError(kViewErrCannotOpen, kStrCannotOpen);
    }
    props_.DocumentFileName = name;
    SetModified();
}

void CFvViewCtrl::Refresh() { UpdateAllViews(kHintFull); }

std::int32_t CFvViewCtrl::GoToPage(std::int32_t page) {
    if (document_->CheckOpen(false) != 0) return folViewErrNotOpenDocument;
    // The valid range is 1 to PageCount; for example, with 5 pages, page 0 or 6 returns
    // folViewErrInvalidPage.
    if (page < 1 || page > document_->PageCount()) return folViewErrInvalidPage;
    current_page_ = page;
    // The find hit is forgotten when leaving its page, so no stale highlight is drawn. It is kept
    // when the page does not change.
    if (page != find_.HitPage) {
        find_.HitObject = nullptr;
        find_.HitPage = 0;
        find_.HitObjectName.clear();
        find_.HitLength = 0;
    }
    UpdateAllViews(kHintFull);
    return folViewNoError;
}

bool CFvViewCtrl::CanMovePage(int direction) {
    if (document_->CheckOpen(false) != 0) return false;
    // kNext and kLast need a page after the current one; every other direction needs one before
    // it.
    if (direction == kNext || direction == kLast) return current_page_ < document_->PageCount();
    return current_page_ > 1;
}

// Callers pass a target already in range whenever allowed is true, so GoToPage's own result is not
// checked.
std::int32_t CFvViewCtrl::MovePage(bool allowed, std::int32_t target, std::int32_t refusal) {
    if (document_->CheckOpen(false) != 0) return folViewErrNotOpenDocument;
    if (!allowed) return refusal;
    GoToPage(target);
    return folViewNoError;
}

// On page 1, FirstPage refuses with folViewErrNoPreviousPage, the same as PreviousPage.
std::int32_t CFvViewCtrl::FirstPage() { return MovePage(current_page_ > 1, 1, folViewErrNoPreviousPage); }

std::int32_t CFvViewCtrl::PreviousPage() {
    return MovePage(current_page_ > 1, current_page_ - 1, folViewErrNoPreviousPage);
}

std::int32_t CFvViewCtrl::NextPage() {
    return MovePage(current_page_ < document_->PageCount(), current_page_ + 1, folViewErrNoNextPage);
}

std::int32_t CFvViewCtrl::LastPage() {
    return MovePage(current_page_ < document_->PageCount(), document_->PageCount(), folViewErrNoNextPage);
}

}  // namespace fv
