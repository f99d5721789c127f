#pragma once
// The change operations of every ApplyChanges: a member takes a new value,
// and a change that really changes something is recorded.
//
// Common rule: a new value equal to the member changes nothing and records
// nothing. Otherwise, when a record list is given, a CChangeData with the
// code, the type and a copy of the old value (a list that records old
// values) or of the new value is appended; then the member takes the value.

#include <cstdint>
#include <string>

#include "engine/model/properties/change_data_list.h"

namespace fv {

// 16-bit member: type 1, size 2.
void ApplyShortChange(CChangeDataList* list, std::uint16_t code, std::int16_t& member, std::int16_t value);
// A 16-bit value kept in a 32-bit member: compared and recorded through its
// 16-bit form (type 1, size 2); the member takes it sign-extended.
void ApplyEnumChange(CChangeDataList* list, std::uint16_t code, std::int32_t& member, std::int16_t value);
// 32-bit member, signed or unsigned: type 2, size 4.
void ApplyLongChange(CChangeDataList* list, std::uint16_t code, std::int32_t& member, std::int32_t value);
void ApplyLongChange(CChangeDataList* list, std::uint16_t code, std::uint32_t& member, std::int32_t value);
// Text: type 3 (7 for the picture files 69 and 1002 in a list that records
// new values), size its code-page-932 length + 1.
void ApplyStringChange(CChangeDataList* list, std::uint16_t code, std::string& member, const std::string& value);
// Bytes: type 10, size the byte count of the copy (no value when 0).
void ApplyBufferChange(CChangeDataList* list, std::uint16_t code, CByteBuffer& member, const CByteBuffer& value);
// A vertex, compared by its point only: type 9, size 20; the record holds a
// whole vertex, the member takes only the point.
void ApplyVertexChange(CChangeDataList* list, std::uint16_t code, CPolygonVertex& member, const CPolygonVertex& value);
// A string list: type 11, size 1.
void ApplyStringListChange(CChangeDataList* list, std::uint16_t code, CStringList& member, const CStringList& value);

// The same with the value as a CPropertyMap holds it (std::invalid_argument
// when the value is of another type than the member).
void ApplyShortChange(CChangeDataList* list, std::uint16_t code, std::int16_t& member, const PropertyValue& value);
void ApplyEnumChange(CChangeDataList* list, std::uint16_t code, std::int32_t& member, const PropertyValue& value);
void ApplyLongChange(CChangeDataList* list, std::uint16_t code, std::int32_t& member, const PropertyValue& value);
void ApplyLongChange(CChangeDataList* list, std::uint16_t code, std::uint32_t& member, const PropertyValue& value);
void ApplyStringChange(CChangeDataList* list, std::uint16_t code, std::string& member, const PropertyValue& value);
void ApplyBufferChange(CChangeDataList* list, std::uint16_t code, CByteBuffer& member, const PropertyValue& value);
void ApplyVertexChange(CChangeDataList* list, std::uint16_t code, CPolygonVertex& member, const PropertyValue& value);
void ApplyStringListChange(CChangeDataList* list, std::uint16_t code, CStringList& member, const PropertyValue& value);

}  // namespace fv
