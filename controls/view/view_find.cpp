// The control's text search: ShowFindDialog, FindNext and FindPrev, one
// search step from the last hit with its progress dialog, and the hit shown
// (its page made current, the view scrolled to it, its text highlighted)
// or the not-found message.
#include <exception>

#include "controls/view/find_dialog.h"
#include "controls/view/find_engine.h"
#include "controls/view/fol_view_enums.h"
#include "controls/view/fv_view_ctrl.h"
#include "controls/view/search_progress_dialog.h"
#include "controls/view/view_frame.h"
#include "controls/view/view_ids.h"
#include "controls/view/view_strings.h"
#include "controls/view/view_view.h"
#include "controls/view/x_document.h"
#include "engine/docprint/document_printer.h"
#include "engine/document/page/document_page.h"
#include "platform/forms/message_box.h"
#include "platform/log/log.h"

namespace fv {

// ShowFindDialog always opens the dialog. FindNext and FindPrev search directly when a search text
// exists and open the dialog otherwise.
std::int32_t CFvViewCtrl::ShowFindDialog() {
    if (document_->CheckOpen(false) != 0) return folViewErrNotOpenDocument;
    ShowFind(true, false);
    return folViewNoError;
}

std::int32_t CFvViewCtrl::FindNext() {
    if (document_->CheckOpen(false) != 0) return folViewErrNotOpenDocument;
    ShowFind(false, false);
    return folViewNoError;
}

std::int32_t CFvViewCtrl::FindPrev() {
    if (document_->CheckOpen(false) != 0) return folViewErrNotOpenDocument;
    ShowFind(false, true);
    return folViewNoError;
}

void CFvViewCtrl::ShowFind(bool force_dialog, bool backwards) {
    if (!find_.SearchText.empty() && !force_dialog) {
        FindFrom(backwards);
        return;
    }
    QWidget* parent = Frame();
    // Without a frame, the dialog is parented to the control's window; exec keeps it modal.
    if (parent == nullptr) parent = window_.data();
    CFindDialog dialog(*this, parent);
    dialog.exec();
}

void CFvViewCtrl::ClearFindHit() {
    // A repaint is needed only when a highlight was on screen, which is when HitLength > 0.
    const bool shown = find_.HitLength > 0;
    find_.ClearHit();
    if (shown) UpdateAllViews(kHintRepaint);
}

void CFvViewCtrl::FindFrom(bool backwards) {
    // Without an open document or a printer, nothing happens and no message is shown.
    if (document_->CheckOpen(false) != 0 || document_->Printer() == nullptr) return;
    // The progress dialog lets the host's handlers run: the document stays.
    DocumentInUse in_use(*this);
    CDocumentPrinter& printer = *document_->Printer();
    FindRequest request;
    request.SearchText = find_.SearchText;
    request.MatchCase = find_.MatchCase != 0;
    request.WholeText = find_.WholeText != 0;
    // A stored object name means a previous hit exists, so the search resumes there. Otherwise it
    // starts at the printer's cached page.
    if (!find_.HitObjectName.empty()) {
        request.Page = find_.HitPage;
        request.LayerName = find_.HitLayerName;
        request.ObjectName = find_.HitObjectName;
        request.ObjectIndex = find_.HitObjectIndex;
        request.Object = find_.HitObject;
        request.Position = find_.HitPosition;
        request.Row = find_.HitRow;
        request.Column = find_.HitColumn;
    } else {
        request.Page = printer.GetCachedPageNumber();
    }
    // The last hit's highlight goes; a new hit brings its own.
    find_.HitLength = 0;

    bool hit = false;
    {
        CSearchProgressDialog progress(window_.data());
        progress.Start(printer.GetDocument().Header().Title, document_->PageCount());
        try {
            // An exception is logged and leaves hit false, so the user sees the not-found message.
            hit = backwards ? FindBackward(printer, request, progress) : FindForward(printer, request, progress);
        } catch (const std::exception& e) {
            platform::log::write("FvView", std::string("search stopped: ") + e.what());
        }
        // Only a hit records its document path.
        if (hit) find_.HitDocumentPath = request.DocumentPath;
    }
    // The search position is stored back even without a hit, so the next step resumes from where
    // this one stopped.
    find_.HitPage = request.Page;
    find_.HitLayerName = request.LayerName;
    find_.HitObjectName = request.ObjectName;
    find_.HitObjectIndex = request.ObjectIndex;
    find_.HitObject = request.Object;
    find_.HitPosition = request.Position;
    find_.HitRow = request.Row;
    find_.HitColumn = request.Column;
    if (hit) {
        find_.HitLength = request.Length;
        // Without an active view, the hit is still stored but the page and scroll stay as they
        // were.
        if (CFvViewView* view = ActiveView()) {
            current_page_ = request.Page;
            UpdateAllViews(kHintFull);
            view->ScrollToHit(request.HitRect);
        }
    } else {
        platform::forms::message_box(LoadViewString(kStrNotFound));
    }
    // This update also runs after not-found, which repaints the view with the old highlight gone
    // since HitLength was set to 0.
    UpdateAllViews(kHintFull);
}

// ---- The page view's part: the hit drawn inverted

void CFvViewView::PassFindHighlight(std::int32_t page, bool printing) {
    // The printer's highlight is cleared first on every call, so a highlight never carries over to
    // another page or to printing.
    CDocumentPrinter& printer = *control_->Document().Printer();
    const CFindState& find = control_->FindState();
    printer.SetHighlight(nullptr, 0, 0);
    // There is no highlight while printing, with no hit, or on a page other than the hit's.
    if (printing || find.HitLength <= 0 || find.HitPage != page) return;
    const FvObject* target = LocateHit(printer.GetPage(page), find.HitLayerName, find.HitObjectIndex,
                                       find.HitObjectName, find.HitRow, find.HitColumn);
    if (target == nullptr) return;
    const bool null_blank = printer.GetDocument().Header().BlankNulls != 0;
    std::size_t first = 0, count = 0;
    // HighlightRange maps the hit's position and length onto the text as shown, with nulls blanked
    // per the header, and gives the character range to invert.
    HighlightRange(ShownText(*target, null_blank), find.HitPosition, find.HitLength, first, count);
    if (count > 0) printer.SetHighlight(target, first, count);
}

}  // namespace fv
