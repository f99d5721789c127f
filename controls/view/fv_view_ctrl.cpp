/*
 * The viewer control's own workings: construction, the IFvView properties, event firing and a
 * download's end. Construction counts the object in the module, makes the empty document object
 * with the work path, then the printer collection and its current printer. Most property setters
 * check the value, store it in `props_`, mark the control modified and refresh open views: a full
 * update when layout depends on it, a repaint for colours and frames. Events go to a copy of the
 * sink list. `PollDownload` opens a finished download as the document, and `OnDownloadFinished`
 * turns its outcome into the DownLoaded event.
 */
#include "controls/view/fv_view_ctrl.h"

#include <QWidget>
#include <algorithm>
#include <atomic>

#include "controls/printers/fv_printers_dispatch.h"
#include "controls/printers/printers_client.h"
#include "controls/view/document_downloader.h"
#include "controls/view/fol_view_enums.h"
#include "controls/view/fv_view_module.h"
#include "controls/view/view_doc.h"
#include "controls/view/view_error.h"
#include "controls/view/view_frame.h"
#include "controls/view/view_ids.h"
#include "controls/view/view_strings.h"
#include "controls/view/view_view.h"
#include "controls/view/x_document.h"
#include "engine/base/units.h"
#include "platform/automation/ole_color.h"
#include "platform/log/log.h"

namespace fv {
namespace {

namespace pa = platform::automation;

// Counts the live `CViewModuleLock` objects; each control holds one as a member, and
// `LiveViewObjects` reads the count.
std::atomic<int> live_objects{0};

}  // namespace

CViewModuleLock::CViewModuleLock() { ++live_objects; }
CViewModuleLock::~CViewModuleLock() { --live_objects; }

int LiveViewObjects() { return live_objects; }

// Only the hit is cleared. The search text, case, whole-text and scope settings stay, so a later
// step repeats the same search from the start.
void CFindState::ClearHit() {
    HitPage = 0;
    HitDocumentPath.clear();
    HitLayerName.clear();
    HitObjectName.clear();
    HitPosition = -1;
    HitObject = nullptr;
    HitRow = -1;
    HitColumn = -1;
    HitObjectIndex = -1;
    HitLength = 0;
}

// `NewDocument` reads `props_.WorkPath` as initialised. `CreatePrinters` comes last and may fire
// Error, though at construction no sink is advised yet, so only the log line records it.
CFvViewCtrl::CFvViewCtrl() {
    StartViewModule();
    NewDocument();
    CreatePrinters();
}

// The document is released first so its hit is cleared and it is detached. `delete` on the
// `QPointer` is a no-op when the window is already gone, since the pointer is then null.
CFvViewCtrl::~CFvViewCtrl() {
    ReleaseDocument();
    // The viewer window goes with the control (unless its host took it
    // down already).
    delete window_.data();
    view_doc_.reset();
    current_printer_.reset();
    printers_.reset();
}

void CFvViewCtrl::CreatePrinters() {
    printers_ = std::make_unique<fvcore::CPrintersClient>();
    // `Create` answers 1 on success; any other answer leaves the client unused, and
    // `PrintersClient` then returns null.
    printers_ready_ = printers_->Create() == 1;
    if (!printers_ready_) {
        // The control still shows documents; printing answers "no printer".
        platform::log::write("FvView", LoadViewString(kStrNoPrinterModule));
        // The stock Error event: number, description, result code, source,
        // help file, help context, cancel display.
        FireEvent(kEventError, {pa::Variant(std::int16_t{1102}), pa::Variant(LoadViewString(kStrNoPrinterModule)),
                                pa::Variant(static_cast<std::int32_t>(kViewErrNoPrinterModule)), pa::Variant("FvView"),
                                pa::Variant(""), pa::Variant(std::int32_t{-1}), pa::Variant(false)});
        return;
    }
    // The current printer is set only when initialisation did not fail, a default printer exists
    // and the collection is an `FvPrintersObject`; otherwise it stays null. The settings are
    // passed in either case.
    if (printers_->InitPrinters(this, this) != fvcore::CPrintersClient::kFailed) {
        if (fvcore::CXPrinter* printer = printers_->GetDefaultPrinter()) {
            if (auto* collection = dynamic_cast<fvcore::FvPrintersObject*>(printers_->Collection()))
                current_printer_ = collection->Wrap(*printer);
        }
    }
    PassSettingsToPrinters();
}

void CFvViewCtrl::PassSettingsToPrinters() {
    if (!printers_ready_) return;
    printers_->SetPrinterUnit(props_.Unit);
    // Only bit 2 of Flags counts: Flags 3 gives 3 & 2 = 2, so the check is on; Flags 1 gives 0, so
    // it is off.
    printers_->SetSupportCheck(props_.Flags & folViewFlagsPrinterCheck ? 1 : 0);
}

void CFvViewCtrl::NewDocument() {
    document_ = pa::make_ref<CXDocument>(this);
    document_->SetWorkDirectory(props_.WorkPath);
}

// The find hit belongs to the document going; a download of it stops.
void CFvViewCtrl::ReleaseDocument() {
    // The hit is cleared before the document object goes, because the hit names that document's
    // pages and objects.
    find_.ClearHit();
    if (document_) document_->Detach();
    document_.reset();
}

fvcore::CXPrinter* CFvViewCtrl::CurrentPrinter() const {
    return current_printer_ ? &current_printer_->Printer() : nullptr;
}

CFvViewFrame* CFvViewCtrl::Frame() const { return view_doc_ ? view_doc_->Frame() : nullptr; }

CFvViewView* CFvViewCtrl::ActiveView() const {
    CFvViewFrame* frame = Frame();
    return frame ? frame->View() : nullptr;
}

void CFvViewCtrl::UpdateAllViews(int hint) {
    CFvViewFrame* frame = Frame();
    if (frame == nullptr) return;
    // A full update goes to every view through the view document; any other hint reaches only the
    // frame's own view.
    if (hint == kHintFull)
        view_doc_->NotifyViewsChanged();
    else if (CFvViewView* view = frame->View())
        view->OnUpdate(hint);
}

void CFvViewCtrl::UpdateOpenViews(int hint) {
    // Relies on `document_` being set, which holds from construction until the destructor.
    if (document_->IsOpen()) UpdateAllViews(hint);
}

// ---- Properties

std::int32_t CFvViewCtrl::GetUnit() { return FolUnitOfUnitId(props_.Unit); }

void CFvViewCtrl::SetUnit(std::int32_t value) {
    // The automation unit is stored as the internal unit id; `GetUnit` converts it back.
    const int unit = UnitIdOfFolUnit(value);
    if (unit == kUnitInvalid) RaiseViewError(kViewErrInvalidValue, kStrInvalidUnit);
    props_.Unit = unit;
    if (printers_ready_) printers_->SetPrinterUnit(unit);
    SetModified();
}

void CFvViewCtrl::SetPrintMode(std::int32_t value) {
    if (value < folPrintDocumentSetting || value > folPrintAllReflectSetting)
        RaiseViewError(kViewErrInvalidValue, kStrInvalidPrintMode);
    props_.PrintMode = value;
    SetModified();
    UpdateOpenViews(kHintFull);
}

void CFvViewCtrl::SetViewScaleMode(std::int32_t value) {
    if (value < folViewScaleWidth || value > folViewScaleValue)
        RaiseViewError(kViewErrInvalidValue, kStrInvalidScaleMode);
    props_.ViewScaleMode = value;
    SetModified();
    UpdateOpenViews(kHintFull);
}

void CFvViewCtrl::SetViewScale(std::int32_t value) {
    // Bounds are inclusive: 10 and 800 are accepted, 9 and 801 raise the invalid-value error.
    if (value < 10 || value > 800) RaiseViewError(kViewErrInvalidValue, kStrInvalidScale);
    props_.ViewScale = value;
    SetModified();
    UpdateOpenViews(kHintFull);
}

void CFvViewCtrl::SetShowFormFrame(bool show) {
    props_.ShowFormFrame = show ? 1 : 0;
    SetModified();
    UpdateOpenViews(kHintRepaint);
}

void CFvViewCtrl::SetFormFrameColor(std::int32_t color) {
    // The stored colour is the translated one, so `GetFormFrameColor` returns that, not the value
    // given.
    props_.FormFrameColor = pa::translate_color(static_cast<pa::OleColor>(color));
    SetModified();
    UpdateOpenViews(kHintRepaint);
}

void CFvViewCtrl::SetShowHardwareOffset(bool show) {
    props_.ShowHardwareOffset = show ? 1 : 0;
    SetModified();
    UpdateOpenViews(kHintRepaint);
}

void CFvViewCtrl::SetHardwareOffsetColor(std::int32_t color) {
    props_.HardwareOffsetColor = pa::translate_color(static_cast<pa::OleColor>(color));
    SetModified();
    UpdateOpenViews(kHintRepaint);
}

void CFvViewCtrl::SetDocumentPath(const std::string& path) {
    props_.DocumentPath = path;
    SetModified();
}

void CFvViewCtrl::SetWorkPath(const std::string& path) {
    props_.WorkPath = path;
    // The open document object gets the new work path too, not only documents made later.
    document_->SetWorkDirectory(path);
    SetModified();
}

void CFvViewCtrl::SetShowToolBars(std::int32_t bars) {
    props_.ShowToolBars = bars;
    SetModified();
    if (CFvViewFrame* frame = Frame()) frame->ApplyToolBarVisibility(false);
}

void CFvViewCtrl::SetShowStatusBar(bool show) {
    props_.ShowStatusBar = show ? 1 : 0;
    SetModified();
    if (CFvViewFrame* frame = Frame()) frame->ApplyStatusBarVisibility();
}

CFvViewCtrl::Ref<pa::Dispatch> CFvViewCtrl::GetDocument() {
    // Without an open document the property is null, even though the document object exists.
    if (!document_->IsOpen()) return nullptr;
    return Ref<pa::Dispatch>(document_);
}

void CFvViewCtrl::SetAutoAddForm(bool add) {
    props_.AutoAddForm = add ? 1 : 0;
    if (printers_ready_) printers_->SetHostOption(props_.AutoAddForm);
    SetModified();
}

void CFvViewCtrl::SetFlags(std::int32_t flags) {
    props_.Flags = flags;
    if (printers_ready_) printers_->SetSupportCheck(flags & folViewFlagsPrinterCheck ? 1 : 0);
    SetModified();
}

CFvViewCtrl::Ref<pa::Dispatch> CFvViewCtrl::GetPrinter() { return Ref<pa::Dispatch>(current_printer_); }

// The object must be a printer (IFvPrinter) whose name the collection
// knows; it then becomes the current printer itself.
void CFvViewCtrl::SetPrinter(Ref<pa::Dispatch> printer) {
    // The object must be a printer object, and the collection must exist.
    auto* object = dynamic_cast<fvcore::FvPrinterObject*>(printer.get());
    if (object == nullptr || !printers_ready_) RaiseViewError(kViewErrInvalidValue, kStrInvalidObject);
    const std::string name = object->GetPrinterName();
    fvcore::CXPrinter* found = nullptr;
    // An empty name, or one `FindPrinter` does not answer 0 for, is refused. The object passed in,
    // not a new wrapper, becomes the current printer.
    if (name.empty() || printers_->FindPrinter(&found, name) != 0)
        RaiseViewError(kViewErrInvalidValue, kStrInvalidObject);
    current_printer_ = Ref<fvcore::FvPrinterObject>(object);
    SetModified();
    UpdateOpenViews(kHintFull);
}

CFvViewCtrl::Ref<pa::Dispatch> CFvViewCtrl::GetFvPrinters() {
    return printers_ready_ ? Ref<pa::Dispatch>(printers_->Collection()) : nullptr;
}

void CFvViewCtrl::SetPage(std::int32_t page) {
    const std::int32_t result = GoToPage(page);
    // Not-open has its own error; any other nonzero answer of `GoToPage` is reported as no such
    // page.
    if (result == folViewErrNotOpenDocument) RaiseViewError(kViewErrNotOpen, kStrNotOpen);
    if (result != folViewNoError) RaiseViewError(kViewErrInvalidValue, kStrNoSuchPage);
}

void CFvViewCtrl::SetEnabled(bool enabled) {
    props_.Enabled = enabled ? 1 : 0;
    // Before `create_window` there is no window; the stored value is applied when it is made.
    if (window_) window_->setEnabled(enabled);
    SetModified();
}

// ---- Events

void CFvViewCtrl::Advise(Ref<pa::Dispatch> sink) {
    // Null sinks are ignored; a sink advised twice is called twice per event.
    if (sink) sinks_.push_back(std::move(sink));
}

void CFvViewCtrl::Unadvise(pa::Dispatch* sink) {
    // Removes every entry of that sink.
    std::erase_if(sinks_, [&](const Ref<pa::Dispatch>& s) { return s.get() == sink; });
}

void CFvViewCtrl::FireEvent(std::int32_t id, std::vector<pa::Variant> args) {
    // A sink may unadvise itself while the event runs.
    const auto sinks = sinks_;
    for (const auto& sink : sinks) {
        pa::ExceptionInfo info;
        pa::Variant result;
        const pa::HRESULT hr = sink->invoke_hr(id, pa::DISPATCH_METHOD, args, &result, &info);
        // A sink that lacks the event answers `DISP_E_MEMBERNOTFOUND`; that is not logged.
        if (pa::failed(hr) && hr != pa::DISP_E_MEMBERNOTFOUND)
            platform::log::write("FvView", "event " + std::to_string(id) + " handler failed: " + info.description);
    }
}

// Every sink is called even after one cancelled; any sink answering true cancels.
bool CFvViewCtrl::FireCancellableEvent(std::int32_t id, std::vector<pa::Variant> args) {
    bool cancelled = false;
    const auto sinks = sinks_;
    for (const auto& sink : sinks) {
        pa::ExceptionInfo info;
        pa::Variant result;
        const pa::HRESULT hr = sink->invoke_hr(id, pa::DISPATCH_METHOD, args, &result, &info);
        if (pa::failed(hr)) {
            if (hr != pa::DISP_E_MEMBERNOTFOUND)
                platform::log::write("FvView", "event " + std::to_string(id) + " handler failed: " + info.description);
            continue;
        }
        try {
            if (!result.is_empty() && result.to_bool()) cancelled = true;
        } catch (const std::exception&) {
            // An answer that is no truth value cancels nothing.
        }
    }
    return cancelled;
}

void CFvViewCtrl::ChangeReadyState(std::int32_t state) {
    // Stored before firing, so a handler that asks for the state sees the new one.
    ready_state_ = state;
    FireEvent(kEventReadyStateChange, {pa::Variant(state)});
}

// The download gate is shared by every viewer control of the process.
void CFvViewCtrl::FreezeEvents(bool freeze) {
    events_frozen_ = freeze;
    // Closing the gate holds back every control's finished downloads in `PollDownload` until it
    // opens again.
    if (freeze)
        CDownloadGate::Instance().Close();
    else
        CDownloadGate::Instance().Open();
}

void CFvViewCtrl::SetUserMode(bool user_mode) { user_mode_ = user_mode; }

// ---- A download's end

void CFvViewCtrl::PollDownload() {
    CDocumentDownloader& downloader = document_->Downloader();
    // Progress reaches the status bar even while the gate is closed.
    if (downloader.TakeProgress()) document_->NotifyFrame();
    if (!CDownloadGate::Instance().IsOpen()) return;
    int exit_code = 0;
    // `TakeFinished` hands a finished download over once, so each end is handled once.
    if (!downloader.TakeFinished(exit_code)) return;
    // The state is error unless opening succeeds: a failed download keeps it, and the frame gets
    // its exit code with an open result of 0.
    document_->SetState(CXDocument::kError);
    int open_result = 0;
    if (exit_code == 0) {
        try {
            open_result = document_->OpenFile(downloader.WorkFile());
        } catch (const std::exception& e) {
            platform::log::write("FvView", std::string("downloaded document not opened: ") + e.what());
            open_result = folViewErrOpenDocument;
        }
        if (open_result == folViewNoError) document_->SetState(CXDocument::kOpen);
        // The page is set to 1 and the views redrawn even when opening failed.
        current_page_ = 1;
        UpdateAllViews(kHintFull);
    }
    if (CFvViewFrame* frame = Frame()) frame->SetDownloadResult(exit_code, open_result);
}

void CFvViewCtrl::OnDownloadFinished(int worker_status, int open_result) {
    // Outside user mode the host gets no event and the file name is left as it was.
    if (!user_mode_) return;
    props_.DocumentFileName.clear();
    std::int32_t status = folDownLoadReadError;
    // Download and open both 0 give NoError with the file name, download 0 with an open failure
    // gives InvalidFile, -1 or -2 give InvalidURL, and any other code (say -3) gives ReadError.
    if (worker_status == 0 && open_result == 0) {
        status = folDownLoadNoError;
        props_.DocumentFileName = document_->FileName();
    } else if (worker_status == 0) {
        status = folDownLoadInvalidFile;
    } else if (worker_status == -1 || worker_status == -2) {
        status = folDownLoadInvalidURL;
    }
    // Complete is announced once, before DownLoaded.
    if (ready_state_ != kReadyStateComplete) ChangeReadyState(kReadyStateComplete);
    FireEvent(kEventDownLoaded, {pa::Variant(status)});
    UpdateAllViews(kHintFull);
    document_->NotifyFrame();
}

}  // namespace fv
