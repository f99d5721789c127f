/*
 * Wraps one printer queue for the host. Load reads the queue's info and device mode once into
 * settings_. Each property getter and setter goes through EnsureLoaded and, when the host asks for
 * support checks, through Check against the device mode's field mask. Setters pass each change to
 * settings_.ApplyChanges through Record, which also keeps the change in change_record_.
 * FillDevMode and ApplyPageSettings copy settings_ or a page's record into dev_mode_ for device
 * contexts and jobs. StartDoc keeps a copy of the device mode in a cache that later page resets go
 * through.
 */
#include "controls/printers/cx_printer.h"

#include <cmath>
#include <limits>

#include "controls/printers/cx_printers.h"
#include "controls/printers/printer_error.h"
#include "controls/printers/printer_papers.h"
#include "engine/base/app_exception.h"
#include "engine/base/units.h"
#include "engine/model/form/fv_form_info.h"
#include "engine/model/properties/property_map.h"
#include "platform/printing/forms.h"
#include "platform/printing/paper_table.h"

namespace fvcore {
namespace pp = platform::printing;
using fv::CPageSettings;

namespace {

// Form paper lengths are divided by this to get the tenths of a millimetre that device modes hold.
// 254 tenths make an inch, so this is 1,440,000 form units per inch.
constexpr double kFormUnitsPerTenthMm = 5669.291338582677;

}  // namespace

// Maps the form's own paper index to a device-mode paper code. Any index outside 0 to 5 becomes
// the user-defined size.
int FormPaperToDmPaper(int form_paper) {
    switch (form_paper) {
    case 0: return 8;
    case 1: return 12;
    case 2: return 9;
    case 3: return 13;
    case 4: return 11;
    case 5: return 43;
    default: return pp::kPaperUser;
    }
}

CXPrinter::CXPrinter(CXPrinters* owner, std::string name, bool placeholder) : owner_(owner), placeholder_(placeholder) {
    settings_.PrinterName = std::move(name);
}

CXPrinter::~CXPrinter() = default;

// ---- Loading

void CXPrinter::Load() {
    // This is checked before load_state_, so a printer whose collection is not bound fails even
    // when it was loaded before.
    if (!owner_ || !owner_->IsBound()) Raise(1050, kMsgNotStandalone);
    // Loads only once. Reset sets load_state_ back to 0 so the next call reads the queue again.
    if (load_state_ != 0) return;
    // The forms generation is read before the queue is asked. A form added during the query then
    // makes the saved info count as old, not current.
    const int forms_generation = pp::FormsGeneration();
    auto info = pp::GetPrinterInfo(settings_.PrinterName);
    // When the query fails, info_, settings_ and load_state_ keep their previous values.
    if (!info) Raise(482, kMsgNoPrinterInfo);
    info_ = std::move(info);
    forms_generation_ = forms_generation;
    settings_.DeviceName = info_->driver;
    settings_.FurtherNames[0] = info_->comment;
    settings_.FurtherNames[1] = info_->location;
    spooler_name_ = info_->name;
    port_ = info_->port;
    driver_config_name_ = info_->config_name;
    FillFromDevMode(info_->dev_mode);
    load_state_ = 1;
}

void CXPrinter::FillFromDevMode(const pp::DevMode& dm) {
    settings_.Orientation = static_cast<std::uint32_t>(dm.orientation);
    settings_.PaperSize = static_cast<std::uint32_t>(dm.paper_size);
    settings_.PaperLength = dm.paper_length;
    settings_.PaperWidth = dm.paper_width;
    // The scale is 100 when the driver reports no scale field.
    settings_.PrintScale = (dm.fields & pp::DM_SCALE) ? dm.scale : 100;
    settings_.Copies = dm.copies;
    settings_.PrintQuality = dm.print_quality;
    settings_.Color = dm.color;
    settings_.Duplex = dm.duplex;
    settings_.YResolution = dm.y_resolution;
    settings_.TTOption = dm.tt_option;
    settings_.Collate = dm.collate;
    settings_.PaperName = dm.form_name;
    settings_.DefaultSource = dm.default_source;
    settings_.FieldMask = dm.fields;
    dev_mode_ = dm;
    // The bin name is cleared first, so it stays empty when no bin in the loaded info matches the
    // default source.
    settings_.FurtherNames[2].clear();
    if (info_)
        for (const pp::Bin& bin : info_->bins)
            if (bin.number == dm.default_source) {
                settings_.FurtherNames[2] = bin.name;
                break;
            }
}

// Sets the field mask and counts the settings as loaded without asking the queue. dev_mode_ is not
// touched.
void CXPrinter::MarkLoaded(std::uint32_t field_mask) {
    settings_.FieldMask = field_mask;
    load_state_ = 1;
}

// Recorded changes are always dropped. The device mode is dropped only when something was loaded,
// and settings_ keep their values until the next Load.
void CXPrinter::Reset() {
    change_record_.RemoveAll();
    if (load_state_ != 0) {
        dev_mode_.reset();
        load_state_ = 0;
    }
}

void CXPrinter::EnsureLoaded() {
    // A placeholder never asks a queue. Its getters and setters work on settings_ alone.
    if (placeholder_) return;
    Load();
    if (load_state_ != 1) Raise(482, kMsgLoadFailed);
}

bool CXPrinter::SupportCheckOn() const {
    return owner_ && (owner_->HostLink().flags & CPrinterHostLink::kSupportCheck);
}

// Only when the host sets the support-check flag, every bit in `fields` must be in the loaded
// field mask. For example, asking for length and width when only length is supported raises 482.
void CXPrinter::Check(std::uint32_t fields) {
    if (!SupportCheckOn()) return;
    EnsureLoaded();
    if ((settings_.FieldMask & fields) != fields) Raise(482, kMsgNotSupported);
}

// A paper name passes when paper size is supported. Otherwise both length and width must be
// supported.
void CXPrinter::CheckForm() {
    if (!SupportCheckOn()) return;
    EnsureLoaded();
    if (settings_.FieldMask & pp::DM_PAPERSIZE) return;
    Check(pp::DM_PAPERLENGTH | pp::DM_PAPERWIDTH);
}

// Passes one property to settings_.ApplyChanges and adds the change list it produces to
// change_record_, without old values.
void CXPrinter::Record(std::uint16_t code, fv::PropertyValue value) {
    fv::CObjectChanges changes;
    changes.Changes.SetRecordOldValues(false);
    settings_.ApplyChanges(fv::CPropertyMap(code, std::move(value)), &changes.Changes);
    change_record_.AddChanges(changes);
}

// ---- Units

long CXPrinter::ToHostUnit(int tenths) const {
    // Unit 0 passes tenths of a millimetre through unchanged. Any other unit goes through form
    // units: 2100 tenths (210 mm) becomes about 11,905,512 form units before the conversion.
    const int unit = owner_ ? owner_->HostLink().unit : 0;
    if (unit == 0) return tenths;
    try {
        return fv::FormUnitsToUnit(tenths * kFormUnitsPerTenthMm, unit, true);
    } catch (const fv::CAppException&) {
        Raise(380, kMsgBadLength);
    }
}

// The reverse path, rounded to whole tenths. Unit 0 takes the value as tenths directly.
std::int16_t CXPrinter::FromHostUnit(long value) const {
    const int unit = owner_ ? owner_->HostLink().unit : 0;
    double tenths = static_cast<double>(value);
    if (unit != 0) {
        try {
            tenths = std::round(fv::UnitToFormUnits(static_cast<double>(value), unit, true) / kFormUnitsPerTenthMm);
        } catch (const fv::CAppException&) {
            Raise(380, kMsgBadLength);
        }
    }
    // The record keeps paper lengths in 16 bits: a longer paper would wrap
    // into a wrong (even negative) size.
    if (tenths < std::numeric_limits<std::int16_t>::min() || tenths > std::numeric_limits<std::int16_t>::max())
        Raise(380, kMsgBadLength);
    return static_cast<std::int16_t>(tenths);
}

// ---- Properties

std::string CXPrinter::PrinterName() const {
    if (!owner_ || !owner_->IsBound()) Raise(1050, kMsgNotStandalone);
    return settings_.PrinterName;
}

std::string CXPrinter::DeviceName() {
    EnsureLoaded();
    return settings_.DeviceName;
}

long CXPrinter::Orientation() {
    EnsureLoaded();
    Check(pp::DM_ORIENTATION);
    // Any stored orientation other than 2 reads as 1.
    return settings_.Orientation == 2 ? 2 : 1;
}

void CXPrinter::SetOrientation(long value) {
    EnsureLoaded();
    Check(pp::DM_ORIENTATION);
    Record(CPageSettings::kChangeOrientation, static_cast<std::int32_t>(value));
}

long CXPrinter::PaperSize() {
    EnsureLoaded();
    Check(pp::DM_PAPERSIZE);
    return static_cast<long>(settings_.PaperSize);
}

// Builds the table from the loaded info only while no form has been added since that info was
// read. Otherwise it starts from the printer name and port alone. AutoForm is 1 when there is no
// owner.
std::unique_ptr<CPrinterPapers> CXPrinter::Papers() {
    auto papers = info_ && forms_generation_ == pp::FormsGeneration()
                      ? std::make_unique<CPrinterPapers>(settings_.PrinterName, port_, *info_)
                      : std::make_unique<CPrinterPapers>(settings_.PrinterName, port_);
    papers->AutoForm = owner_ ? owner_->HostLink().auto_form : 1;
    return papers;
}

void CXPrinter::SetPaperSize(long value) {
    EnsureLoaded();
    Check(pp::DM_PAPERSIZE);
    // A placeholder only records the code, because there is no queue to look the paper up in.
    if (placeholder_) {
        Record(CPageSettings::kChangePaperSize, static_cast<std::int32_t>(value));
        return;
    }
    WriteSettingsToDevMode();
    int width = 0, length = 0;
    std::string name;
    const bool found = Papers()->FindPaper(value, &width, &length, &name);
    // An unknown code raises only under support checks, and never for the user-defined code. When
    // the paper is not found, the code is recorded alone and the old width, length and name stay.
    if (!found && SupportCheckOn() && value != pp::kPaperUser) Raise(482, kMsgNotSupported);
    Record(CPageSettings::kChangePaperSize, static_cast<std::int32_t>(value));
    // Size, width, length and name are recorded together, so all four describe the same paper of
    // the queue.
    if (found) {
        Record(CPageSettings::kChangePaperWidth, static_cast<std::int16_t>(width));
        Record(CPageSettings::kChangePaperLength, static_cast<std::int16_t>(length));
        Record(CPageSettings::kChangePaperName, name);
        settings_.ChangeFlag &= ~CPageSettings::kFixPaperName;
    }
}

long CXPrinter::PaperLength() {
    EnsureLoaded();
    Check(pp::DM_PAPERLENGTH);
    return ToHostUnit(settings_.PaperLength);
}

void CXPrinter::SetPaperLength(long value) {
    EnsureLoaded();
    Check(pp::DM_PAPERLENGTH);
    Record(CPageSettings::kChangePaperLength, FromHostUnit(value));
}

long CXPrinter::PaperWidth() {
    EnsureLoaded();
    Check(pp::DM_PAPERWIDTH);
    return ToHostUnit(settings_.PaperWidth);
}

void CXPrinter::SetPaperWidth(long value) {
    EnsureLoaded();
    Check(pp::DM_PAPERWIDTH);
    Record(CPageSettings::kChangePaperWidth, FromHostUnit(value));
}

short CXPrinter::PrintScale() const { return settings_.PrintScale; }

// The scale is recorded without a field check, and PrintScale reads settings_ without loading.
void CXPrinter::SetPrintScale(short value) {
    EnsureLoaded();
    Record(CPageSettings::kChangePrintScale, static_cast<std::int16_t>(value));
}

// Each expansion defines a getter and setter pair: load, check the field, then read settings_ or
// record the value. Both variants record the value as 16 bits.
#define FVCORE_SHORT_PROPERTY(Name, Member, Field, Code)               \
    short CXPrinter::Name() {                                          \
        EnsureLoaded();                                                \
        Check(Field);                                                  \
        return settings_.Member;                                       \
    }                                                                  \
    void CXPrinter::Set##Name(short value) {                           \
        EnsureLoaded();                                                \
        Check(Field);                                                  \
        Record(CPageSettings::Code, static_cast<std::int16_t>(value)); \
    }
#define FVCORE_LONG_PROPERTY(Name, Member, Field, Code)                \
    long CXPrinter::Name() {                                           \
        EnsureLoaded();                                                \
        Check(Field);                                                  \
        return settings_.Member;                                       \
    }                                                                  \
    void CXPrinter::Set##Name(long value) {                            \
        EnsureLoaded();                                                \
        Check(Field);                                                  \
        Record(CPageSettings::Code, static_cast<std::int16_t>(value)); \
    }

FVCORE_SHORT_PROPERTY(Copies, Copies, pp::DM_COPIES, kChangeCopies)
FVCORE_SHORT_PROPERTY(PrintQuality, PrintQuality, pp::DM_PRINTQUALITY, kChangePrintQuality)
FVCORE_SHORT_PROPERTY(YResolution, YResolution, pp::DM_YRESOLUTION, kChangeYResolution)
FVCORE_SHORT_PROPERTY(DefaultSource, DefaultSource, pp::DM_DEFAULTSOURCE, kChangeDefaultSource)
FVCORE_LONG_PROPERTY(Duplex, Duplex, pp::DM_DUPLEX, kChangeDuplex)
FVCORE_LONG_PROPERTY(Color, Color, pp::DM_COLOR, kChangeColor)
FVCORE_LONG_PROPERTY(TTOption, TTOption, pp::DM_TTOPTION, kChangeTTOption)
FVCORE_LONG_PROPERTY(Collate, Collate, pp::DM_COLLATE, kChangeCollate)

#undef FVCORE_SHORT_PROPERTY
#undef FVCORE_LONG_PROPERTY

std::string CXPrinter::PaperName() {
    EnsureLoaded();
    CheckForm();
    return settings_.PaperName;
}

void CXPrinter::SetPaperName(const std::string& value) {
    EnsureLoaded();
    CheckForm();
    if (placeholder_) {
        Record(CPageSettings::kChangePaperName, value);
        return;
    }
    // The settings are copied into dev_mode_ before the name is looked up, as in SetPaperSize.
    WriteSettingsToDevMode();
    int code = 0, width = 0, length = 0;
    const bool found = Papers()->FindPaperByName(value, &code, &width, &length);
    // A name not found is still recorded when support checks are off, but without a code or sizes.
    if (!found && SupportCheckOn()) Raise(482, kMsgNotSupported);
    Record(CPageSettings::kChangePaperName, value);
    if (found) {
        Record(CPageSettings::kChangePaperSize, static_cast<std::int32_t>(code));
        Record(CPageSettings::kChangePaperWidth, static_cast<std::int16_t>(width));
        Record(CPageSettings::kChangePaperLength, static_cast<std::int16_t>(length));
    }
}

unsigned short CXPrinter::DriverVersion() {
    EnsureLoaded();
    // 0 when loading left no device mode, as for a placeholder.
    return dev_mode_ ? dev_mode_->driver_version : 0;
}

std::string CXPrinter::DriverConfigName() {
    EnsureLoaded();
    return driver_config_name_;
}

std::string CXPrinter::Comment() {
    EnsureLoaded();
    return settings_.FurtherNames[0];
}

std::string CXPrinter::Location() {
    EnsureLoaded();
    return settings_.FurtherNames[1];
}

std::string CXPrinter::BinName() {
    EnsureLoaded();
    return settings_.FurtherNames[2];
}

// ---- Forms and papers

long CXPrinter::SetFormSize(const FormObjectRef& form) {
    // The form must belong to the same host control that the collection is bound to.
    if (!owner_ || !owner_->IsBound()) Raise(1050, kMsgNotStandalone);
    if (!form.form || !form.host_control || form.host_control != owner_->HostLink().host_control)
        Raise(380, kMsgBadObject);
    EnsureLoaded();
    // Form units become tenths of a millimetre, rounded: 11,905,512 form units give 2100 tenths.
    const auto length = static_cast<std::int16_t>(std::lround(form.form->PaperLength / kFormUnitsPerTenthMm));
    const auto width = static_cast<std::int16_t>(std::lround(form.form->PaperWidth / kFormUnitsPerTenthMm));
    const bool orientable = (settings_.FieldMask & pp::DM_ORIENTATION) != 0;
    const bool sizable = (settings_.FieldMask & pp::DM_PAPERSIZE) != 0;
    if (orientable) Record(CPageSettings::kChangeOrientation, static_cast<std::int32_t>(form.form->Orientation));
    const int code = FormPaperToDmPaper(form.form->PaperSize);
    long result = 0;
    std::int16_t paper_width = width, paper_length = length;
    if (sizable) {
        int c = code;
        // For a user-sized form, a matching printer form is looked up or added. On success its
        // code and size are used. Otherwise the code stays user-defined and the result becomes -22
        // when FindOrAddForm answered -6, and -18 for any other failure.
        if (c == pp::kPaperUser && !placeholder_) {
            WriteSettingsToDevMode();
            int w = 0, l = 0;
            const int found =
                Papers()->FindOrAddForm(&c, nullptr, &w, &l, form.form->PaperWidth, form.form->PaperLength, false);
            if (found == 0) {
                paper_width = static_cast<std::int16_t>(w);
                paper_length = static_cast<std::int16_t>(l);
            } else {
                c = code;
                result = found == -6 ? -22 : -18;
            }
        }
        Record(CPageSettings::kChangePaperSize, static_cast<std::int32_t>(c));
        settings_.ChangeFlag &= ~CPageSettings::kFixPaperName;
    }
    // Length and width are recorded even when the printer cannot set a paper size.
    Record(CPageSettings::kChangePaperLength, paper_length);
    Record(CPageSettings::kChangePaperWidth, paper_width);
    // Without orientation or paper-size support the answer is -18, whatever happened above.
    if (!orientable || !sizable) return -18;
    // A result of -22 skips this check. Otherwise a paper the printer does not take gives -21,
    // which replaces -18. The check uses the form's own code, not the form that was found.
    if (result != -22 && !IsAcceptablePaper(code, paper_width, paper_length)) return -21;
    return result;
}

// Accepts, in order: a placeholder; a known code other than user-defined; a known paper of the
// same size; and otherwise a user size, only if the driver allows user sizes and every bound the
// device mode reports is met, with a negative bound meaning no limit. For example, width 2100 with
// min_width 1000 and max_width -1 passes.
bool CXPrinter::IsAcceptablePaper(long code, int width, int length) {
    if (placeholder_) return true;
    auto papers = Papers();
    if (code != pp::kPaperUser && papers->FindPaper(code, nullptr, nullptr, nullptr)) return true;
    if (papers->FindPaperBySize(width, length, nullptr, nullptr)) return true;
    const auto& info = papers->Info();
    if (!info || !info->user_sizes) return false;
    const std::uint32_t fields = info->dev_mode.fields;
    const auto& b = info->bounds;
    const auto within = [](int v, int lo, int hi) { return (lo < 0 || v >= lo) && (hi < 0 || v <= hi); };
    if ((fields & pp::DM_PAPERWIDTH) && !within(width, b.min_width, b.max_width)) return false;
    if ((fields & pp::DM_PAPERLENGTH) && !within(length, b.min_length, b.max_length)) return false;
    return width > 0 && length > 0;
}

// ---- Device modes and jobs

void CXPrinter::WriteSettingsToDevMode() {
    // Copies only the fields that the device mode lists. Scale is reset to 100, and paper size,
    // length and width are left to FillDevMode and ApplyPageSettings.
    if (!dev_mode_) return;
    pp::DevMode& dm = *dev_mode_;
    if (dm.fields & pp::DM_ORIENTATION) dm.orientation = static_cast<std::int16_t>(settings_.Orientation);
    dm.scale = 100;
    if (dm.fields & pp::DM_COPIES) dm.copies = settings_.Copies;
    if (dm.fields & pp::DM_PRINTQUALITY) dm.print_quality = settings_.PrintQuality;
    if (dm.fields & pp::DM_COLOR) dm.color = settings_.Color;
    if (dm.fields & pp::DM_DUPLEX) dm.duplex = settings_.Duplex;
    if (dm.fields & pp::DM_YRESOLUTION) dm.y_resolution = settings_.YResolution;
    if (dm.fields & pp::DM_TTOPTION) dm.tt_option = settings_.TTOption;
    if (dm.fields & pp::DM_COLLATE) dm.collate = settings_.Collate;
    if (dm.fields & pp::DM_DEFAULTSOURCE) dm.default_source = settings_.DefaultSource;
}

// Gives the complete device mode, including the paper fields and the scale, or null when there is
// none.
const pp::DevMode* CXPrinter::FillDevMode() {
    EnsureLoaded();
    if (!dev_mode_) return nullptr;
    pp::DevMode& dm = *dev_mode_;
    WriteSettingsToDevMode();
    if (dm.fields & pp::DM_PAPERSIZE) dm.paper_size = static_cast<std::int16_t>(settings_.PaperSize);
    if (dm.fields & pp::DM_PAPERLENGTH) dm.paper_length = settings_.PaperLength;
    if (dm.fields & pp::DM_PAPERWIDTH) dm.paper_width = settings_.PaperWidth;
    if (dm.fields & pp::DM_SCALE) dm.scale = settings_.PrintScale;
    return &dm;
}

void CXPrinter::ApplyPageSettings(pp::PrintJob& job, const CPageSettings* record) {
    if (!dev_mode_ && load_state_ == 0) Load();
    if (!dev_mode_) return;
    // A page's record replaces settings_ for this page. Only without a record are the other
    // settings_ fields copied in as well.
    const CPageSettings& source = record ? *record : settings_;
    pp::DevMode& dm = *dev_mode_;
    if (dm.fields & pp::DM_ORIENTATION) dm.orientation = static_cast<std::int16_t>(source.Orientation);
    dm.scale = 100;
    if (!record) WriteSettingsToDevMode();
    int code = static_cast<int>(source.PaperSize);
    int width = source.PaperWidth, length = source.PaperLength;
    // A user-defined size is swapped for a matching printer form when one is found or added (true
    // lets it add). When that fails, the user code and the record's sizes stay.
    if (code == pp::kPaperUser) {
        int c = code, w = width, l = length;
        if (Papers()->FindOrAddForm(&c, nullptr, &w, &l, width, length, true) == 0) {
            code = c;
            width = w;
            length = l;
        }
    }
    if (dm.fields & pp::DM_PAPERSIZE) dm.paper_size = static_cast<std::int16_t>(code);
    // For a user size, length and width are written even when the device mode does not list those
    // fields.
    if ((dm.fields & pp::DM_PAPERLENGTH) || source.PaperSize == pp::kPaperUser)
        dm.paper_length = static_cast<std::int16_t>(length);
    if ((dm.fields & pp::DM_PAPERWIDTH) || source.PaperSize == pp::kPaperUser)
        dm.paper_width = static_cast<std::int16_t>(width);
    // A form is a paper of the printer: the job finds its size by code.
    if (dev_mode_cache_)
        dev_mode_cache_->ResetDC(job, dm);
    else if (!job.ResetDC(dm))
        job.ResetDC(dm);
}

// Returns 1 when the info context opens with the filled device mode, and 0 otherwise, including
// when loading gave no device mode or info.
long CXPrinter::CreateDC(pp::InfoContext& context) {
    Load();
    if (!dev_mode_ || !info_) return 0;
    return context.Open(*info_, *FillDevMode()) ? 1 : 0;
}

long CXPrinter::StartDoc(const std::string& document_name, pp::PrintJob& job) {
    Load();
    // -11 when not loaded or when there is no device mode, -12 when the job did not start, and
    // otherwise the job id.
    if (load_state_ != 1 || !FillDevMode()) return -11;
    // The queue's settings as loaded serve the job while no user paper form
    // was added since; the job then reuses the server's answer they came from.
    const bool current = info_ && forms_generation_ == pp::FormsGeneration();
    const int id =
        current ? job.Start(*info_, document_name, *dev_mode_) : job.Start(spooler_name_, document_name, *dev_mode_);
    if (id <= 0) return -12;
    // The cache is made once and then refilled with each job's starting device mode, which
    // ApplyPageSettings resets pages through.
    if (!dev_mode_cache_) dev_mode_cache_ = std::make_unique<CDevModeCache>();
    dev_mode_cache_->Reset();
    dev_mode_cache_->Store(*dev_mode_);
    return id;
}

void CXPrinter::TakeDevMode(const pp::DevMode& dev_mode) {
    // Loads first so the bin name can be found in info_, then takes the given device mode for
    // settings_ and dev_mode_.
    if (load_state_ == 0) Load();
    FillFromDevMode(dev_mode);
}

}  // namespace fvcore
