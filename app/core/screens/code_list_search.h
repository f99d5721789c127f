#pragma once
// The search of a code list by what is typed into its code field: the text
// the field will hold once a key is applied, and the first code of the list
// that begins with that text.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// For a digit (main keys 48-57, keypad 96-105), Backspace (8) or Delete (46)
// pressed in a field holding `text` with the selection `sel_start`,
// `sel_length` (in characters, as the field counts them): the text the
// field holds after the key. Nothing for other keys, and for Backspace at
// the start or Delete at the end of a field without selection, which change
// nothing.
std::optional<std::string> Code_Key_Text(int key_code, std::string_view text, int sel_start, int sel_length);

// The first of the rows 1 to `rows` whose code begins with `text`; nothing
// when no code does. `code_of` reads a row's code (nullopt when it cannot be
// read: the row is skipped). Rows after the first match are not read.
std::optional<int> Code_List_First(int rows, const std::function<std::optional<std::string>(int row)>& code_of,
                                   std::string_view text);

}  // namespace orvane
