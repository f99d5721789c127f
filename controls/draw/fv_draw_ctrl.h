#pragma once
// CFvDrawCtrl: the drawing control. A host opens form files through it,
// fills their objects, and sends each page to a printer job, into an output
// document or onto a device context of its own; the control keeps the
// output state (which output is open, its device context, file and page
// number) and answers what the form objects ask of it (CFormHost).

#include <QPointer>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/draw/plugin_host.h"
#include "controls/printers/printers_client.h"
#include "engine/automation/cx_form.h"
#include "engine/automation/cx_forms.h"
#include "engine/automation/cx_user_header.h"
#include "engine/document/file/document_file.h"
#include "engine/model/core/temp_file_list.h"
#include "platform/automation/dispatch.h"
#include "platform/printing/print_job.h"
#include "platform/system/font_list.h"

class QWidget;

namespace platform::gdi {
class DeviceContext;
class ScopedDCHandle;
}  // namespace platform::gdi

namespace fv {

class FvDrawWindow;

// folError: the results of the control's members.
enum FolError : std::int32_t {
    folNoError = 0,
    folErrNotOpenDocument = -1,
    folErrAlreadyOpenDocument = -2,
    folErrOpenDocument = -3,
    folErrWriteDocument = -4,
    folErrReadDocument = -5,
    folErrNotOpenPrinter = -6,
    folErrAlreadyOpenPrinter = -7,
    folErrInvalidHdc = -8,
    folErrNoPrinter = -9,
    folErrPrinterNotExists = -10,
    folErrCreateDc = -11,
    folErrStartPage = -13,
    folErrEndPage = -14,
    folErrEndDoc = -15,
    folErrCreateDocument = -16,
    folErrOleDraw = -17,
    folErrOutputNone = -19,
    folErrObjectDraw = -20,
    folErrNotSupported = -23,
    folErrNotPassword = -37,
    folErrPrintNotPermitted = -38,
    folErrNotOpenOption = -39,
    folErrAlreadyOpenOption = -40,
    folErrOptionNotRegistered = -41,
    folIdOk = 1,
    folIdCancel = 2,
};

// folOutput: where pages go.
enum FolOutput : std::int32_t {
    folOutputNone = 0,
    folOutputPrinter = 1,
    folOutputDocument = 2,
    folOutputDC = 3,
    folOutputOption = 4
};

// The persisted properties by name, as a host's form keeps them.
using PropertyBag = std::map<std::string, platform::automation::Variant>;

class CFvDrawCtrl : public platform::automation::Dispatch, public CFormHost {
public:
    template <class T>
    using Ref = platform::automation::Ref<T>;

    // Version of the persisted properties.
    static constexpr std::uint32_t kPersistVersion = 0x20000;

    CFvDrawCtrl();
    ~CFvDrawCtrl() override;
    // Controls alive in the process (the module may be unloaded at 0).
    static int LiveControls();

    const platform::automation::DispatchTable& dispatch_table() const override;
    // The control's window on the host's form (draw_window.cpp).
    QWidget* create_window(QWidget& parent, const std::string& name) override;
    QWidget* Window() const;

    // Properties.
    std::string GetWorkPath() { return work_path_; }
    void SetWorkPath(const std::string& path);
    std::string GetImagePath() { return image_path_; }
    void SetImagePath(const std::string& path) { image_path_ = path; }
    std::string GetFormPath() { return form_path_; }
    void SetFormPath(const std::string& path) { form_path_ = path; }
    std::string GetDocumentPath() { return document_path_; }
    void SetDocumentPath(const platform::automation::Variant& path);
    // The handle of the device context pages are drawn on; 0 when none.
    std::int32_t GetHDC();
    std::string GetDocumentFileName() { return document_file_name_; }
    std::int32_t GetPage() { return page_; }
    std::int32_t GetUnit();
    void SetUnit(std::int32_t value);
    std::string GetDocumentName() { return document_name_; }
    void SetDocumentName(const std::string& name) { document_name_ = name; }
    Ref<CXForms> GetFvForms() { return forms_; }
    std::int32_t GetOutput() { return output_; }
    // The current printer (an IFvPrinter of FvCore); nothing without one.
    Ref<platform::automation::Dispatch> GetPrinter();
    void SetPrinter(const platform::automation::Variant& printer);
    // FvCore's printer collection; nothing when it could not be made.
    Ref<platform::automation::Dispatch> GetFvPrinters() {
        return Ref<platform::automation::Dispatch>(printers_.Collection());
    }
    std::int32_t GetFlags() { return flags_; }
    void SetFlags(std::int32_t flags);
    Ref<CXUserHeader> GetUserHeader() { return user_header_; }
    std::string GetCsvDataPath() { return csv_data_path_; }
    void SetCsvDataPath(const std::string& path) { csv_data_path_ = path; }
    std::string GetPicturePath() { return picture_path_; }
    void SetPicturePath(const std::string& path) { picture_path_ = path; }
    std::string GetPassword() { return password_; }
    void SetPassword(const platform::automation::Variant& password);
    std::int32_t GetJobID() { return job_id_; }
    void SetJobID(std::int32_t id) { job_id_ = id; }
    std::string GetExtCharFile() { return ext_char_file_; }
    void SetExtCharFile(const platform::automation::Variant& path);
    bool GetURLEmbedXML() { return url_embed_xml_; }
    void SetURLEmbedXML(bool embed) { url_embed_xml_ = embed; }

    // Methods.
    Ref<CXForm> OpenForm(const std::string& form_file_name);
    std::int32_t StartDocument(const std::string& document_file_name, const std::string& document_name);
    std::int32_t EndDocument();
    std::int32_t AbortDocument();
    std::int32_t PrintDocument(const std::string& document_file_name);
    std::int32_t OpenDocumentNotDraw(const std::string& document_file_name);
    std::int32_t CloseDocumentNotDraw();
    std::int32_t StartPrinter(const std::string& printer_name, const std::string& document_name);
    std::int32_t EndPrinter();
    std::int32_t AbortPrinter();
    std::int32_t SetOutputDC(std::int32_t hdc);
    std::int32_t Initialize();
    std::int32_t ShowPrinterSetup(const std::string& printer_name);
    std::int32_t ShowPrintDialogInternal(const std::string& printer_name);
    void Logging(std::int32_t, const platform::automation::Variant&) {}
    // Output plug-ins (draw_options.cpp).
    std::int32_t StartOption(std::int32_t option_id, const std::string& file_name);
    std::int32_t EndOption();
    std::int32_t AbortOption();
    platform::automation::Variant GetOptionValue(std::int32_t index);
    void SetOptionValue(std::int32_t index, const platform::automation::Variant& value);
    void AboutBox();

    // The property page (the control's Properties verb): modal, OK takes
    // its values.
    void ShowPropertyPage();

    // Persisted properties (draw_persistence.cpp): by name, as a host's form
    // keeps them, and as the binary stream of a saved form.
    void SaveProperties(PropertyBag& bag) const;
    void LoadProperties(const PropertyBag& bag);
    std::string SaveBinary() const;
    // False, changing nothing, when the stream is not one SaveBinary wrote.
    bool LoadBinary(std::string_view stream);

    // CFormHost.
    int HostUnit() const override { return unit_; }
    std::int32_t HostFlags() const override { return flags_; }
    std::int32_t FontIdOfFace(const std::string& face) override { return AddRunTimeFont(face); }
    std::string FaceOfFontId(std::int32_t id) const override { return GetFontName(id); }
    std::string ResolveImagePath(const std::string& name) override { return ResolveImagePath(name, false); }
    // With `search_by_name` the name part of a full path that is not there
    // is looked for in the picture folders.
    std::string ResolveImagePath(const std::string& name, bool search_by_name);
    std::int32_t PrintOutForm(CXForm& form) override { return PrintOutPage(form); }
    std::int32_t OverlappedPrintOutForm(CXForm& form, bool page_break) override {
        return OverlappedPrintOutPage(form, page_break);
    }
    bool RemoveForm(CXForm& form) override;
    CTempFileList* TempFiles() override { return &temp_files_; }
    std::string CsvDataPath() const override { return csv_data_path_; }

    // The fonts added at run time, with ids -1, -2, ...: the id of a face
    // (added when the device knows it; message 20018 otherwise), and the
    // face of an id ("" for none).
    std::int32_t AddRunTimeFont(const std::string& face);
    std::string GetFontName(std::int32_t id) const;
    const CDocumentFonts& DocumentFonts() const { return document_fonts_; }

    // True while StartDocument's document is open (or one read for printing).
    bool DocumentOpen() const { return document_open_; }
    bool PrinterJobOpen() const { return printer_job_open_; }
    // Whether FvCore's printer collection could be made.
    bool HasPrinters() const { return printers_ready_; }

private:
    // ---- Documents (draw_documents.cpp)
    // The document's full path from the host's name (see StartDocument):
    // kPathOk or a failure status.
    int MakeDocumentFileName(std::string& result, const std::string& name);
    // Reads the work copy as an interchange form into the form document.
    bool ReadInterchangeForm(CFvDrawDoc& document, const std::string& work_copy);
    // Every picture of the form that is not embedded gets the full path of
    // its file, or an empty name when it cannot be found.
    void ResolveFormImages(FvFedObject& form);
    void ReleaseExtChar() { ext_char_in_use_ = false; }
    // The URL step of a page (url_data.cpp): each field object's URL is
    // downloaded into a file of `temp_files` and its content put into the
    // object; the URL is cleared either way.
    void LoadUrlData(CXForm& form, CTempFileList& temp_files);
    // A list's cells, row by row, from comma-separated text (CR LF counts
    // as a comma).
    void FillListFromCsvText(const std::string& text, CXObject& list);
    // ExtCharFile from the installation's registry value.
    void ReadExtCharPath();
    // No printer to work with: FvCore is missing or lists none.
    bool NoPrinter();
    std::string CurrentPrinterName();

    // ---- The output device (draw_device.cpp)
    // The context pages are drawn on: the printer job's or the host's;
    // null when there is none (or the host's has gone).
    platform::gdi::DeviceContext* OutputDC();
    // After every start and SetOutputDC: the device fonts are listed again
    // when next needed.
    void SetUpDevice() { device_fonts_stale_ = true; }
    void DetachDC();

    // ---- Page output (draw_page_output.cpp, draw_form_on_dc.cpp)
    std::int32_t PrintOutPage(CXForm& form);
    std::int32_t OverlappedPrintOutPage(CXForm& form, bool page_break);
    std::int32_t PrintPrinterPage(CXForm& form, bool page_break);
    std::int32_t DrawFormOnDC(CXForm& form);
    std::int32_t WriteDocumentPage(CXForm& form);
    // Each OLE object of the form as a work metafile whose path the page
    // record carries; the files made are added to `files`. 0, -11 or -17.
    std::int32_t RenderOleObjects(CXForm& form, std::vector<std::string>& files);
    // The print scale of the current printer in percent (100 without one).
    int CurrentPrintScale();

    // ---- URL data and plug-in pages (url_data.cpp, draw_options.cpp)
    // The URL data of the form's objects, fetched into `files` before a page
    // goes out (the caller deletes them afterwards); not for a plug-in that
    // takes URLs itself, unless URLEmbedXML asks for them.
    void DownloadPageUrlData(CXForm& form, CTempFileList& files);
    // A page for the running option job's plug-in; drawn over the last page
    // only by a plug-in of option id 1.
    std::int32_t WritePluginPage(CXForm& form, bool new_page);
    std::int32_t OverlappedPluginPage(CXForm& form, bool page_break);

    // Declared first: the temporary files' default directory.
    std::string work_path_, image_path_, document_path_, form_path_;

    bool document_open_ = false;
    // The open document is being written (StartDocument), not read.
    bool document_written_ = false;
    std::string document_file_name_;
    bool printer_job_open_ = false;
    // The printer job; FvCore starts it on the job's device context.
    std::unique_ptr<platform::printing::PrintJob> job_;
    std::unique_ptr<platform::gdi::ScopedDCHandle> job_dc_handle_;
    // The handle of a host's device context given by SetOutputDC; 0 none.
    std::int32_t host_dc_ = 0;
    bool printer_page_started_ = false;
    bool option_job_open_ = false;
    std::unique_ptr<CDocumentFile> document_;
    int unit_ = 3;
    std::int32_t page_ = 0;
    std::string document_name_ = "Folivra Document";
    std::int32_t output_ = folOutputNone;
    Ref<CXForms> forms_;
    fvcore::CPrintersClient printers_;
    bool printers_ready_ = false;
    fvcore::CXPrinter* current_printer_ = nullptr;
    // Fonts added at run time; written into each document's font table.
    CDocumentFonts document_fonts_;
    std::int32_t next_font_id_ = 0;
    CFontList device_fonts_;
    bool device_fonts_stale_ = true;
    std::int32_t flags_ = 0;
    Ref<CXUserHeader> user_header_;
    std::string csv_data_path_, picture_path_, password_;
    bool ext_char_in_use_ = false;
    CTempFileList temp_files_{&work_path_};
    std::int32_t job_id_ = 0;
    std::string ext_char_file_;
    bool url_embed_xml_ = false;
    COutputPluginHost plugin_host_;
    std::int32_t option_id_ = 0;  // of the running option job
    QPointer<FvDrawWindow> window_;
};

}  // namespace fv
