#pragma once
// PropertyBag: the named values in which a host stores a control's
// properties, in the order they were written. MemoryPropertyBag keeps them
// in memory; a host writes them wherever it keeps its forms.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/automation/variant.h"

namespace platform::automation {

class PropertyBag {
public:
    virtual ~PropertyBag() = default;
    // The stored value, or nothing when the bag has no value of that name.
    virtual std::optional<Variant> Read(std::string_view name) const = 0;
    // Stores the value; a value of the same name is replaced in its place.
    virtual void Write(std::string_view name, const Variant& value) = 0;
};

class MemoryPropertyBag : public PropertyBag {
public:
    std::optional<Variant> Read(std::string_view name) const override;
    void Write(std::string_view name, const Variant& value) override;

    const std::vector<std::pair<std::string, Variant>>& Values() const { return values_; }

private:
    std::vector<std::pair<std::string, Variant>> values_;
};

}  // namespace platform::automation
