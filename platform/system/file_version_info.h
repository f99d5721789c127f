#pragma once
// Version strings of the engine's modules ("FileVersion", "ProductVersion",
// ...). A module carries them in an ELF section of its own, written with
// FV_MODULE_VERSION_INFO; they are read from the file without loading it.
//
//   FV_MODULE_VERSION_INFO("FileVersion=8.0.0.1")
//   FV_MODULE_VERSION_INFO("ProductName=Folivra")

#include <string>
#include <string_view>

#define FV_VERSION_CONCAT2(a, b) a##b
#define FV_VERSION_CONCAT(a, b) FV_VERSION_CONCAT2(a, b)
#define FV_MODULE_VERSION_INFO(entry)                                                                      \
    [[gnu::section(".orvane_version"), gnu::used]] static const char FV_VERSION_CONCAT(fv_module_version_, \
                                                                                       __COUNTER__)[] = entry;

namespace fv {

class CFileVersionInfo {
public:
    // The name of the section that holds the entries: NUL-terminated
    // "key=value" texts, one after the other.
    static constexpr std::string_view kSectionName = ".orvane_version";

    // The value of `key` in the module's version entries; "" when the file
    // has none or not that key. `module` is a handle from dlopen (null: the
    // program itself).
    static std::string GetModuleValue(void* module, std::string_view key);
    static std::string GetFileValue(const std::string& path, std::string_view key);
    // The file a module was loaded from ("" when unknown).
    static std::string GetModuleFileName(void* module);
};

}  // namespace fv
