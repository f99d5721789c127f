/*
 * Keeps the bag's values as name and value pairs in a vector that is searched from the front. Read
 * and Write each scan it once, and names must match exactly, case included. A Write to a name
 * already present replaces its value where it stands, so Values() keeps the order in which names
 * were first written.
 */
#include "platform/automation/property_bag.h"

#include <algorithm>

namespace platform::automation {

std::optional<Variant> MemoryPropertyBag::Read(std::string_view name) const {
    const auto found = std::find_if(values_.begin(), values_.end(), [&](const auto& v) { return v.first == name; });
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void MemoryPropertyBag::Write(std::string_view name, const Variant& value) {
    const auto found = std::find_if(values_.begin(), values_.end(), [&](const auto& v) { return v.first == name; });
    if (found != values_.end()) {
        found->second = value;
        return;
    }
    // A new name goes at the end, which keeps the order of first writes.
    values_.emplace_back(std::string(name), value);
}

}  // namespace platform::automation
