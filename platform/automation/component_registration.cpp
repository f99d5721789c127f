/*
 * Writes component registration entries under HKEY_CLASSES_ROOT through the registry layer:
 * category descriptions, a class's Implemented Categories subkeys, and the version-independent
 * ProgID. That ProgID key links back to the class and to the current versioned ProgID.
 */
#include "platform/automation/component_registration.h"

#include <string>

#include "platform/registry/registry.h"

namespace platform::automation {
namespace {

namespace reg = platform::registry;

constexpr std::size_t kMaxCategoryDescription = 127;

std::string Root() { return "HKEY_CLASSES_ROOT\\"; }
std::string ClassKey(std::string_view class_id) { return Root() + "CLSID\\" + std::string(class_id); }

}  // namespace

void RegisterCategory(std::string_view category_id, std::string_view description) {
    // "409" names the locale value. Longer descriptions are cut to their first 127 characters, and
    // shorter ones pass unchanged.
    reg::set_string(Root() + "Component Categories\\" + std::string(category_id), "409",
                    description.substr(0, kMaxCategoryDescription));
}

void RegisterImplementedCategory(std::string_view class_id, std::string_view category_id) {
    // The key's existence is the whole mark, so no value is written.
    reg::create_key(ClassKey(class_id) + "\\Implemented Categories\\" + std::string(category_id));
}

void UnregisterImplementedCategory(std::string_view class_id, std::string_view category_id) {
    reg::delete_key(ClassKey(class_id) + "\\Implemented Categories\\" + std::string(category_id));
}

void RegisterVersionIndependentProgID(std::string_view class_id, std::string_view prog_id, std::string_view description,
                                      std::string_view version_independent_prog_id) {
    const std::string key = Root() + std::string(version_independent_prog_id);
    // An empty value name sets the key's default value.
    reg::set_string(key, "", description);
    reg::set_string(key + "\\CLSID", "", class_id);
    // CurVer points the version-independent name at the versioned ProgID given here.
    reg::set_string(key + "\\CurVer", "", prog_id);
    reg::set_string(ClassKey(class_id), "", description);
    reg::set_string(ClassKey(class_id) + "\\VersionIndependentProgID", "", version_independent_prog_id);
}

}  // namespace platform::automation
