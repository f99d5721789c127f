#pragma once
// CXDocument: the document the viewer control has open, and the
// automation object IFvDocument through which the host reads its title and
// page count, marks the pages a print takes (PrintPage) and shifts single
// pages (OffsetX, OffsetY). Hosts cannot create it; the control makes a new
// one at its construction and at every CloseDocument.
//
// States: 0 closed, 1 downloading, 2 open, 3 error. A document counts as
// open in state 2 (and in any state outside 0-3). The per-page arrays exist
// exactly while a document is open and hold one entry per page.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/core/temp_file_list.h"
#include "platform/automation/dispatch.h"

namespace fv {

class CDocumentDownloader;
class CDocumentPrinter;
class CDocumentUnlocker;
class CFvViewCtrl;

// Counts the module's live objects while it exists (the module cannot be
// unloaded before they are gone).
struct CViewModuleLock {
    CViewModuleLock();
    ~CViewModuleLock();
    CViewModuleLock(const CViewModuleLock&) = delete;
    CViewModuleLock& operator=(const CViewModuleLock&) = delete;
};

class CXDocument : public platform::automation::Dispatch {
public:
    enum State : std::int32_t { kClosed = 0, kDownloading = 1, kOpen = 2, kError = 3 };

    explicit CXDocument(CFvViewCtrl* control);
    ~CXDocument() override;

    const platform::automation::DispatchTable& dispatch_table() const override;

    // ---- IFvDocument
    std::string GetDocumentName();
    std::int32_t GetAllPages();
    bool GetPrintPage(std::int32_t page);
    void SetPrintPage(std::int32_t page, std::int32_t print);
    std::int32_t GetOffsetX(std::int32_t page);
    void SetOffsetX(std::int32_t page, std::int32_t offset);
    std::int32_t GetOffsetY(std::int32_t page);
    void SetOffsetY(std::int32_t page, std::int32_t offset);

    // ---- The control's side
    // 0, or -1 (raising 1100 / 20001 with `raise`) unless the document is
    // open with at least one page.
    std::int32_t CheckOpen(bool raise);
    // Whether the page lies within 1 to the page count (raising 380 / 20000
    // with `raise` when not).
    bool CheckPage(std::int32_t page, bool raise);
    bool IsOpen() const { return state_ < kClosed || state_ > kError || state_ == kOpen; }
    bool HasPrintPageIn(std::int32_t first, std::int32_t last) const;
    std::int32_t IsPrintPage(std::int32_t page) const;
    // The directory of the work files (the control's WorkPath, given again
    // whenever it changes).
    void SetWorkDirectory(const std::string& path) { work_directory_ = path; }
    std::string GetStateText() const;
    // Tells the frame that the state changed (its status bar follows).
    void NotifyFrame();

    std::int32_t Open(const std::string& name);
    std::int32_t OpenFile(const std::string& name);
    void OpenPersisted();

    std::int32_t State() const { return state_; }
    void SetState(std::int32_t state) { state_ = state; }
    std::int32_t PageCount() const { return page_count_; }
    CDocumentPrinter* Printer() const { return printer_.get(); }
    const std::string& OpenedPath() const { return opened_path_; }
    const std::string& FileName() const { return file_name_; }
    // A page's offsets in form units (0 outside the pages).
    std::int32_t OffsetXFormUnits(std::int32_t page) const;
    std::int32_t OffsetYFormUnits(std::int32_t page) const;
    // The print flags, saved and put back around a print job.
    std::vector<std::int32_t>& PrintFlags() { return print_flags_; }
    // The control lets go of the object (a host may still hold it); its
    // download stops.
    void Detach();
    CFvViewCtrl* Control() const { return control_; }
    CDocumentDownloader& Downloader() { return *downloader_; }
    CTempFileList& TempFiles() { return temp_files_; }

private:
    void ClearPages();
    // The open document's controller, or the error of a document that is
    // not open (also once the control is gone).
    CFvViewCtrl& OpenControl();
    std::int32_t GetOffset(const std::vector<std::int32_t>& offsets, std::int32_t page);
    void SetOffset(std::vector<std::int32_t>& offsets, std::int32_t page, std::int32_t offset);

    CViewModuleLock lock_;
    std::int32_t page_count_ = 0;
    std::unique_ptr<CDocumentPrinter> printer_;
    std::unique_ptr<CDocumentUnlocker> unlocker_;
    CFvViewCtrl* control_;
    std::vector<std::int32_t> print_flags_;
    std::int32_t state_ = kClosed;
    std::string file_name_;
    std::vector<std::int32_t> offsets_x_;
    std::vector<std::int32_t> offsets_y_;
    std::string work_directory_;
    CTempFileList temp_files_{&work_directory_};
    std::string opened_path_;
    std::unique_ptr<CDocumentDownloader> downloader_;
};

}  // namespace fv
