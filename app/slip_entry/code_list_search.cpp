/*
 * Works out what a code field's text would become after one key press, and finds the first list
 * row whose code starts with a given text. Only digits, Backspace and Delete change the text; any
 * other key, or a deletion with nothing to delete, gives nothing.
 */
#include "app/slip_entry/code_list_search.h"

#include <algorithm>

#include "platform/forms/keys.h"

namespace orvane {

namespace {

namespace vk = platform::forms::vk;

// Top-row digits come as their character codes; keypad digits come as 96..105 and map to '0'..'9',
// so 99 gives '3'.
std::optional<char> digit_of_key(int key_code) {
    if (key_code >= '0' && key_code <= '9') return static_cast<char>(key_code);
    if (key_code >= 96 && key_code <= 105) return static_cast<char>('0' + key_code - 96);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Code_Key_Text(int key_code, std::string_view text, int sel_start, int sel_length) {
    const std::size_t size = text.size();
    // A negative start or length counts as 0, and start and end are capped at the text size: "123"
    // with start 1 and length 5 gives before "1" and after "".
    const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(std::max(sel_start, 0)), size);
    const std::size_t end = std::min<std::size_t>(start + static_cast<std::size_t>(std::max(sel_length, 0)), size);
    std::string before(text.substr(0, start));
    std::string after(text.substr(end));
    const bool selection = end > start;

    // A digit replaces the selection, or is inserted at the caret when there is none.
    if (const auto digit = digit_of_key(key_code)) return before + *digit + after;
    if (key_code == vk::Back) {
        if (selection) return before + after;
        if (before.empty()) return std::nullopt;
        before.pop_back();
        return before + after;
    }
    if (key_code == vk::Delete) {
        if (selection) return before + after;
        if (after.empty()) return std::nullopt;
        return before + after.substr(1);
    }
    return std::nullopt;
}

// Rows are tried from 1 upward, and unreadable codes are skipped. An empty text matches the first
// readable row.
std::optional<int> Code_List_First(int rows, const std::function<std::optional<std::string>(int row)>& code_of,
                                   std::string_view text) {
    for (int row = 1; row <= rows; ++row) {
        const std::optional<std::string> code = code_of(row);
        if (code && std::string_view(*code).starts_with(text)) return row;
    }
    return std::nullopt;
}

}  // namespace orvane
