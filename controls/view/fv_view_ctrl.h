#pragma once
// CFvViewCtrl: the viewer control. A host places it on a form to show the
// output documents the drawing control writes, page through them and zoom
// them; the host drives it through IFvView (its dispatch interface) and
// takes its events. The control owns the document object (CXDocument) and,
// once its window exists, the viewer window: the view document, the frame
// with its bars and the page view.

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/view/view_properties.h"
#include "controls/view/x_document.h"
#include "platform/automation/control.h"
#include "platform/automation/dispatch.h"

namespace fvcore {
class CDevModeCache;
class CPrintersClient;
class CXPrinter;
class FvPrinterObject;
}  // namespace fvcore

namespace platform::printing {
class PrintJob;
}

namespace fv {

class CFvViewDoc;
class CFvViewFrame;
class CFvViewView;
class CPageSettings;
class CPrintingDialog;
class FvObject;

// The last find hit and the search it belongs to.
struct CFindState {
    std::string SearchText;
    std::int32_t MatchCase = 0;
    std::int32_t WholeText = 0;
    std::int32_t Scope = 0;
    std::string HitDocumentPath;
    std::int32_t HitPage = 0;
    std::string HitLayerName;
    std::string HitObjectName;
    std::int32_t HitPosition = -1;
    // The object as the search met it. Only the document printer's last
    // page is kept, so this is never followed: the hit is found again on
    // its page by layer, name and place.
    FvObject* HitObject = nullptr;
    std::int32_t HitRow = -1;
    std::int32_t HitColumn = -1;
    // The hit object's place in its layer and the hit's length in bytes;
    // the length is 0 while the hit is not highlighted (a step that found
    // nothing keeps its place but shows no highlight).
    std::int32_t HitObjectIndex = -1;
    std::int32_t HitLength = 0;

    // No hit any more: page 0, names empty, positions -1, no object.
    void ClearHit();
};

class CFvViewCtrl : public platform::automation::Dispatch, public platform::automation::Control {
public:
    template <class T>
    using Ref = platform::automation::Ref<T>;

    // Event dispatch ids.
    static constexpr std::int32_t kEventPrinting = 1;
    static constexpr std::int32_t kEventDownLoaded = 2;
    static constexpr std::int32_t kEventReadyStateChange = -609;
    static constexpr std::int32_t kEventError = -608;
    // Ready states.
    static constexpr std::int32_t kReadyStateLoading = 1;
    static constexpr std::int32_t kReadyStateInteractive = 3;
    static constexpr std::int32_t kReadyStateComplete = 4;

    CFvViewCtrl();
    ~CFvViewCtrl() override;

    const platform::automation::DispatchTable& dispatch_table() const override;
    platform::automation::Control* control() override { return this; }

    // ---- The host's side: the window (made at the first call, named as
    // the host names the control) and the Control interface.
    QWidget* create_window(QWidget& parent, const std::string& name) override;
    void SetUserMode(bool user_mode) override;
    void FreezeEvents(bool freeze) override;
    void SetExtent(int cx, int cy) override;
    void Advise(Ref<platform::automation::Dispatch> sink) override;
    void Unadvise(platform::automation::Dispatch* sink) override;
    void LoadPropertyBag(platform::automation::PropertyBag& bag) override;
    void SavePropertyBag(platform::automation::PropertyBag& bag, bool save_all) override;
    void LoadStream(std::string_view bytes) override;
    std::string SaveStream() override;
    bool IsDirty() const override { return modified_; }

    // ---- IFvView properties
    std::int32_t GetUnit();
    void SetUnit(std::int32_t value);
    std::int32_t GetPrintMode() { return props_.PrintMode; }
    void SetPrintMode(std::int32_t value);
    std::int32_t GetViewScaleMode() { return props_.ViewScaleMode; }
    void SetViewScaleMode(std::int32_t value);
    std::int32_t GetViewScale() { return props_.ViewScale; }
    void SetViewScale(std::int32_t value);
    bool GetShowFormFrame() { return props_.ShowFormFrame != 0; }
    void SetShowFormFrame(bool show);
    std::int32_t GetFormFrameColor() { return static_cast<std::int32_t>(props_.FormFrameColor); }
    void SetFormFrameColor(std::int32_t color);
    bool GetShowHardwareOffset() { return props_.ShowHardwareOffset != 0; }
    void SetShowHardwareOffset(bool show);
    std::int32_t GetHardwareOffsetColor() { return static_cast<std::int32_t>(props_.HardwareOffsetColor); }
    void SetHardwareOffsetColor(std::int32_t color);
    std::string GetDocumentPath() { return props_.DocumentPath; }
    void SetDocumentPath(const std::string& path);
    std::string GetWorkPath() { return props_.WorkPath; }
    void SetWorkPath(const std::string& path);
    std::int32_t GetShowToolBars() { return props_.ShowToolBars; }
    void SetShowToolBars(std::int32_t bars);
    bool GetShowStatusBar() { return props_.ShowStatusBar != 0; }
    void SetShowStatusBar(bool show);
    Ref<platform::automation::Dispatch> GetDocument();
    bool GetAutoAddForm() { return props_.AutoAddForm != 0; }
    void SetAutoAddForm(bool add);
    std::int32_t GetFlags() { return props_.Flags; }
    void SetFlags(std::int32_t flags);
    Ref<platform::automation::Dispatch> GetPrinter();
    void SetPrinter(Ref<platform::automation::Dispatch> printer);
    Ref<platform::automation::Dispatch> GetFvPrinters();
    std::int32_t GetPage() { return current_page_; }
    void SetPage(std::int32_t page);
    std::string GetDocumentFileName() { return props_.DocumentFileName; }
    void SetDocumentFileName(const std::string& name);
    bool GetEnabled() { return props_.Enabled != 0; }
    void SetEnabled(bool enabled);

    // ---- IFvView methods
    std::int32_t FirstPage();
    std::int32_t LastPage();
    std::int32_t NextPage();
    std::int32_t PreviousPage();
    std::int32_t OpenDocument(const std::string& document_file_name);
    std::int32_t CloseDocument();
    void Refresh();
    void AboutBox();
    std::int32_t PrintOut(const std::string& printer_name, const std::string& spool_name, std::int32_t print_flags);
    std::int32_t ShowPrinterSetup(const std::string& printer_name);
    std::int32_t ShowFindDialog();
    std::int32_t FindNext();
    std::int32_t FindPrev();

    // ---- The viewer window's and the document object's side
    // Directions of CanMovePage: 1 first, 2 previous, 3 next, 4 last.
    enum PageDirection { kFirst = 1, kPrevious = 2, kNext = 3, kLast = 4 };
    std::int32_t GoToPage(std::int32_t page);
    bool CanMovePage(int direction);
    void SetCurrentPage(std::int32_t page) { current_page_ = page; }
    CXDocument& Document() { return *document_; }
    const CViewProperties& Properties() const { return props_; }
    int UnitId() const { return props_.Unit; }
    bool UserMode() const { return user_mode_; }
    bool PrintPermitted() const { return print_permitted_; }
    void SetPrintPermitted(bool permitted) { print_permitted_ = permitted; }
    const std::string& WorkPathRef() const { return props_.WorkPath; }
    void StoreDocumentFileName(const std::string& name) { props_.DocumentFileName = name; }
    CFindState& FindState() { return find_; }
    CFvViewFrame* Frame() const;
    // The control's window; null until the host asked for it.
    QWidget* WindowWidget() const { return window_.data(); }
    CFvViewDoc* ViewDoc() const { return view_doc_.get(); }
    CFvViewView* ActiveView() const;
    // The fit modes store their zoom without checks and without marking
    // the control modified; the zoom box chooses the value mode directly.
    void StoreFitScale(std::int32_t scale) { props_.ViewScale = scale; }
    void StoreViewScaleMode(std::int32_t mode) { props_.ViewScaleMode = mode; }
    // Every view of the viewer window updated with the hint, when there is
    // a view document.
    void UpdateAllViews(int hint);
    // The printer collection's client; null when FvCore could not be made.
    fvcore::CPrintersClient* PrintersClient() const { return printers_ready_ ? printers_.get() : nullptr; }
    fvcore::CXPrinter* CurrentPrinter() const;
    fvcore::CDevModeCache& DevModeCache();
    bool PrinterChosen() const { return printer_chosen_; }
    bool Printing() const { return printing_; }
    // The spool name of the window's own print command: the document file
    // name, for a download the part of the URL behind its last "/" or "\",
    // else the file's name and extension.
    std::string GetDocumentTitle();
    // The Printing event (nothing with the progress dialog's flag): false
    // when a handler cancelled the job.
    bool FirePrinting(std::int32_t status, std::int32_t page);
    // The page's printer settings written into the current printer object
    // (PrintMode 0 and 4 only; 4 with the copies, quality and the like).
    void ApplyPageSettingsToPrinter(const CPageSettings& settings);
    // Makes the collection's printer the current printer.
    void SetCurrentPrinter(fvcore::CXPrinter* printer);

    // ---- Find
    // The find dialog when forced or without a search text, else one
    // search step.
    void ShowFind(bool force_dialog, bool backwards);
    // One search step from the last hit (or the page shown).
    void FindFrom(bool backwards);
    // The hit's highlight goes with the hit (a document closed or replaced,
    // a click, a new search text).
    void ClearFindHit();

    // The frame's timer: a download's progress to the status bar, and its
    // end (held while the host has frozen events) opened as the document
    // and handed to the frame's result slot.
    void PollDownload();
    // A download ended (the frame's timer calls it on the window's thread).
    void OnDownloadFinished(int worker_status, int open_result);
    std::int32_t ReadyState() const { return ready_state_; }
    void ChangeReadyState(std::int32_t state);
    // Creates the viewer window inside `parent` (or the control's window):
    // false when there is neither.
    bool CreateViewerWindow(QWidget* parent);

    // A print job or a search works on the open document while it pumps
    // messages; meanwhile the host cannot close or replace the document.
    class DocumentInUse {
    public:
        explicit DocumentInUse(CFvViewCtrl& control) : control_(control) { ++control_.document_users_; }
        ~DocumentInUse() { --control_.document_users_; }
        DocumentInUse(const DocumentInUse&) = delete;
        DocumentInUse& operator=(const DocumentInUse&) = delete;

    private:
        CFvViewCtrl& control_;
    };
    bool DocumentBusy() const { return document_users_ > 0; }

private:
    friend class CFvViewCtrlWindow;
    void FireEvent(std::int32_t id, std::vector<platform::automation::Variant> args);
    void SetModified() { modified_ = true; }
    // A view update with the hint, while a document is open.
    void UpdateOpenViews(int hint);
    // A new empty document object with the control's work path.
    void NewDocument();
    void ReleaseDocument();
    // Passes the unit and the printer-check switch to the collection.
    void PassSettingsToPrinters();
    void CreatePrinters();
    std::int32_t MovePage(bool allowed, std::int32_t target, std::int32_t refusal);
    // Printing (view_printing.cpp)
    std::int32_t ChoosePrinterAndPages(const std::string& printer_name, std::int32_t& first, std::int32_t& last);
    std::int32_t StartPrintJob(const std::string& spool_name, platform::printing::PrintJob& job);
    void EndPrintJob();
    std::int32_t PrintPages(platform::printing::PrintJob& job, std::int32_t first, std::int32_t last);
    // The chosen printer's settings written into a page's settings.
    void WritePrinterSettings(CPageSettings& settings);
    // Fires an event whose handler may cancel: true when one did (its
    // result is true, as the Cancel argument it set).
    bool FireCancellableEvent(std::int32_t id, std::vector<platform::automation::Variant> args);

    CViewModuleLock lock_;
    CViewProperties props_;
    Ref<CXDocument> document_;
    std::unique_ptr<fvcore::CPrintersClient> printers_;
    bool printers_ready_ = false;
    Ref<fvcore::FvPrinterObject> current_printer_;
    QPointer<QWidget> window_;
    std::unique_ptr<CFvViewDoc> view_doc_;
    std::int32_t current_page_ = 0;
    CFindState find_;
    // No document, no permission: set by every opening.
    bool print_permitted_ = false;
    bool printer_chosen_ = false;
    bool printing_ = false;
    std::unique_ptr<fvcore::CDevModeCache> dev_mode_cache_;
    CPrintingDialog* printing_dialog_ = nullptr;
    std::int32_t job_print_flags_ = 0;
    bool window_created_ = false;
    std::string chosen_printer_name_;
    int document_users_ = 0;
    bool user_mode_ = true;
    bool events_frozen_ = false;
    bool modified_ = false;
    std::int32_t ready_state_ = kReadyStateLoading;
    std::vector<Ref<platform::automation::Dispatch>> sinks_;
};

// Live objects of the module (the controls and their documents).
int LiveViewObjects();

}  // namespace fv
