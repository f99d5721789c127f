#pragma once
// Schema names cannot be bound as parameters, so the few places that must put
// one into statement text accept only plain identifiers and quote them.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::db {

// True for [A-Za-z_][A-Za-z0-9_]*.
bool is_plain_identifier(std::string_view name);

// `name` in double quotes, after checking it is a plain identifier
// (DbError naming `file` otherwise).
std::string quoted_schema(std::string_view name, const std::filesystem::path& file);

// ASCII case-insensitive equality, as SQLite compares names.
bool same_name(std::string_view a, std::string_view b);

}  // namespace platform::db
