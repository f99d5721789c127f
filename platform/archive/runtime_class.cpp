/*
 * Walks base chains to answer class tests and keeps one process-wide, mutex-guarded map from names
 * to classes that archives look up by name.
 */
#include "platform/archive/runtime_class.h"

namespace platform::archive {

bool RuntimeClass::is_derived_from(const RuntimeClass& other) const {
    // The walk starts at this class, so a class counts as derived from itself.
    for (const RuntimeClass* cls = this; cls != nullptr; cls = cls->base)
        if (cls == &other) return true;
    return false;
}

ClassRegistry& ClassRegistry::global() {
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::add(const RuntimeClass& cls) {
    std::lock_guard lock(mutex_);
    // try_emplace keeps the first class registered under a name; only a pointer is stored, so each
    // RuntimeClass must outlive its entry.
    classes_.try_emplace(cls.name, &cls);
}

const RuntimeClass* ClassRegistry::find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}

}  // namespace platform::archive
