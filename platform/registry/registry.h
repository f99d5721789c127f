#pragma once
// The registry of the program: keys and values addressed with the usual key
// paths ("HKEY_CURRENT_USER\Software\...") and stored as INI files.
//
//   HKEY_CURRENT_USER   -> $XDG_CONFIG_HOME/orvane/registry.ini   (default ~/.config)
//   HKEY_LOCAL_MACHINE  -> <first of $XDG_CONFIG_DIRS>/orvane/registry.ini (default /etc/xdg)
//   HKEY_CLASSES_ROOT   -> HKEY_CURRENT_USER\Software\Classes (per-user registration)
//
// Each key is an INI section named by its path below the root; names of keys
// and values compare case-insensitively. Reads of a missing key or value give
// nothing; every write rewrites the file atomically under a file lock, so two
// processes never lose each other's values.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// String (REG_SZ) and 32-bit (REG_DWORD) values. A value of the other type
// reads as missing.
std::optional<std::string> get_string(std::string_view key, std::string_view name);
std::optional<std::uint32_t> get_dword(std::string_view key, std::string_view name);

// Writes create the key and every parent key. A key path with an unknown root
// or a file that cannot be written raises RegistryError.
void set_string(std::string_view key, std::string_view name, std::string_view value);
void set_dword(std::string_view key, std::string_view name, std::uint32_t value);

bool key_exists(std::string_view key);
void create_key(std::string_view key);
void delete_value(std::string_view key, std::string_view name);
// Deletes the key with its subkeys.
void delete_key(std::string_view key);

std::vector<std::string> value_names(std::string_view key);
std::vector<std::string> subkey_names(std::string_view key);

// Where the values of a key are stored (for tests and diagnostics).
std::filesystem::path file_of(std::string_view key);

}  // namespace platform::registry
