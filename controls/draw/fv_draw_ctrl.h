#pragma once
// CFvDrawCtrl: the drawing control. A host opens form files through it,
// fills their objects, and sends each page into an output document; the
// control keeps the output state (which output is open, its file and page
// number) and answers what the form objects ask of it (CFormHost).

#include <cstdint>
#include <memory>
#include <string>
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

namespace fv {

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
    folErrEndDoc = -15,
    folErrCreateDocument = -16,
    folErrNotSupported = -23,
    folErrOutputNone = -19,
    folErrNotPassword = -37,
    folErrNotOpenOption = -39,
    folErrAlreadyOpenOption = -40,
    folErrOptionNotRegistered = -41,
};

// folOutput: where pages go.
enum FolOutput : std::int32_t {
    folOutputNone = 0,
    folOutputPrinter = 1,
    folOutputDocument = 2,
    folOutputDC = 3,
    folOutputOption = 4
};

class CFvDrawCtrl : public platform::automation::Dispatch, public CFormHost {
public:
    template <class T>
    using Ref = platform::automation::Ref<T>;

    CFvDrawCtrl();
    ~CFvDrawCtrl() override;

    const platform::automation::DispatchTable& dispatch_table() const override;

    // Properties.
    std::string GetWorkPath() { return work_path_; }
    void SetWorkPath(const std::string& path);
    std::string GetImagePath() { return image_path_; }
    void SetImagePath(const std::string& path) { image_path_ = path; }
    std::string GetFormPath() { return form_path_; }
    void SetFormPath(const std::string& path) { form_path_ = path; }
    std::string GetDocumentPath() { return document_path_; }
    void SetDocumentPath(const platform::automation::Variant& path);
    std::int32_t GetHDC() { return 0; }
    std::string GetDocumentFileName() { return document_file_name_; }
    std::int32_t GetPage() { return page_; }
    std::int32_t GetUnit();
    void SetUnit(std::int32_t value);
    std::string GetDocumentName() { return document_name_; }
    void SetDocumentName(const std::string& name) { document_name_ = name; }
    Ref<CXForms> GetFvForms() { return forms_; }
    std::int32_t GetOutput() { return output_; }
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
    std::int32_t OpenDocumentNotDraw(const std::string& document_file_name);
    std::int32_t CloseDocumentNotDraw();
    std::int32_t StartPrinter(const std::string& printer_name, const std::string& document_name);
    std::int32_t EndPrinter();
    std::int32_t AbortPrinter();
    std::int32_t Initialize();
    void Logging(std::int32_t, const platform::automation::Variant&) {}
    // Output plug-ins (draw_options.cpp).
    std::int32_t StartOption(std::int32_t option_id, const std::string& file_name);
    std::int32_t EndOption();
    std::int32_t AbortOption();
    platform::automation::Variant GetOptionValue(std::int32_t index);
    void SetOptionValue(std::int32_t index, const platform::automation::Variant& value);

    // CFormHost.
    int HostUnit() const override { return unit_; }
    std::int32_t HostFlags() const override { return flags_; }
    std::int32_t FontIdOfFace(const std::string& face) override;
    std::string FaceOfFontId(std::int32_t id) const override;
    std::string ResolveImagePath(const std::string& name) override;
    std::int32_t PrintOutForm(CXForm& form) override;
    std::int32_t OverlappedPrintOutForm(CXForm& form, bool page_break) override;
    bool RemoveForm(CXForm& form) override;
    CTempFileList* TempFiles() override { return &temp_files_; }
    std::string CsvDataPath() const override { return csv_data_path_; }

    // True while StartDocument's document is open (or one read for printing).
    bool DocumentOpen() const { return document_open_; }
    bool PrinterJobOpen() const { return printer_job_open_; }
    // Whether FvCore's printer collection could be made.
    bool HasPrinters() const { return printers_ready_; }

private:
    // The document's full path from the host's name (see StartDocument):
    // kPathOk or a failure status.
    int MakeDocumentFileName(std::string& result, const std::string& name);
    std::string CurrentPrinterName();
    // Reads the work copy as an interchange form into the form document.
    bool ReadInterchangeForm(CFvDrawDoc& document, const std::string& work_copy);
    // One filled page into the open document: a folError value.
    std::int32_t WriteDocumentPage(CXForm& form);
    void ReleaseExtChar() { ext_char_in_use_ = false; }
    // The URL step of a page (url_data.cpp): each field object's URL is
    // downloaded into a file of `temp_files` and its content put into the
    // object; the URL is cleared either way.
    void LoadUrlData(CXForm& form, CTempFileList& temp_files);
    // A list's cells, row by row, from comma-separated text (CR LF counts
    // as a comma).
    void FillListFromCsvText(const std::string& text, CXObject& list);
    // One filled page to the output plug-in's job (draw_options.cpp).
    std::int32_t WritePluginPage(CXForm& form, bool new_page);
    // No printer to work with: FvCore is missing or lists none.
    bool NoPrinter();

    bool document_open_ = false;
    // The open document is being written (StartDocument), not read.
    bool document_written_ = false;
    std::string document_file_name_;
    bool printer_job_open_ = false;
    // The printer job's device context: FvCore starts the job on it.
    std::unique_ptr<platform::printing::PrintJob> job_;
    bool option_job_open_ = false;
    std::unique_ptr<CDocumentFile> document_;
    std::string work_path_, image_path_, document_path_, form_path_;
    int unit_ = 3;
    std::int32_t page_ = 0;
    std::string document_name_ = "Folivra Document";
    std::int32_t output_ = folOutputNone;
    Ref<CXForms> forms_;
    fvcore::CPrintersClient printers_;
    bool printers_ready_ = false;
    fvcore::CXPrinter* current_printer_ = nullptr;
    std::vector<std::string> run_time_fonts_;
    std::int32_t flags_ = 0;
    Ref<CXUserHeader> user_header_;
    std::string csv_data_path_, picture_path_, password_;
    bool ext_char_in_use_ = false;
    CTempFileList temp_files_;
    std::int32_t job_id_ = 0;
    std::string ext_char_file_;
    bool url_embed_xml_ = false;
    COutputPluginHost plugin_host_;
    std::int32_t option_id_ = 0;  // of the running option job
};

}  // namespace fv
