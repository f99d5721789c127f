/*
 * Holds the viewer control's stored properties and moves them to and from two stored forms through
 * one exchange interface. CBagPropExchange reads and writes named values in a property bag,
 * leaving out values equal to their defaults. CArchivePropExchange reads and writes the same
 * values without names, in order, to a binary archive. ExchangeBagProperties and the stream
 * functions call the shared helpers in a fixed order, so loading must follow the order used for
 * saving. KeepStoredValuesInRange is a separate step: it resets loaded values that are out of
 * range.
 */
#include "controls/view/view_properties.h"

#include "engine/base/units.h"
#include "platform/archive/archive.h"
#include "platform/archive/memory_file.h"
#include "platform/automation/automation_error.h"
#include "platform/log/log.h"

namespace fv {
namespace {

namespace pa = platform::automation;
namespace ar = platform::archive;

// The stock properties the control keeps: Enabled alone.
constexpr std::int32_t kStockPropEnabled = 0x40;

// The properties after the version, the extent and the stock block, in
// the order both stored forms keep them.
void ExchangeOwnProperties(CPropExchange& px, CViewProperties& p) {
    // Strings have no default argument; the bag form leaves out and loads back an empty string,
    // and the stream form always stores them.
    px.ExchangeString("DocumentPath", p.DocumentPath);
    px.ExchangeString("WorkPath", p.WorkPath);
    px.ExchangeLong("PrintMode", p.PrintMode, 0);
    px.ExchangeLong("ViewScaleMode", p.ViewScaleMode, 3);
    px.ExchangeLong("ViewScale", p.ViewScale, 100);
    px.ExchangeLong("ShowFormFrame", p.ShowFormFrame, 0);
    px.ExchangeColor("FormFrameColor", p.FormFrameColor, 255);
    px.ExchangeLong("ShowHardwareOffset", p.ShowHardwareOffset, 0);
    px.ExchangeColor("HardwareOffsetColor", p.HardwareOffsetColor, 0xC8FFC8);
    px.ExchangeLong("ShowToolBars", p.ShowToolBars, 7);
    px.ExchangeLong("AutoAddForm", p.AutoAddForm, 1);
    px.ExchangeLong("Flags", p.Flags, 0);
    px.ExchangeLong("Unit", p.Unit, kUnitMm100);
    px.ExchangeLong("ShowStatusBar", p.ShowStatusBar, 1);
    px.ExchangeString("DocumentFileName", p.DocumentFileName);
}

// The version is always written; what was loaded is not needed (the one
// version there is).
void ExchangeVersion(CPropExchange& px) {
    // On save the constant is written; on load the stored value lands in this local and is
    // dropped, so no version check takes place.
    std::int32_t version = static_cast<std::int32_t>(CViewProperties::kVersion);
    px.ExchangeLong("_Version", version, 0);
}

// On save the mask is always the Enabled bit, so Enabled is written. On load the stored mask
// decides: from a bag without "_StockProps" the mask takes its default 0, Enabled is not read and
// keeps its prior value.
void ExchangeStockProperties(CPropExchange& px, CViewProperties& p) {
    std::int32_t mask = kStockPropEnabled;
    px.ExchangeLong("_StockProps", mask, 0);
    if (mask & kStockPropEnabled) px.ExchangeLong("Enabled", p.Enabled, 1);
}

}  // namespace

// The colour's bits go through the signed exchange unchanged and come back: 0xC8FFC8 stays
// 0xC8FFC8, and a value above 0x7FFFFFFF is stored as a negative number.
void CPropExchange::ExchangeColor(std::string_view name, std::uint32_t& value, std::uint32_t default_value) {
    auto v = static_cast<std::int32_t>(value);
    ExchangeLong(name, v, static_cast<std::int32_t>(default_value));
    value = static_cast<std::uint32_t>(v);
}

// Loading: a missing name gives the default, and a stored value that to_i4 rejects with an
// AutomationError is logged and replaced by the default. Saving: a value equal to its default is
// skipped unless save_all_ is set.
void CBagPropExchange::ExchangeLong(std::string_view name, std::int32_t& value, std::int32_t default_value) {
    if (loading_) {
        const auto stored = bag_.Read(name);
        try {
            value = stored ? stored->to_i4() : default_value;
        } catch (const pa::AutomationError&) {
            platform::log::write("FvView", "stored property " + std::string(name) + " is no number; default used");
            value = default_value;
        }
    } else if (save_all_ || value != default_value) {
        bag_.Write(name, pa::Variant(value));
    }
}

void CBagPropExchange::ExchangeString(std::string_view name, std::string& value) {
    if (loading_) {
        const auto stored = bag_.Read(name);
        // A stored value of any other variant type gives an empty string, not an error.
        value = stored && stored->type() == pa::VT_BSTR ? stored->to_string() : std::string();
    } else if (save_all_ || !value.empty()) {
        bag_.Write(name, pa::Variant(value));
    }
}

CArchivePropExchange::CArchivePropExchange(ar::Archive& archive) : ar_(archive) {}

bool CArchivePropExchange::IsLoading() const { return ar_.is_loading(); }

// The name and default are ignored: the position in the stream is all that identifies a value, so
// every call must come in the same order on save and load.
void CArchivePropExchange::ExchangeLong(std::string_view, std::int32_t& value, std::int32_t) {
    if (ar_.is_loading())
        value = ar_.read_i32();
    else
        ar_.write_i32(value);
}

void CArchivePropExchange::ExchangeString(std::string_view, std::string& value) {
    if (ar_.is_loading())
        value = ar_.read_string();
    else
        ar_.write_string(value);
}

void ExchangeBagProperties(CPropExchange& px, CViewProperties& properties) {
    ExchangeVersion(px);
    ExchangeStockProperties(px, properties);
    ExchangeOwnProperties(px, properties);
}

// Works on a copy because the exchange takes non-const references on both directions. The archive
// is closed and destroyed inside the block before the bytes are taken from the file.
std::string SaveViewStream(const CViewProperties& properties) {
    CViewProperties p = properties;
    ar::MemoryFile file;
    {
        ar::Archive archive(file, ar::Archive::Mode::store);
        CArchivePropExchange px(archive);
        ExchangeVersion(px);
        px.ExchangeLong("_ExtentX", p.ExtentX, 0);
        px.ExchangeLong("_ExtentY", p.ExtentY, 0);
        ExchangeStockProperties(px, p);
        ExchangeOwnProperties(px, p);
        archive.close();
    }
    return file.release();
}

// Reads in the order SaveViewStream writes. Values are taken as stored, with no range check;
// KeepStoredValuesInRange does that afterwards.
CViewProperties LoadViewStream(std::string_view bytes) {
    CViewProperties p;
    ar::MemoryFile file{std::string(bytes)};
    ar::Archive archive(file, ar::Archive::Mode::load);
    CArchivePropExchange px(archive);
    ExchangeVersion(px);
    px.ExchangeLong("_ExtentX", p.ExtentX, 0);
    px.ExchangeLong("_ExtentY", p.ExtentY, 0);
    ExchangeStockProperties(px, p);
    ExchangeOwnProperties(px, p);
    return p;
}

bool KeepStoredValuesInRange(CViewProperties& p) {
    const CViewProperties defaults;
    bool changed = false;
    // Logs the bad value, puts the default from a default-built CViewProperties in its place and
    // marks the result; a valid value is left as it is.
    const auto keep = [&](std::int32_t& value, bool valid, std::int32_t default_value, const char* name) {
        if (valid) return;
        platform::log::write("FvView", std::string("stored ") + name + " " + std::to_string(value) +
                                           " is out of range; the default is used");
        value = default_value;
        changed = true;
    };
    keep(p.PrintMode, p.PrintMode >= 0 && p.PrintMode <= 4, defaults.PrintMode, "PrintMode");
    keep(p.ViewScaleMode, p.ViewScaleMode >= 0 && p.ViewScaleMode <= 3, defaults.ViewScaleMode, "ViewScaleMode");
    keep(p.ViewScale, p.ViewScale >= 10 && p.ViewScale <= 800, defaults.ViewScale, "ViewScale");
    // A unit is known only if it survives the round trip to folUnit and back; an id that maps to a
    // different folUnit value and back to another id fails. For example, a ViewScale of 5 is below
    // 10, so it becomes 100 and the function answers true.
    keep(p.Unit, UnitIdOfFolUnit(FolUnitOfUnitId(p.Unit)) == p.Unit, defaults.Unit, "Unit");
    return changed;
}

}  // namespace fv
