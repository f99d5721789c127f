#pragma once
// LIKE patterns for "contains" and "begins with" filters of the screens.
// The user's text is matched literally: its "%", "_" and "\" are escaped,
// so the condition reads "<column> LIKE ? ESCAPE '\'" with the pattern
// bound as a parameter.

#include <string>
#include <string_view>

namespace orvane {

// "%" + the text with \, % and _ escaped by "\" + "%".
std::string Like_Contains(std::string_view text);

// The text with \, % and _ escaped by "\", then "%": begins with the text.
std::string Like_Prefix(std::string_view text);

// The condition for a column, to go with either pattern as its parameter.
std::string Like_Condition(std::string_view column);

}  // namespace orvane
