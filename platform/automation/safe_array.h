#pragma once
// SafeArray: an array with one or more dimensions, each with its own lower
// bound, holding elements of one type. Byte arrays (VT_UI1) keep their bytes
// packed; arrays of any other type keep one Variant per element, of the
// element type (VT_VARIANT: any type). Elements are stored with the first
// index varying fastest, as automation arrays are.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/automation/variant.h"

namespace platform::automation {

struct ArrayBound {
    std::int32_t lower = 0;
    std::uint32_t count = 0;
};

class SafeArray {
public:
    // An unsupported element type, no dimension or more than 64 million
    // elements raise AutomationError (E_INVALIDARG, E_OUTOFMEMORY).
    SafeArray(VarType element_type, std::vector<ArrayBound> bounds);
    static SafeArray of_bytes(std::span<const std::uint8_t> bytes, std::int32_t lower = 0);
    static SafeArray of_variants(std::vector<Variant> elements, std::int32_t lower = 0);

    VarType element_type() const { return element_type_; }
    std::size_t dimensions() const { return bounds_.size(); }
    // Dimensions count from 0; an unknown dimension raises DISP_E_BADINDEX.
    std::int32_t lower_bound(std::size_t dimension) const;
    std::int32_t upper_bound(std::size_t dimension) const;
    std::size_t element_count() const;

    // An index outside the bounds, or of the wrong number of dimensions,
    // raises DISP_E_BADINDEX. A put converts the value to the element type.
    Variant get(std::span<const std::int32_t> index) const;
    Variant get(std::int32_t index) const { return get(std::span<const std::int32_t>(&index, 1)); }
    void put(std::span<const std::int32_t> index, const Variant& value);
    void put(std::int32_t index, const Variant& value) { put(std::span<const std::int32_t>(&index, 1), value); }

    // The packed bytes of a VT_UI1 array; the elements of any other.
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    const std::vector<Variant>& elements() const { return elements_; }

    friend bool operator==(const SafeArray& a, const SafeArray& b);

private:
    std::size_t offset_of(std::span<const std::int32_t> index) const;

    VarType element_type_;
    std::vector<ArrayBound> bounds_;
    std::vector<std::uint8_t> bytes_;
    std::vector<Variant> elements_;
};

}  // namespace platform::automation
