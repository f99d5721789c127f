// The control's persisted settings: the four directories and the unit, kept
// by the host's form either by name (a property bag) or as the binary
// stream of a saved form: the version, the control's extent, its stock
// properties (it uses none: an empty mask), the form, image, document and
// work paths as strings, and the unit id.
//
// Either way a loaded unit also reaches FvCore, so that the printers speak
// the host's unit from the start.
#include "controls/draw/fv_draw_ctrl.h"
#include "controls/draw/fv_draw_window.h"
#include "engine/automation/enum_mappings.h"
#include "engine/base/units.h"
#include "platform/archive/archive.h"
#include "platform/archive/archive_exception.h"
#include "platform/archive/memory_file.h"
#include "platform/log/log.h"

namespace fv {
namespace {

namespace pa = platform::automation;
namespace ar = platform::archive;

constexpr int kDefaultUnit = 3;
constexpr const char* kVersionName = "_Version";

// A unit id the control can work in; the default for any other.
int CheckedUnit(std::int64_t unit) {
    const bool known = unit >= 0 && unit <= 0xFFFF && UnitToInternal(UnitFromInternal(static_cast<int>(unit))) == unit;
    return known ? static_cast<int>(unit) : kDefaultUnit;
}

std::string StringOf(const PropertyBag& bag, const char* name) {
    const auto found = bag.find(name);
    if (found == bag.end() || found->second.type() == pa::VT_NULL || found->second.type() == pa::VT_EMPTY) return {};
    return found->second.to_string();
}

}  // namespace

void CFvDrawCtrl::SaveProperties(PropertyBag& bag) const {
    bag[kVersionName] = pa::Variant(static_cast<std::int32_t>(kPersistVersion));
    bag["WorkPath"] = pa::Variant(work_path_);
    bag["ImagePath"] = pa::Variant(image_path_);
    bag["DocumentPath"] = pa::Variant(document_path_);
    bag["FormPath"] = pa::Variant(form_path_);
    bag["Unit"] = pa::Variant(static_cast<std::int32_t>(unit_));
}

void CFvDrawCtrl::LoadProperties(const PropertyBag& bag) {
    SetWorkPath(StringOf(bag, "WorkPath"));
    image_path_ = StringOf(bag, "ImagePath");
    document_path_ = StringOf(bag, "DocumentPath");
    form_path_ = StringOf(bag, "FormPath");
    const auto unit = bag.find("Unit");
    unit_ = unit == bag.end() ? kDefaultUnit : CheckedUnit(unit->second.to_i4());
    if (printers_ready_) printers_.SetPrinterUnit(unit_);
}

std::string CFvDrawCtrl::SaveBinary() const {
    ar::MemoryFile file;
    {
        ar::Archive out(file, ar::Archive::Mode::store);
        out.write_u32(kPersistVersion);
        out.write_i32(FvDrawWindow::kExtentHimetric);
        out.write_i32(FvDrawWindow::kExtentHimetric);
        out.write_u32(0);  // no stock properties
        for (const std::string* path : {&form_path_, &image_path_, &document_path_, &work_path_})
            out.write_string(*path);
        out.write_i32(unit_);
        out.close();
    }
    return file.release();
}

bool CFvDrawCtrl::LoadBinary(std::string_view stream) {
    ar::MemoryFile file(stream);
    std::string paths[4];
    std::int32_t unit = kDefaultUnit;
    try {
        ar::Archive in(file, ar::Archive::Mode::load);
        if (in.read_u32() != kPersistVersion) return false;
        in.read_i32();  // the extent is always the control's own
        in.read_i32();
        if (in.read_u32() != 0) return false;  // stock properties this control never writes
        for (std::string& path : paths) path = in.read_string();
        unit = in.read_i32();
    } catch (const ar::ArchiveException& e) {
        platform::log::write("FvDraw", std::string("the saved settings do not read: ") + e.what());
        return false;
    }
    form_path_ = paths[0];
    image_path_ = paths[1];
    document_path_ = paths[2];
    SetWorkPath(paths[3]);
    unit_ = CheckedUnit(unit);
    if (printers_ready_) printers_.SetPrinterUnit(unit_);
    return true;
}

}  // namespace fv
