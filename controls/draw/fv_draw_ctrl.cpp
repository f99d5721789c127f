/*
 * Implements the control's lifetime and its simpler properties. Construction registers the model
 * classes, makes the forms collection and the user header, reads the installation's external
 * character path and then tries to set up the printer collection. Destruction closes the forms and
 * discards unfinished output. Setters check their input through RaiseObjectError before storing
 * it, and they pass unit and flag changes to the printer collection only when that collection was
 * made. Run-time fonts get negative ids in order of addition, and image names are resolved against
 * one of two folder lists chosen by flags_.
 */
#include "controls/draw/fv_draw_ctrl.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "controls/draw/fv_draw_window.h"
#include "engine/automation/automation_strings.h"
#include "engine/automation/enum_mappings.h"
#include "engine/automation/object_error.h"
#include "engine/model/core/document_password.h"
#include "engine/model/core/file_paths.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/form/fv_font_desc.h"
#include "engine/model/objects/image_file_type.h"
#include "platform/gdi/dc_handles.h"
#include "platform/gdi/font_files.h"
#include "platform/log/log.h"
#include "platform/registry/registry.h"

namespace fv {
namespace {

namespace pa = platform::automation;

// Messages the control raises besides those of its objects.
constexpr std::uint32_t kMsgBadUnit = 20011;
constexpr std::uint32_t kMsgBadPassword = 21036;
constexpr std::uint32_t kMsgBadPath = 21044;
constexpr std::uint32_t kMsgNoFvCore = 20047;
constexpr const char* kExtCharKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Kesmer\\Folivra\\8.0\\ExtChar";
constexpr std::size_t kMaxPath = 260;

// Counts the controls constructed and not yet destroyed. LiveControls reads it so that the module
// can tell whether it may be unloaded.
std::atomic<int> live_controls{0};

// VT_NULL and VT_EMPTY both count as no value, so a host passing either makes the path and
// password setters below clear their value instead of storing text.
bool IsNull(const pa::Variant& value) { return value.type() == pa::VT_NULL || value.type() == pa::VT_EMPTY; }

}  // namespace

int CFvDrawCtrl::LiveControls() { return live_controls; }

CFvDrawCtrl::CFvDrawCtrl() {
    ++live_controls;
    RegisterModelClasses();
    forms_ = pa::make_ref<CXForms>(this);
    // The user header calls this lambda each time it needs to know whether a document is open, so
    // it sees the state at that moment, not at construction.
    user_header_ = pa::make_ref<CXUserHeader>([this] { return document_open_; });
    ReadExtCharPath();
    // Without FvCore the control still works on documents; the members that
    // need a printer answer folErrNoPrinter. The error event of a missing
    // FvCore would fire before any host could listen: it goes to the log.
    printers_ready_ = printers_.Create() == 1;
    if (!printers_ready_) {
        platform::log::write("FvDraw", std::string(LoadAutomationString(kMsgNoFvCore)));
        return;
    }
    // Only reached when Create returned 1. The unit and support check are pushed here so that the
    // collection starts in step with unit_ (3) and with flags_ 0, whose bit 1 is off.
    printers_.InitPrinters(nullptr, this);
    current_printer_ = printers_.GetDefaultPrinter();
    printers_.SetPrinterUnit(unit_);
    printers_.SetSupportCheck(0);
}

CFvDrawCtrl::~CFvDrawCtrl() {
    // Forms die with the control; a document still being written is left
    // unfinished rather than passed off as complete, and a printer job is
    // cancelled.
    for (const auto& form : std::vector<Ref<CXForm>>(forms_->Forms())) form->Close();
    // Only a document opened for writing is aborted and has its file removed; a document opened
    // for reading is just released below. Errors from remove are ignored so that the destructor
    // does not throw.
    if (document_ && document_open_ && document_written_) {
        document_->Abort();
        std::error_code ignored;
        std::filesystem::remove(document_file_name_, ignored);
    }
    document_.reset();
    job_dc_handle_.reset();
    if (job_) job_->Abort();
    job_.reset();
    temp_files_.DeleteAll();
    // window_ is a QPointer, so data() is null once the window has been destroyed elsewhere, and
    // the delete then does nothing.
    delete window_.data();
    --live_controls;
}

void CFvDrawCtrl::ReadExtCharPath() {
    // The installation's default; no job opens the file.
    std::string path = platform::registry::get_string(kExtCharKey, "path").value_or(std::string());
    // A registry value of kMaxPath (260) characters or more is cut to 259; a 300-character path
    // keeps its first 259 characters.
    if (path.size() >= kMaxPath) path.resize(kMaxPath - 1);
    ext_char_file_ = path;
}

void CFvDrawCtrl::SetWorkPath(const std::string& path) {
    work_path_ = path;
    // An open output document gets the new work directory at once. Otherwise the directory applies
    // only to later documents.
    if (document_) document_->SetWorkDirectory(path);
}

void CFvDrawCtrl::SetDocumentPath(const pa::Variant& path) {
    document_path_ = IsNull(path) ? std::string() : path.to_string();
}

std::int32_t CFvDrawCtrl::GetUnit() { return UnitFromInternal(unit_); }

void CFvDrawCtrl::SetUnit(std::int32_t value) {
    const std::int32_t unit = UnitToInternal(value);
    // A value outside the enumeration is rejected before unit_ changes, so a failed set keeps the
    // old unit.
    if (unit == kNotInEnumeration) RaiseObjectError(kErrInvalidValue, kMsgBadUnit);
    unit_ = unit;
    if (printers_ready_) printers_.SetPrinterUnit(unit_);
}

void CFvDrawCtrl::SetFlags(std::int32_t flags) {
    flags_ = flags;
    // Bit 1 of flags (value 2) switches the printer support check on. Flags 6 give (6>>1)&1 = 1;
    // flags 4 give 0.
    if (printers_ready_) printers_.SetSupportCheck((flags >> 1) & 1);
}

void CFvDrawCtrl::SetPassword(const pa::Variant& password) {
    if (IsNull(password)) {
        password_.clear();
        return;
    }
    const std::string text = password.to_string();
    DocumentPassword check;
    // A password that DocumentPassword rejects raises an error and leaves the stored password
    // unchanged.
    if (!check.IsValid(text)) RaiseObjectError(kErrInvalidValue, kMsgBadPassword);
    password_ = text;
}

void CFvDrawCtrl::SetExtCharFile(const pa::Variant& path) {
    const std::string text = IsNull(path) ? std::string() : path.to_string();
    if (text.empty()) {
        ext_char_file_.clear();
        return;
    }
    std::error_code error;
    // Only an existing regular file is accepted. The path is stored in absolute form, so a later
    // change of the current directory does not change which file it names.
    if (!std::filesystem::is_regular_file(text, error)) RaiseObjectError(kErrFileNotFound, kMsgBadPath);
    ext_char_file_ = std::filesystem::absolute(text, error).string();
}

std::int32_t CFvDrawCtrl::AddRunTimeFont(const std::string& face) {
    // A face that was already added returns its existing id, so repeated requests share one entry.
    // This lookup runs before the empty-name check.
    for (const auto& font : document_fonts_)
        if (font->FontName == face) return font->FontNo;
    if (face.empty()) RaiseObjectError(kErrInvalidValue, kMsgBadFontName);
    // The device's fonts are listed again only after SetUpDevice has marked them stale, not on
    // every call.
    if (device_fonts_stale_) {
        device_fonts_.Enumerate(kDefaultCharSet);
        device_fonts_stale_ = false;
    }
    LogFont description;
    std::uint32_t type = kTrueTypeFontType;
    if (const FontListEntry* device = device_fonts_.Find(face)) {
        description = device->log_font;
        type = device->font_type;
    } else if (!platform::gdi::SubstitutedFamily(face).empty()) {
        // A Windows face the installation draws with one of its own fonts.
        description.face_name = face;
        description.char_set = kShiftJisCharSet;
    } else {
        RaiseObjectError(kErrInvalidValue, kMsgBadFontName);
    }
    // Ids count down from 0, so the first font added gets -1 and the next gets -2.
    const std::int32_t id = --next_font_id_;
    document_fonts_.push_back(std::make_unique<FvFontDesc>(id, description, static_cast<std::int32_t>(type), 0));
    return id;
}

std::string CFvDrawCtrl::GetFontName(std::int32_t id) const {
    for (const auto& font : document_fonts_)
        if (font->FontNo == id) return font->FontName;
    // An unknown id gives an empty string rather than an error.
    return {};
}

std::string CFvDrawCtrl::ResolveImagePath(const std::string& name, bool search_by_name) {
    // Bit 2 of flags_ (value 4) picks the picture folders instead of the image folders.
    const std::string& folders = (flags_ & 4) ? picture_path_ : image_path_;
    std::string path;
    const int status = ResolveFilePath(path, folders, name, search_by_name);
    // A missing file and any other failing status raise different errors. A file that is found but
    // whose type GetImageFileType cannot tell (0) raises a format error.
    if (status == kPathNotFound) RaiseObjectError(kErrFileNotFound, kMsgImageNotFound);
    if (status != kPathOk) RaiseObjectError(kErrPathAccess, kMsgImageAccess);
    if (GetImageFileType(path) == 0) RaiseObjectError(kErrImageFormat, kMsgImageFormat);
    return path;
}

bool CFvDrawCtrl::RemoveForm(CXForm& form) { return forms_->Remove(form); }

std::string CFvDrawCtrl::CurrentPrinterName() {
    // Empty when no printer is current, which is the case when the printer collection could not be
    // made.
    return current_printer_ ? current_printer_->PrinterName() : std::string();
}

}  // namespace fv
