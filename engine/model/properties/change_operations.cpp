/*
 * Assigns a new value to a property member and, when a change list is given, first appends a
 * CChangeData holding either the value replaced or the new one, as the list asks. Each typed
 * function returns at once when the value is unchanged, so nothing is recorded and the member is
 * left alone. The PropertyValue overloads convert the value with PropertyValueAs and then call the
 * typed overload of the same name.
 */
#include "engine/model/properties/change_operations.h"

#include "platform/text/cp932.h"

namespace fv {
namespace {

// Appends the record of a change when there is a list: the old or the new
// value, as the list keeps.
template <typename T, typename SizeOf>
void Record(CChangeDataList* list, std::uint16_t code, std::uint16_t type, const T& old_value, const T& new_value,
            SizeOf size_of) {
    // A null list means the change is applied without any record.
    if (list == nullptr) return;
    const T& kept = list->RecordsOldValues() ? old_value : new_value;
    // This must run before the member is assigned, because old_value may be a reference to the
    // member itself.
    list->AddTail(std::make_unique<CChangeData>(code, type, size_of(kept), PropertyValue(kept)));
}

}  // namespace

void ApplyShortChange(CChangeDataList* list, std::uint16_t code, std::int16_t& member, std::int16_t value) {
    if (member == value) return;
    Record(list, code, kPropShort, member, value, [](auto) { return 2u; });
    member = value;
}

void ApplyEnumChange(CChangeDataList* list, std::uint16_t code, std::int32_t& member, std::int16_t value) {
    // Only the low 16 bits are compared: a member of 65537 and a value of 1 count as equal, and
    // nothing changes.
    const auto old_value = static_cast<std::int16_t>(member);
    if (old_value == value) return;
    Record(list, code, kPropShort, old_value, value, [](auto) { return 2u; });
    member = value;
}

void ApplyLongChange(CChangeDataList* list, std::uint16_t code, std::int32_t& member, std::int32_t value) {
    if (member == value) return;
    Record(list, code, kPropLong, member, value, [](auto) { return 4u; });
    member = value;
}

void ApplyLongChange(CChangeDataList* list, std::uint16_t code, std::uint32_t& member, std::int32_t value) {
    // The unsigned member goes through a signed copy, so its bits are compared and recorded as a
    // long; 0xFFFFFFFF compares equal to -1.
    auto as_signed = static_cast<std::int32_t>(member);
    ApplyLongChange(list, code, as_signed, value);
    member = static_cast<std::uint32_t>(as_signed);
}

void ApplyStringChange(CChangeDataList* list, std::uint16_t code, std::string& member, const std::string& value) {
    if (member == value) return;
    // Codes 69 and 1002 are tagged as a file path, but only in lists that keep new values.
    const bool file_path = (code == 69 || code == 1002) && list != nullptr && !list->RecordsOldValues();
    Record(list, code, file_path ? kPropFilePath : kPropString, member, value,
           [](const std::string& s) { return static_cast<std::uint32_t>(platform::text::cp932_width(s) + 1); });
    member = value;
}

void ApplyBufferChange(CChangeDataList* list, std::uint16_t code, CByteBuffer& member, const CByteBuffer& value) {
    if (member == value) return;
    if (list != nullptr) {
        const CByteBuffer& kept = list->RecordsOldValues() ? member : value;
        PropertyValue copy;
        // An empty buffer is recorded with size 0 and no value, so HasValue on that record is
        // false.
        if (kept.GetSize() > 0) copy = kept;
        list->AddTail(std::make_unique<CChangeData>(code, kPropBuffer, kept.GetSize(), std::move(copy)));
    }
    member = value;
}

void ApplyVertexChange(CChangeDataList* list, std::uint16_t code, CPolygonVertex& member, const CPolygonVertex& value) {
    // Only the point is compared and assigned, and the member's other vertex fields stay as they
    // were, though the record keeps the whole vertex.
    if (member.point == value.point) return;
    Record(list, code, kPropVertex, member, value, [](auto) { return 20u; });
    member.point = value.point;
}

void ApplyStringListChange(CChangeDataList* list, std::uint16_t code, CStringList& member, const CStringList& value) {
    if (!StringListsDiffer(member, value)) return;
    // String lists are recorded with size 1, whatever their length.
    Record(list, code, kPropStringList, member, value, [](auto&) { return 1u; });
    CopyStringList(member, value);
}

void ApplyShortChange(CChangeDataList* list, std::uint16_t code, std::int16_t& member, const PropertyValue& value) {
    ApplyShortChange(list, code, member, PropertyValueAs<std::int16_t>(value, code));
}

void ApplyEnumChange(CChangeDataList* list, std::uint16_t code, std::int32_t& member, const PropertyValue& value) {
    ApplyEnumChange(list, code, member, PropertyValueAs<std::int16_t>(value, code));
}

void ApplyLongChange(CChangeDataList* list, std::uint16_t code, std::int32_t& member, const PropertyValue& value) {
    ApplyLongChange(list, code, member, PropertyValueAs<std::int32_t>(value, code));
}

void ApplyLongChange(CChangeDataList* list, std::uint16_t code, std::uint32_t& member, const PropertyValue& value) {
    ApplyLongChange(list, code, member, PropertyValueAs<std::int32_t>(value, code));
}

void ApplyStringChange(CChangeDataList* list, std::uint16_t code, std::string& member, const PropertyValue& value) {
    ApplyStringChange(list, code, member, PropertyValueAs<std::string>(value, code));
}

void ApplyBufferChange(CChangeDataList* list, std::uint16_t code, CByteBuffer& member, const PropertyValue& value) {
    ApplyBufferChange(list, code, member, PropertyValueAs<CByteBuffer>(value, code));
}

void ApplyVertexChange(CChangeDataList* list, std::uint16_t code, CPolygonVertex& member, const PropertyValue& value) {
    ApplyVertexChange(list, code, member, PropertyValueAs<CPolygonVertex>(value, code));
}

void ApplyStringListChange(CChangeDataList* list, std::uint16_t code, CStringList& member, const PropertyValue& value) {
    ApplyStringListChange(list, code, member, PropertyValueAs<CStringList>(value, code));
}

}  // namespace fv
