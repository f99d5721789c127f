/*
 * Works out the text a code field will hold once a key is applied, and finds the first listed code
 * that begins with a given text. Code_List::Code_Key_Down feeds the first result to
 * Code_List_Find, which calls the second.
 */
#include "app/core/screens/code_list_search.h"

#include <QString>
#include <algorithm>

#include "platform/forms/keys.h"

namespace orvane {

namespace {

namespace vk = platform::forms::vk;

std::optional<QChar> digit_of_key(int key_code) {
    if (key_code >= '0' && key_code <= '9') return QChar(key_code);
    // The keypad digit key codes 96 to 105 map to '0' to '9'; for example, 99 gives '3'.
    if (key_code >= 96 && key_code <= 105) return QChar('0' + key_code - 96);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Code_Key_Text(int key_code, std::string_view text, int sel_start, int sel_length) {
    // The caret and the selection count characters, not bytes.
    const QString whole = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const qsizetype size = whole.size();
    const qsizetype start = std::clamp<qsizetype>(sel_start, 0, size);
    // A negative length counts as no selection, and a selection past the end stops at the end.
    const qsizetype end = std::clamp<qsizetype>(start + std::max(sel_length, 0), start, size);
    QString before = whole.left(start);
    const QString after = whole.mid(end);
    const bool selection = end > start;

    // A digit replaces the selection at the caret: for "123" with start 1 and length 1, key '5'
    // gives "153".
    if (const auto digit = digit_of_key(key_code)) return (before + *digit + after).toStdString();
    if (key_code == vk::Back) {
        if (selection) return (before + after).toStdString();
        // Backspace at the start, or Delete at the end with no selection, changes nothing, so no
        // text is given and no search runs.
        if (before.isEmpty()) return std::nullopt;
        before.chop(1);
        return (before + after).toStdString();
    }
    if (key_code == vk::Delete) {
        if (selection) return (before + after).toStdString();
        if (after.isEmpty()) return std::nullopt;
        return (before + after.mid(1)).toStdString();
    }
    return std::nullopt;
}

std::optional<int> Code_List_First(int rows, const std::function<std::optional<std::string>(int row)>& code_of,
                                   std::string_view text) {
    for (int row = 1; row <= rows; ++row) {
        const std::optional<std::string> code = code_of(row);
        // Rows are tried from the top, so the first matching code in list order wins.
        if (code && std::string_view(*code).starts_with(text)) return row;
    }
    return std::nullopt;
}

}  // namespace orvane
