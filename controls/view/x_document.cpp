/*
 * Implements the automation side of the open document: the open and page checks, the per-page
 * print flags and offsets, the state text for the status bar and the dispatch table. Each
 * IFvDocument accessor first passes OpenControl, and it indexes a page only after CheckPage has
 * accepted it.
 */
#include "controls/view/x_document.h"

#include "controls/view/document_downloader.h"
#include "controls/view/fol_view_enums.h"
#include "controls/view/fv_view_ctrl.h"
#include "controls/view/view_error.h"
#include "controls/view/view_frame.h"
#include "controls/view/view_ids.h"
#include "controls/view/view_strings.h"
#include "engine/base/app_exception.h"
#include "engine/base/units.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/dispatch_binding.h"

namespace fv {
namespace pa = platform::automation;

// Leaves the document with no pages, so CheckOpen fails afterwards even while the state still
// counts as open.
void CXDocument::ClearPages() {
    print_flags_.clear();
    offsets_x_.clear();
    offsets_y_.clear();
    page_count_ = 0;
}

CFvViewCtrl& CXDocument::OpenControl() {
    // The null check comes first so that a detached object raises instead of dereferencing the
    // control; both cases raise the same not-open error.
    if (control_ == nullptr) RaiseViewError(kViewErrNotOpen, kStrNotOpen);
    CheckOpen(true);
    return *control_;
}

std::int32_t CXDocument::CheckOpen(bool raise) {
    // Both a state counted as open and at least one page are needed; a call without `raise` just
    // answers -1.
    if (IsOpen() && page_count_ > 0) return 0;
    if (raise) RaiseViewError(kViewErrNotOpen, kStrNotOpen);
    return -1;
}

bool CXDocument::CheckPage(std::int32_t page, bool raise) {
    if (page >= 1 && page <= page_count_) return true;
    if (raise) RaiseViewError(kViewErrInvalidValue, kStrNoSuchPage);
    return false;
}

bool CXDocument::HasPrintPageIn(std::int32_t first, std::int32_t last) const {
    // The range is clamped below at 1, and pages past the flags count as not printing: first -3,
    // last 2 checks pages 1 and 2, and an empty range answers false.
    if (first > last) return false;
    for (std::int32_t page = std::max(first, 1); page <= last; ++page)
        if (IsPrintPage(page)) return true;
    return false;
}

std::int32_t CXDocument::IsPrintPage(std::int32_t page) const {
    // The bound is the flags' own size rather than the page count, so this answers 0 while no
    // flags exist.
    if (page < 1 || page > static_cast<std::int32_t>(print_flags_.size())) return 0;
    return print_flags_[static_cast<std::size_t>(page - 1)];
}

std::string CXDocument::GetStateText() const {
    switch (state_) {
    case kClosed: return LoadViewString(kStrStateClosed);
    case kDownloading:
        // A download that has no downloader object yet shows the preparing text; the open state
        // and any other value give an empty text.
        if (!downloader_) return LoadViewString(kStrStatePreparing);
        return FormatViewString(kStrStateDownloading, downloader_->GetPercent());
    case kError: return LoadViewString(kStrStateError);
    default: return {};
    }
}

void CXDocument::NotifyFrame() {
    if (control_ == nullptr) return;
    if (CFvViewFrame* frame = control_->Frame()) frame->SendNotify(kNotifyStatusRefresh, kMainBarId);
}

void CXDocument::OpenPersisted() {
    // Reopens the name the control keeps, only in user mode while nothing is open, and not after
    // an error.
    if (control_ == nullptr || IsOpen() || !control_->UserMode()) return;
    const std::string name = control_->GetDocumentFileName();
    if (name.empty() || state_ == kError) return;
    // Open answers 0 also when a download starts or a password prompt is cancelled, so the page is
    // set only when the document really is open.
    if (Open(name) == 0 && IsOpen()) control_->SetCurrentPage(1);
}

std::int32_t CXDocument::OffsetXFormUnits(std::int32_t page) const {
    return page >= 1 && page <= static_cast<std::int32_t>(offsets_x_.size()) ? offsets_x_[page - 1] : 0;
}

std::int32_t CXDocument::OffsetYFormUnits(std::int32_t page) const {
    return page >= 1 && page <= static_cast<std::int32_t>(offsets_y_.size()) ? offsets_y_[page - 1] : 0;
}

// ---- IFvDocument

std::int32_t CXDocument::GetAllPages() {
    OpenControl();
    return page_count_;
}

bool CXDocument::GetPrintPage(std::int32_t page) {
    OpenControl();
    CheckPage(page, true);
    return print_flags_[static_cast<std::size_t>(page - 1)] != 0;
}

void CXDocument::SetPrintPage(std::int32_t page, std::int32_t print) {
    OpenControl();
    CheckPage(page, true);
    // Any non-zero value is stored as 1, which keeps IsPrintPage's answers to 0 and 1.
    print_flags_[static_cast<std::size_t>(page - 1)] = print != 0 ? 1 : 0;
}

// A length beyond 32 bits raises the engine's overflow message as the
// automation error "overflow" (6).
template <class Convert>
std::int32_t ConvertOffset(Convert convert) {
    try {
        return convert();
    } catch (const CAppException& e) {
        throw pa::AutomationError(pa::ctl_error(6), e.GetText(), -1);
    }
}

std::int32_t CXDocument::GetOffset(const std::vector<std::int32_t>& offsets, std::int32_t page) {
    CFvViewCtrl& control = OpenControl();
    CheckPage(page, true);
    // Offsets stay in form units and are converted to the control's current unit at each read, so
    // changing the unit changes what is read.
    const std::int32_t form_units = offsets[static_cast<std::size_t>(page - 1)];
    return ConvertOffset([&] { return FormUnitsToUnit(form_units, control.UnitId(), true); });
}

void CXDocument::SetOffset(std::vector<std::int32_t>& offsets, std::int32_t page, std::int32_t offset) {
    CFvViewCtrl& control = OpenControl();
    CheckPage(page, true);
    // The conversion runs before the store, so an overflowing value raises and leaves the old
    // offset in place; only a shift of the page being shown redraws the views.
    offsets[static_cast<std::size_t>(page - 1)] =
        ConvertOffset([&] { return UnitToFormUnits(offset, control.UnitId(), true); });
    if (page == control.GetPage()) control.UpdateAllViews(kHintFull);
}

std::int32_t CXDocument::GetOffsetX(std::int32_t page) { return GetOffset(offsets_x_, page); }
void CXDocument::SetOffsetX(std::int32_t page, std::int32_t offset) { SetOffset(offsets_x_, page, offset); }
std::int32_t CXDocument::GetOffsetY(std::int32_t page) { return GetOffset(offsets_y_, page); }
void CXDocument::SetOffsetY(std::int32_t page, std::int32_t offset) { SetOffset(offsets_y_, page, offset); }

const pa::DispatchTable& CXDocument::dispatch_table() const {
    using T = CXDocument;
    // The table is built once on the first call and shared by every object; DocumentName and
    // AllPages have only getters, so hosts can read them but not set them.
    static const pa::DispatchTable table = pa::TableBuilder<T>()
                                               .property(1, "DocumentName", &T::GetDocumentName)
                                               .property(2, "AllPages", &T::GetAllPages)
                                               .property(3, "PrintPage", &T::GetPrintPage, &T::SetPrintPage)
                                               .property(4, "OffsetX", &T::GetOffsetX, &T::SetOffsetX)
                                               .property(5, "OffsetY", &T::GetOffsetY, &T::SetOffsetY)
                                               .build();
    return table;
}

}  // namespace fv
