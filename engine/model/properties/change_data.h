#pragma once
// CChangeData: one recorded property change (code, value type, value size,
// value), as undo lists keep old values and page records keep new ones.

#include <cstdint>

#include "engine/model/properties/property_value.h"
#include "engine/model/serial/archive_types.h"

namespace fv {

class CChangeData : public CObject {
public:
    static const CRuntimeClass classCChangeData;  // "CChangeData", schema 0
    static std::unique_ptr<CObject> CreateObject();

    CChangeData() = default;
    // A 32-bit value: type 2, size 4.
    CChangeData(std::uint16_t code, std::int32_t value);
    CChangeData(std::uint16_t code, std::uint16_t type, std::uint32_t size, PropertyValue value)
        : code(code), type(type), size(size), value(std::move(value)) {}

    const CRuntimeClass& runtime_class() const final { return classCChangeData; }
    void serialize(CArchive& ar) final { Serialize(ar); }

    // Storing: code and type (16 bits each), then by type: 1 the 16-bit
    // value, 2 the 32-bit value, 3 the size and that many bytes (code page
    // 932 and the NUL), 4 the 16 bytes, 9 the vertex, 11 the string list;
    // the other types write nothing more. Loading reads the same and sets the
    // size (2, 4, stored, 16, 20, 1); any other type has size 0 and no value.
    void Serialize(CArchive& ar);

    bool HasValue() const { return !std::holds_alternative<std::monostate>(value); }

    std::uint16_t code = 0;
    std::uint16_t type = 0;
    std::uint32_t size = 0;
    PropertyValue value;
};

}  // namespace fv
