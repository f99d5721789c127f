// The control's output state: opening forms, starting, ending and aborting
// documents, resetting the control, and writing a filled page into the
// open document.
#include <filesystem>

#include "controls/draw/fv_draw_ctrl.h"
#include "engine/automation/object_error.h"
#include "engine/model/core/document_password.h"
#include "engine/model/core/file_paths.h"
#include "engine/model/core/work_file_name.h"
#include "engine/model/files/form_file.h"
#include "engine/model/interchange/interchange_stream.h"
#include "engine/model/objects/fv_image.h"
#include "engine/xmldoc/xml_document_reader.h"
#include "platform/log/log.h"

namespace fv {
namespace {

namespace pa = platform::automation;

// These message numbers go to RaiseObjectError along with the error kind: one for a form that
// cannot be reached or copied, one for a form that cannot be read or prepared, and one for a form
// that is not found.
constexpr std::uint32_t kMsgFormAccess = 20000;
constexpr std::uint32_t kMsgBadForm = 20001;
constexpr std::uint32_t kMsgFormNotFound = 20016;
// These are bits of flags_. Print-not-permitted is applied only inside StartDocument's crypto
// branch. For example, flags 0xC0 (192) encrypts the document and forbids printing, while 0x80
// (128) alone has no effect, because bit 6 (64) is not set.
constexpr std::int32_t kFlagCompress = 1 << 0;
constexpr std::int32_t kFlagNullBlank = 1 << 4;
constexpr std::int32_t kFlagCrypto = 1 << 6;
constexpr std::int32_t kFlagPrintNotPermitted = 1 << 7;

}  // namespace

// This is OpenForm's second try, used when the compound-file reader fails. The work copy is read
// as an interchange stream, and a clone of the result becomes the document's root. Any exception
// at all is logged and turned into false, and OpenForm then raises the bad-form error.
bool CFvDrawCtrl::ReadInterchangeForm(CFvDrawDoc& document, const std::string& work_copy) {
    try {
        CInterchangeStream stream;
        stream.SetTempFileList(&temp_files_);
        FvFedObject read;
        stream.ReadFormFile(read, work_copy);
        read.SetTempFileList(&temp_files_);
        // The form's objects are numbered afresh, as a compound-file form's are.
        auto root = read.Clone();
        root->RebuildObjectMap(true);
        document.SetRoot(std::move(root));
        return true;
    } catch (...) {
        platform::log::write("FvDraw", "form " + work_copy + " is no interchange form either");
        return false;
    }
}

// The form name is resolved under form_path_. A missing file raises file-not-found, and any other
// path status raises an access error. The native reader is tried first and the interchange reader
// second. Only a form whose preparation succeeds is attached and added to forms_, the list that
// Initialize closes and StartDocument resets.
pa::Ref<CXForm> CFvDrawCtrl::OpenForm(const std::string& form_file_name) {
    std::string path;
    const int status = ResolveFilePath(path, form_path_, form_file_name, false);
    if (status == kPathNotFound) RaiseObjectError(kErrFileNotFound, kMsgFormNotFound);
    if (status != kPathOk) RaiseObjectError(kErrPathAccess, kMsgFormAccess);
    // The form works on a copy, so the file itself is never changed.
    std::string work_copy;
    if (!temp_files_.CreateTempFile(work_copy)) RaiseObjectError(kErrPathAccess, kMsgFormAccess);
    std::error_code error;
    // Without overwrite_existing, copy_file reports an error when a file already stands at the
    // temp name.
    std::filesystem::copy_file(path, work_copy, std::filesystem::copy_options::overwrite_existing, error);
    if (error) RaiseObjectError(kErrPathAccess, kMsgFormAccess);

    auto document = std::make_unique<CFvDrawDoc>();
    document->SetTempFileList(&temp_files_);
    bool read = false;
    try {
        // A read counts only when OnOpenDocument succeeds and also leaves a root. A thrown
        // std::exception is logged and counts as not read, so the interchange reader still gets
        // its turn.
        read = document->OnOpenDocument(work_copy, path) && document->GetRoot() != nullptr;
    } catch (const std::exception& e) {
        platform::log::write("FvDraw", "form " + path + " does not read: " + e.what());
    }
    if (!read) read = ReadInterchangeForm(*document, work_copy);
    if (!read) RaiseObjectError(kErrPathAccess, kMsgBadForm);
    // The pristine copy (made by the form object from the root as read)
    // restores values between pages and is what a document stores of the
    // form; its pictures name the files found for them now.
    FvFedObject& root = *document->GetRoot();
    pa::Ref<CXForm> form;
    try {
        // Embedding is switched on only while the form object is built from this root, and
        // switched off again once it has been built.
        root.SetEmbedData(true);
        form = pa::make_ref<CXForm>(std::move(document), work_copy, path);
        root.SetEmbedData(false);
        if (form->InitialRoot() == nullptr) RaiseObjectError(kErrPathAccess, kMsgBadForm);
        ResolveFormImages(*form->InitialRoot());
    } catch (const std::exception& e) {
        platform::log::write("FvDraw", "form " + path + " could not be prepared: " + e.what());
        RaiseObjectError(kErrPathAccess, kMsgBadForm);
    }
    form->Attach(*this);
    forms_->Add(form);
    return form;
}

// Only image objects with Embed equal to 0 are touched. Their FileName is replaced by the resolved
// path. An AutomationError from the lookup is logged and the name is cleared, so the picture is
// left without a file instead of failing the form.
void CFvDrawCtrl::ResolveFormImages(FvFedObject& form) {
    for (const auto& layer : form.Layers) {
        for (const auto& object : layer->Objects) {
            if (object->GetObjectType() != kObjectTypeImage) continue;
            auto& picture = static_cast<FvImage&>(*object);
            if (picture.Embed != 0) continue;
            try {
                picture.FileName = ResolveImagePath(picture.FileName, true);
            } catch (const platform::automation::AutomationError&) {
                platform::log::write("FvDraw", "picture " + picture.FileName + " of " + object->Name + " not found");
                picture.FileName.clear();
            }
        }
    }
}

// An empty name gets a generated work file name under document_path_, with the prefix Fvdoc and
// the extension sld when the user header's flags are 1, otherwise cid. Any other name is appended
// to document_path_, and then its parent folder must exist. For example, with no document path,
// the name "out/a.cid" needs the folder out in the current folder.
int CFvDrawCtrl::MakeDocumentFileName(std::string& result, const std::string& name) {
    if (name.empty()) {
        const char* extension = user_header_->Flags() == 1 ? "sld" : "cid";
        return MakeWorkFileName(result, document_path_, "Fvdoc", extension, 0, false);
    }
    std::string directory;
    const int status = PrepareDirectory(directory, document_path_, false);
    if (status != kPathOk) return status;
    AppendPath(result, document_path_, name);
    // A relative name under no document path lands in the current folder;
    // its folder must exist as well.
    std::error_code error;
    // If absolute fails, it returns an empty path. The parent of that is also empty, is_directory
    // gives false, and the result is kPathNoDirectory.
    const auto parent = std::filesystem::absolute(result, error).parent_path();
    return std::filesystem::is_directory(parent, error) ? kPathOk : kPathNoDirectory;
}

// A start is refused while any job is open. The checks run document, then printer, then option, so
// the first open one decides the error. All state flags are set only after Create succeeds, so any
// earlier return leaves document_open_ false, although document_ already holds the new file
// object.
std::int32_t CFvDrawCtrl::StartDocument(const std::string& document_file_name, const std::string& document_name) {
    if (document_open_) return folErrAlreadyOpenDocument;
    if (printer_job_open_) return folErrAlreadyOpenPrinter;
    if (option_job_open_) return folErrAlreadyOpenOption;
    // Each form's mark is cleared, so none carries it over from an earlier document.
    for (const auto& form : forms_->Forms()) form->document_flag = false;
    ReleaseExtChar();
    document_ = std::make_unique<CDocumentFile>();
    document_->SetTempFileList(&temp_files_);
    if (printers_ready_ && current_printer_) {
        const std::string printer = CurrentPrinterName();
        printers_.LoadPrinterInfo(printer);
        if (const CPageSettings* settings = printers_.GetPrinterSettings(printer))
            document_->PageSettings().CopyFrom(*settings);
    }
    std::string path;
    // Every failure status from the name, including a missing folder, is reported as
    // folErrCreateDocument.
    if (MakeDocumentFileName(path, document_file_name) != kPathOk) return folErrCreateDocument;
    document_->SetCompress(flags_ & kFlagCompress);
    document_->SetHeaderKind(user_header_->Flags());
    document_->SetBlankNulls(flags_ & kFlagNullBlank);
    document_->SetWorkDirectory(work_path_);
    if (flags_ & kFlagCrypto) {
        DocumentPassword check;
        // A password rejected by DocumentPassword stops the start before any file is created.
        if (!check.IsValid(password_)) return folErrNotPassword;
        document_->SetEncrypt(true);
        document_->SetPassword(password_);
        document_->SetPrintNotPermitted(flags_ & kFlagPrintNotPermitted);
    }
    try {
        if (!document_->Create(path)) return folErrCreateDocument;
    } catch (const std::exception& e) {
        platform::log::write("FvDraw", "document " + path + " could not be created: " + e.what());
        return folErrCreateDocument;
    } catch (...) {
        platform::log::write("FvDraw", "document " + path + " could not be created");
        return folErrCreateDocument;
    }
    SetUpDevice();
    page_ = 1;
    output_ = folOutputDocument;
    document_file_name_ = path;
    document_name_ = document_name;
    document_open_ = true;
    // document_written_ true marks a document being written, as opposed to one opened by
    // OpenDocumentNotDraw. EndDocument and AbortDocument branch on it.
    document_written_ = true;
    return folNoError;
}

// For a written document, the user header is stored with the creation date, the title and font
// table are written, and the file is closed. Any exception is logged and reported as
// folErrWriteDocument.
std::int32_t CFvDrawCtrl::EndDocument() {
    if (!document_open_) return folErrNotOpenDocument;
    if (!document_written_) return CloseDocumentNotDraw();
    std::int32_t result = folNoError;
    try {
        CDocFileHeader& header = document_->Header();
        if (header.UserHeader) user_header_->WriteTo(*header.UserHeader, header.CreationDate);
        header.Title = document_name_;
        document_->WriteFontTable(document_fonts_);
        document_->Close();
    } catch (const std::exception& e) {
        platform::log::write("FvDraw", "document " + document_file_name_ + " could not be written: " + e.what());
        result = folErrWriteDocument;
    } catch (...) {
        platform::log::write("FvDraw", "document " + document_file_name_ + " could not be written");
        result = folErrWriteDocument;
    }
    // The state is reset whether or not the write succeeded, so the control can start another
    // document even after a failed end.
    document_open_ = false;
    document_written_ = false;
    output_ = folOutputNone;
    ReleaseExtChar();
    return result;
}

std::int32_t CFvDrawCtrl::AbortDocument() {
    if (!document_open_) return folErrNotOpenDocument;
    // A stored document opened for reading is only let go, never deleted.
    if (!document_written_) return CloseDocumentNotDraw();
    // Nothing of an abandoned document may look finished: the held data is
    // dropped and the file removed.
    try {
        document_->Abort();
    } catch (const std::exception& e) {
        platform::log::write("FvDraw", std::string("aborting the document failed: ") + e.what());
    }
    document_open_ = false;
    document_written_ = false;
    // The error_code overload keeps a failed or absent removal from throwing. The failure is only
    // logged, and the abort still returns folNoError.
    std::error_code error;
    std::filesystem::remove(document_file_name_, error);
    if (error) platform::log::write("FvDraw", "could not delete " + document_file_name_ + ": " + error.message());
    ReleaseExtChar();
    return folNoError;
}

// NoPrinter is true when the printer list is not ready or holds no printers.
bool CFvDrawCtrl::NoPrinter() { return !printers_ready_ || printers_.GetPrinterCount() <= 0; }

// The checks here are printer job first, then document, which is the reverse of StartDocument. A
// printer must exist. Not-found maps to folErrOpenDocument and other path failures to
// folErrReadDocument. Open must return exactly 1. The stored user header and title are loaded, and
// document_written_ stays false, so ending or aborting only closes the file.
std::int32_t CFvDrawCtrl::OpenDocumentNotDraw(const std::string& document_file_name) {
    if (printer_job_open_) return folErrAlreadyOpenPrinter;
    if (document_open_) return folErrAlreadyOpenDocument;
    if (NoPrinter()) return folErrNoPrinter;
    std::string path;
    const int status = ResolveFilePath(path, document_path_, document_file_name, false);
    if (status == kPathNotFound) return folErrOpenDocument;
    if (status != kPathOk) return folErrReadDocument;
    document_ = std::make_unique<CDocumentFile>();
    document_->SetTempFileList(&temp_files_);
    document_->SetHeaderKind(user_header_->Flags());
    document_->SetWorkDirectory(work_path_);
    document_->SetXmlReader(ReadInterchangeXml);
    try {
        if (document_->Open(path) != 1) return folErrOpenDocument;
    } catch (...) {
        platform::log::write("FvDraw", "document " + path + " could not be opened");
        document_.reset();
        return folErrOpenDocument;
    }
    CDocFileHeader& header = document_->Header();
    if (header.UserHeader) user_header_->ReadFrom(*header.UserHeader);
    document_name_ = header.Title;
    document_open_ = true;
    document_written_ = false;
    return folNoError;
}

// This is also the path EndDocument and AbortDocument take for a document that was opened for
// reading. A failing Close is logged, the state is cleared anyway, and folNoError is returned.
std::int32_t CFvDrawCtrl::CloseDocumentNotDraw() {
    if (!document_open_) return folErrNotOpenDocument;
    try {
        document_->Close();
    } catch (...) {
        platform::log::write("FvDraw", "closing the document failed");
    }
    document_open_ = false;
    document_written_ = false;
    return folNoError;
}

// Open jobs are aborted in the order printer, document, option. The result is the error for the
// last of them found open. For example, with a printer job and a document open, both are aborted
// and folErrAlreadyOpenDocument is returned. A missing printer below overrides either result with
// folErrNoPrinter.
std::int32_t CFvDrawCtrl::Initialize() {
    std::int32_t result = folNoError;
    if (printer_job_open_) {
        AbortPrinter();
        result = folErrAlreadyOpenPrinter;
    }
    if (document_open_) {
        AbortDocument();
        result = folErrAlreadyOpenDocument;
    }
    if (option_job_open_) {
        AbortOption();
        result = folErrAlreadyOpenOption;
    }
    password_.clear();
    // The loop runs over a copy of the form list, so it does not depend on forms_->Forms() staying
    // unchanged while each form closes.
    for (const auto& form : std::vector<Ref<CXForm>>(forms_->Forms())) {
        try {
            form->Close();
        } catch (const std::exception& e) {
            platform::log::write("FvDraw", std::string("closing a form failed: ") + e.what());
        }
    }
    output_ = folOutputNone;
    DetachDC();
    document_file_name_.clear();
    page_ = 0;
    plugin_host_.Unselect();
    printer_page_started_ = false;
    job_id_ = 0;
    ReadExtCharPath();
    ReleaseExtChar();
    // The default printer becomes current. If the list is not ready or has no default, the printer
    // info is not reset.
    if (!printers_ready_) return folErrNoPrinter;
    current_printer_ = printers_.GetDefaultPrinter();
    if (!current_printer_) return folErrNoPrinter;
    printers_.ResetPrinterInfo(CurrentPrinterName());
    return result;
}

}  // namespace fv
