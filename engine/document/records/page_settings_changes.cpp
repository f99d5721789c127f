/*
 * Applies a map of printer-setting changes, keyed by change code, to a CPageSettings and can log
 * each change into a CChangeDataList. ApplyChanges sends each known code to SetShort, SetLong or
 * SetString. Each of these converts the incoming PropertyValue, passes the member's current value
 * and the new value to Record, and only then overwrites the member. Record keeps just one of the
 * two values, chosen by the list's RecordsOldValues(). Every applied code also sets a ChangeFlag
 * bit at its offset from kChangeOrientation.
 */
#include <stdexcept>
#include <variant>

#include "engine/document/records/page_settings.h"
#include "engine/model/properties/change_data.h"
#include "engine/model/properties/change_data_list.h"
#include "engine/model/properties/property_map.h"
#include "engine/model/properties/property_types.h"
#include "platform/text/cp932.h"

namespace fv {
namespace {

// An int16 alternative is widened to int32, and any other alternative throws
// std::invalid_argument. ApplyChanges applies codes one at a time, so the changes made before the
// bad one stay applied.
std::int32_t LongOf(const PropertyValue& value, std::uint16_t code) {
    if (const auto* v = std::get_if<std::int32_t>(&value)) return *v;
    if (const auto* v = std::get_if<std::int16_t>(&value)) return *v;
    throw std::invalid_argument("printer change " + std::to_string(code) + " holds a value of another type");
}

// A null list logs nothing. The size argument is stored as given, so each caller passes the byte
// size of the value that is kept.
void Record(CChangeDataList* records, std::uint16_t code, std::uint16_t type, std::uint32_t size,
            PropertyValue old_value, PropertyValue new_value) {
    if (!records) return;
    records->AddTail(std::make_unique<CChangeData>(
        code, type, size, records->RecordsOldValues() ? std::move(old_value) : std::move(new_value)));
}

void SetShort(CChangeDataList* records, std::uint16_t code, std::int16_t& member, const PropertyValue& value) {
    // Narrowing to int16 keeps the low 16 bits, so an int32 of 70000 is stored as 4464.
    const auto v = static_cast<std::int16_t>(LongOf(value, code));
    Record(records, code, kPropShort, 2, member, v);
    member = v;
}

void SetLong(CChangeDataList* records, std::uint16_t code, std::uint32_t& member, const PropertyValue& value) {
    const std::int32_t v = LongOf(value, code);
    // The unsigned member is recorded as a signed long so that old and new share kPropLong; a
    // member of 0xFFFFFFFF is recorded as -1.
    Record(records, code, kPropLong, 4, static_cast<std::int32_t>(member), v);
    member = static_cast<std::uint32_t>(v);
}

void SetString(CChangeDataList* records, std::uint16_t code, std::string& member, const PropertyValue& value) {
    const std::string& v = PropertyValueAs<std::string>(value, code);
    // The recorded size must describe the string that is kept, so the width comes from the old
    // member or from the new value to match. For example, "A4" has width 2, plus 1 gives size 3.
    const auto& recorded = records && records->RecordsOldValues() ? member : v;
    Record(records, code, kPropString, static_cast<std::uint32_t>(platform::text::cp932_width(recorded) + 1), member,
           v);
    member = v;
}

}  // namespace

void CPageSettings::ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) {
    for (const auto& [code, value] : changes) {
        switch (code) {
        case kChangeOrientation: SetLong(records, code, Orientation, value); break;
        case kChangePaperSize: SetLong(records, code, PaperSize, value); break;
        case kChangePaperLength: SetShort(records, code, PaperLength, value); break;
        case kChangePaperWidth: SetShort(records, code, PaperWidth, value); break;
        case kChangePrintScale: SetShort(records, code, PrintScale, value); break;
        case kChangeCopies: SetShort(records, code, Copies, value); break;
        case kChangePrintQuality: SetShort(records, code, PrintQuality, value); break;
        case kChangeColor: SetShort(records, code, Color, value); break;
        case kChangeDuplex: SetShort(records, code, Duplex, value); break;
        case kChangeYResolution: SetShort(records, code, YResolution, value); break;
        case kChangeTTOption: SetShort(records, code, TTOption, value); break;
        case kChangeCollate: SetShort(records, code, Collate, value); break;
        case kChangePaperName: SetString(records, code, PaperName, value); break;
        case kChangeDefaultSource: SetShort(records, code, DefaultSource, value); break;
        case kChangeDirectPrint: SetLong(records, code, DirectPrint, value); break;
        default: continue;
        }
        // Unknown codes skip this line through continue and leave ChangeFlag unchanged.
        ChangeFlag |= 1u << (code - kChangeOrientation);
    }
}

}  // namespace fv
