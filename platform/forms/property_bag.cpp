/*
 * Stores name and value pairs in a vector that is searched linearly. read returns the first match.
 */
#include "platform/forms/property_bag.h"

#include <algorithm>

namespace platform::forms {

QVariant PropertyBag::read(const QString& name, const QVariant& read_default) const {
    for (const auto& [n, v] : values_) {
        if (n == name) return v;
    }
    return read_default;
}

void PropertyBag::write(const QString& name, const QVariant& value, const QVariant& write_default) {
    // The old entry is removed before the default check, so writing the default deletes a stored
    // value. A rewritten name moves to the end.
    values_.erase(std::remove_if(values_.begin(), values_.end(), [&](const auto& p) { return p.first == name; }),
                  values_.end());
    if (value == write_default) return;
    values_.emplace_back(name, value);
}

bool PropertyBag::contains(const QString& name) const {
    return std::any_of(values_.begin(), values_.end(), [&](const auto& p) { return p.first == name; });
}

}  // namespace platform::forms
