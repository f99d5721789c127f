#pragma once
// EnumVariant: the enumerator a collection's _NewEnum hands out, over a
// snapshot of the collection's members. A clone shares the snapshot (and
// holds a reference to the enumerator that owns it) but keeps its own
// position. Results are codes, never exceptions.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/automation/hresult.h"
#include "platform/automation/object.h"
#include "platform/automation/variant.h"

namespace platform::automation {

class EnumVariant : public Object {
public:
    static Ref<EnumVariant> create(std::vector<Variant> elements);

    EnumVariant* enumerator() override { return this; }

    // Copies up to `count` elements into out[0..]; `fetched` (may be null)
    // gets how many. S_OK when all were there, else S_FALSE.
    HRESULT Next(std::uint32_t count, Variant* out, std::uint32_t* fetched);
    HRESULT Skip(std::uint32_t count);
    HRESULT Reset();
    HRESULT Clone(Ref<EnumVariant>* out);

    std::uint32_t position() const { return position_; }
    std::uint32_t count() const { return static_cast<std::uint32_t>(elements_->size()); }

private:
    EnumVariant(std::shared_ptr<const std::vector<Variant>> elements, Ref<EnumVariant> source, std::uint32_t position);

    std::uint32_t position_;
    std::shared_ptr<const std::vector<Variant>> elements_;
    Ref<EnumVariant> source_;  // the enumerator whose snapshot a clone shares
};

}  // namespace platform::automation
