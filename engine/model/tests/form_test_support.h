#pragma once
// Helpers of the form tests: a sample form with every kind of line art,
// saving and loading whole forms through an archive in memory, a
// field-by-field comparison of two forms, and a byte builder for records
// as older editors wrote them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/model/form/fv_fed_object.h"

namespace fv::testing {

// The sample form: form information, three fonts, two layers holding lines
// (with arrow heads unless `legacy_only`), boxes, circles, arcs, polygons of
// every kind, with distinct identifiers and drawing orders. With
// `legacy_only` every value is one the legacy format keeps (default pen
// caps, visible objects, no arrow heads, no reserved bytes).
std::unique_ptr<FvFedObject> MakeSampleForm(bool legacy_only);

// The form as the first object record of an archive, and back (the reader
// asks for an FvFedObject).
std::string SaveForm(FvFedObject& form);
std::unique_ptr<FvFedObject> LoadForm(std::string_view bytes);

// Sets the stored schema of every class record of the model in the bytes,
// as an older editor wrote it (this engine writes its classes' schema 20
// even in the legacy save mode).
std::string WithClassSchema(std::string bytes, std::uint16_t schema);

// Every stored and copied member of the two forms is equal (identifiers,
// drawing orders and group members included; owners and layers only as
// "belongs to its own form").
void ExpectSameForm(const FvFedObject& expected, const FvFedObject& actual);

// Little-endian bytes, built field by field.
class Bytes {
public:
    Bytes& U8(std::uint8_t v);
    Bytes& U16(std::uint16_t v);
    Bytes& U32(std::uint32_t v);
    Bytes& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
    Bytes& Zeros(std::size_t n);
    // A short archive string (below 255 bytes), taken as bytes.
    Bytes& Str(std::string_view bytes);
    // A new class record (0xFFFF, schema, name length, name).
    Bytes& NewClass(std::string_view name, std::uint16_t schema);
    Bytes& Append(const std::string& more);
    const std::string& str() const { return s_; }

private:
    std::string s_;
};

}  // namespace fv::testing
