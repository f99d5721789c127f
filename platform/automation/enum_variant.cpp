/*
 * Walks a shared, immutable snapshot of Variants by position. Next and Skip advance the position,
 * Reset rewinds it, and Clone makes a new enumerator on the same snapshot at the same position.
 */
#include "platform/automation/enum_variant.h"

#include <algorithm>
#include <new>

namespace platform::automation {

EnumVariant::EnumVariant(std::shared_ptr<const std::vector<Variant>> elements, Ref<EnumVariant> source,
                         std::uint32_t position)
    : position_(position), elements_(std::move(elements)), source_(std::move(source)) {}

Ref<EnumVariant> EnumVariant::create(std::vector<Variant> elements) {
    return Ref<EnumVariant>(
        new EnumVariant(std::make_shared<const std::vector<Variant>>(std::move(elements)), nullptr, 0));
}

HRESULT EnumVariant::Next(std::uint32_t count, Variant* out, std::uint32_t* fetched) {
    if (out == nullptr && count > 0) return E_POINTER;
    // position_ never exceeds count(), so the subtraction cannot wrap: at position 3 of 5, Next(4)
    // copies 2 elements and returns S_FALSE.
    const std::uint32_t k = std::min(count, this->count() - position_);
    std::uint32_t made = 0;
    try {
        for (; made < k; ++made) out[made] = (*elements_)[position_ + made];
    } catch (const std::bad_alloc&) {
        // On failure the copies already made are cleared, nothing is reported fetched, and
        // position_ is unchanged.
        for (std::uint32_t i = 0; i < made; ++i) out[i] = Variant();
        if (fetched) *fetched = 0;
        return E_OUTOFMEMORY;
    }
    position_ += k;
    if (fetched) *fetched = k;
    return k == count ? S_OK : S_FALSE;
}

HRESULT EnumVariant::Skip(std::uint32_t count) {
    const std::uint32_t k = std::min(count, this->count() - position_);
    position_ += k;
    return k < count ? S_FALSE : S_OK;
}

HRESULT EnumVariant::Reset() {
    position_ = 0;
    return S_OK;
}

HRESULT EnumVariant::Clone(Ref<EnumVariant>* out) {
    if (out == nullptr) return E_POINTER;
    try {
        // A clone of a clone refers to the original owner, not to the clone it came from.
        Ref<EnumVariant> owner = source_ ? source_ : Ref<EnumVariant>(this);
        *out = Ref<EnumVariant>(new EnumVariant(elements_, owner, position_));
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace platform::automation
