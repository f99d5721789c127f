/*
 * Builds LIKE patterns that match the user's text literally, and the condition that declares
 * backslash as their escape character.
 */
#include "app/masters/like_pattern.h"

namespace orvane {

std::string Like_Prefix(std::string_view text) {
    std::string pattern;
    for (char c : text) {
        // For example, "a_b" becomes "a\_b%".
        if (c == '\\' || c == '%' || c == '_') pattern += '\\';
        pattern += c;
    }
    pattern += '%';
    return pattern;
}

std::string Like_Contains(std::string_view text) { return "%" + Like_Prefix(text); }

std::string Like_Condition(std::string_view column) { return std::string(column) + " LIKE ? ESCAPE '\\'"; }

}  // namespace orvane
