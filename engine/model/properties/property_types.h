#pragma once
// Property codes and the property-type table: every settable property of the
// model has a 16-bit code, and the table gives each code the type of its
// value, so that values can be copied, compared, written and read without
// knowing the class they belong to. The type numbers are stored in files.

#include <cstdint>
#include <span>
#include <utility>

namespace fv {

enum PropertyType : std::uint16_t {
    kPropUnknown = 0,      // a code the table does not know
    kPropShort = 1,        // 16-bit integer
    kPropLong = 2,         // 32-bit integer (colours, flags, lengths in form units)
    kPropString = 3,       // text
    kPropRect = 4,         // left, top, right, bottom
    kPropPair = 5,         // two 32-bit integers
    kPropDataSize = 6,     // 32-bit integer (size of image data)
    kPropFilePath = 7,     // text naming a file whose bytes are embedded
    kPropVertex = 9,       // one polygon vertex
    kPropBuffer = 10,      // bytes
    kPropStringList = 11,  // list of texts
};

// The code's value type, kPropUnknown for a code outside the table.
std::uint16_t GetPropertyType(std::uint16_t code);

// The table's (code, type) pairs in ascending code order (262 of them).
std::span<const std::pair<std::uint16_t, std::uint16_t>> PropertyTypeTable();

// The table is constant data: these exist for the module's start and end
// and have nothing left to do.
void InitPropertyTypeTable();
void FreePropertyTypeTable();

// The colour properties (1, 2, 7, 11, 44, 45, 83): the interchange streams
// store their values in colour form.
bool IsColorProperty(std::uint16_t code);

}  // namespace fv
