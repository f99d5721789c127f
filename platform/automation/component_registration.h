#pragma once
// What the register entry points of the engine's servers write besides the
// creation path (class_factory.h): component categories, a class's marks of
// the categories it implements, and the version-independent ProgID. All of
// it goes under HKEY_CLASSES_ROOT of the registry layer; existing values
// are replaced.

#include <string_view>

namespace platform::automation {

// The category with its description for locale 409 (bounded to the 127
// characters a category record holds).
void RegisterCategory(std::string_view category_id, std::string_view description);
void RegisterImplementedCategory(std::string_view class_id, std::string_view category_id);
void UnregisterImplementedCategory(std::string_view class_id, std::string_view category_id);
// The ProgID key (description, CLSID, CurVer = the versioned ProgID) and the
// class key's description and VersionIndependentProgID.
void RegisterVersionIndependentProgID(std::string_view class_id, std::string_view prog_id, std::string_view description,
                                      std::string_view version_independent_prog_id);

}  // namespace platform::automation
