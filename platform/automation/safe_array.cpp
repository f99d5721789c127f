/*
 * Builds and indexes multi-dimensional automation arrays. The constructor checks the element type
 * and the bounds and caps the element count. It then fills either the packed byte vector (for
 * VT_UI1) or the Variant vector with the element type's zero value. of_bytes and of_variants build
 * through the constructor and then overwrite that storage. get and put both turn an index into a
 * flat offset through offset_of, so every access is bounds-checked the same way, and put converts
 * the value to the element type on the way in.
 */
#include "platform/automation/safe_array.h"

#include "platform/automation/automation_error.h"

namespace platform::automation {

namespace {

// Cap on the product of all dimension counts, 64 * 1024 * 1024 = 67108864 elements, checked as the
// product grows.
constexpr std::uint64_t kMaxElements = 64u * 1024 * 1024;

// The element types the constructor accepts; any other type, VT_NULL for example, raises
// E_INVALIDARG.
bool supported_element(VarType type) {
    switch (type) {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_VARIANT:
    case VT_UNKNOWN:
    case VT_UI1: return true;
    default: return false;
    }
}

// Each element starts as the zero value of its type.
Variant initial_element(VarType type) {
    switch (type) {
    case VT_VARIANT:
    case VT_DISPATCH:
    case VT_UNKNOWN: return Variant();
    case VT_BSTR: return Variant(std::string());
    case VT_ERROR: return Variant::error(S_OK);
    // The remaining numeric, currency, date and boolean kinds get an int32 zero converted through
    // change_type, so each starts at that type's own zero.
    default: return Variant(std::int32_t{0}).change_type(type);
    }
}

}  // namespace

SafeArray::SafeArray(VarType element_type, std::vector<ArrayBound> bounds)
    : element_type_(element_type), bounds_(std::move(bounds)) {
    if (!supported_element(element_type_) || bounds_.empty()) throw AutomationError(E_INVALIDARG, "invalid array");
    // The product is checked after each multiplication. With two counts of 100000 it reaches 10^10
    // on the second dimension and throws before anything is allocated. It cannot overflow 64 bits,
    // since it is at most the cap times a 32-bit count.
    std::uint64_t total = 1;
    for (const ArrayBound& bound : bounds_) {
        total *= bound.count;
        if (total > kMaxElements) throw AutomationError(E_OUTOFMEMORY, "array too large");
        // The highest index, lower + count - 1, must fit in int32, so it is computed in 64 bits:
        // {INT32_MAX, 2} gives INT32_MAX + 1 and is refused. A count of 0 skips the check, since
        // that dimension has no highest index, and it makes the total 0.
        if (bound.count > 0 && static_cast<std::int64_t>(bound.lower) + bound.count - 1 > INT32_MAX) {
            throw AutomationError(E_INVALIDARG, "array bounds out of range");
        }
    }
    if (element_type_ == VT_UI1) {
        bytes_.assign(total, 0);
    } else {
        elements_.assign(total, initial_element(element_type_));
    }
}

// The constructor first zero-fills one byte per element; assign then copies the given bytes over
// them. An empty span gives a one-dimensional array with no elements.
SafeArray SafeArray::of_bytes(std::span<const std::uint8_t> bytes, std::int32_t lower) {
    SafeArray array(VT_UI1, {ArrayBound{lower, static_cast<std::uint32_t>(bytes.size())}});
    array.bytes_.assign(bytes.begin(), bytes.end());
    return array;
}

SafeArray SafeArray::of_variants(std::vector<Variant> elements, std::int32_t lower) {
    SafeArray array(VT_VARIANT, {ArrayBound{lower, static_cast<std::uint32_t>(elements.size())}});
    array.elements_ = std::move(elements);
    return array;
}

// The lower and upper bounds both check the dimension number first, so a call past the last
// dimension raises DISP_E_BADINDEX instead of reading out of range.
std::int32_t SafeArray::lower_bound(std::size_t dimension) const {
    if (dimension >= bounds_.size()) throw AutomationError(DISP_E_BADINDEX);
    return bounds_[dimension].lower;
}

std::int32_t SafeArray::upper_bound(std::size_t dimension) const {
    if (dimension >= bounds_.size()) throw AutomationError(DISP_E_BADINDEX);
    // Widened to 64 bits so that a count of 0 gives lower - 1 without overflow; a lower bound of 0
    // then gives -1.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(bounds_[dimension].lower) + bounds_[dimension].count -
                                     1);
}

std::size_t SafeArray::element_count() const { return element_type_ == VT_UI1 ? bytes_.size() : elements_.size(); }

// The offset is column-major: each dimension's zero-based index times the product of the counts
// before it. For bounds (1 To 3, -1 To 0), the index {3, 0} gives (3-1)*1 + (0+1)*3 = 5.
std::size_t SafeArray::offset_of(std::span<const std::int32_t> index) const {
    if (index.size() != bounds_.size()) throw AutomationError(DISP_E_BADINDEX);
    std::size_t offset = 0;
    std::size_t stride = 1;
    for (std::size_t d = 0; d < bounds_.size(); ++d) {
        // Subtracted in 64 bits, so an index far below a large lower bound goes negative and is
        // refused instead of wrapping.
        const std::int64_t i = static_cast<std::int64_t>(index[d]) - bounds_[d].lower;
        if (i < 0 || i >= static_cast<std::int64_t>(bounds_[d].count)) throw AutomationError(DISP_E_BADINDEX);
        offset += static_cast<std::size_t>(i) * stride;
        stride *= bounds_[d].count;
    }
    return offset;
}

Variant SafeArray::get(std::span<const std::int32_t> index) const {
    const std::size_t offset = offset_of(index);
    if (element_type_ == VT_UI1) return Variant(bytes_[offset]);
    return elements_[offset];
}

void SafeArray::put(std::span<const std::int32_t> index, const Variant& value) {
    const std::size_t offset = offset_of(index);
    if (element_type_ == VT_UI1) {
        // to_ui1 raises DISP_E_OVERFLOW for a value outside 0 to 255, and the throw leaves the
        // stored byte unchanged.
        bytes_[offset] = value.to_ui1();
    } else if (element_type_ == VT_VARIANT) {
        elements_[offset] = value;
    } else {
        // If change_type throws, the element keeps its old value.
        elements_[offset] = value.change_type(element_type_);
    }
}

bool operator==(const SafeArray& a, const SafeArray& b) {
    if (a.element_type_ != b.element_type_ || a.bounds_.size() != b.bounds_.size()) return false;
    for (std::size_t d = 0; d < a.bounds_.size(); ++d) {
        if (a.bounds_[d].lower != b.bounds_[d].lower || a.bounds_[d].count != b.bounds_[d].count) return false;
    }
    // Both storage vectors are compared. On either side the one not used for that element type is
    // empty, so only a match in type, shape and contents is equal.
    return a.bytes_ == b.bytes_ && a.elements_ == b.elements_;
}

}  // namespace platform::automation
