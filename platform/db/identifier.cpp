/*
 * Checks schema names before they are put into statement text, and compares names with ASCII
 * letters folded to lower case, as SQLite does.
 */
#include "platform/db/identifier.h"

#include "platform/db/database.h"

namespace platform::db {

namespace {

bool is_alpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Only A to Z are lowered; every other byte, UTF-8 included, is compared exactly as it is.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool is_plain_identifier(std::string_view name) {
    if (name.empty() || !is_alpha(name.front())) return false;
    for (char c : name) {
        if (!is_alpha(c) && !is_digit(c)) return false;
    }
    return true;
}

std::string quoted_schema(std::string_view name, const std::filesystem::path& file) {
    // A plain identifier cannot hold a double quote, so wrapping it in quotes needs no escaping.
    if (!is_plain_identifier(name)) throw DbError("invalid schema name \"" + std::string(name) + "\"", file);
    return "\"" + std::string(name) + "\"";
}

bool same_name(std::string_view a, std::string_view b) {
    // Folding maps one byte to one byte, so names of different lengths can never be equal.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

}  // namespace platform::db
