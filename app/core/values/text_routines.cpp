#include "app/core/values/text_routines.h"

#include <stdexcept>

#include "app/core/messages/dialogs.h"
#include "app/core/values/value_routines.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_print.h"
#include "platform/text/width.h"

namespace orvane {

namespace {

using platform::text::Unencodable;

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

std::string without_spaces(std::string text) {
    replace_all(text, " ", "");
    replace_all(text, "　", "");
    return text;
}

// Code-page-932 codes of the characters a kana field may hold besides the
// katakana: "ー", "－", "　", "・".
bool is_kana_field_symbol(unsigned code) {
    return code == 0x815B || code == 0x817C || code == 0x8140 || code == 0x8145;
}

// ァ (0x8340) to ヶ (0x8396), ヴ and the small ヵ ヶ included.
bool is_full_width_katakana(unsigned code) { return code >= 0x8340 && code <= 0x8396; }

}  // namespace

std::string Narrow_Text(const Value& v) {
    if (Is_Blank(v)) return {};
    return platform::text::to_narrow(Value_Text(v));
}

std::string Wide_Text(const Value& v) {
    if (Is_Blank(v)) return {};
    return platform::text::to_wide(without_spaces(Trim_Text(Value_Text(v))));
}

std::int64_t LenB_Text(std::string_view text) { return static_cast<std::int64_t>(platform::text::cp932_width(text)); }

std::string MidB_Text(std::string_view text, std::int64_t start, std::optional<std::int64_t> length) {
    if (start < 1) throw std::out_of_range("MidB_Text: start must be 1 or more");
    if (length && *length < 0) throw std::out_of_range("MidB_Text: negative length");
    const std::string bytes = platform::text::to_cp932(text, Unencodable::Substitute);
    const auto first = static_cast<std::size_t>(start - 1);
    if (first >= bytes.size()) return {};
    const std::size_t count = length ? static_cast<std::size_t>(*length) : std::string::npos;
    return platform::text::from_cp932(std::string_view(bytes).substr(first, count));
}

std::string LeftB_Text(std::string_view text, std::int64_t max_bytes) {
    if (text.empty() || max_bytes < 1) return {};
    return platform::text::left_bytes(text, static_cast<std::size_t>(max_bytes));
}

// The second line starts after the line break itself: the line feed of a
// CR LF never leads the printed line. It is cut at a character boundary, so
// a double-byte character at its end is dropped whole rather than printed
// as half a character.
void Text_Split2(std::string_view given, std::string& first_line, std::string& second_line, int width) {
    const std::string printed = platform::text::cp932_printed(given);
    const std::string_view text = printed;
    std::string_view rest;
    const std::size_t line_break = text.find("\r\n");
    if (line_break != std::string_view::npos) {
        first_line = std::string(text.substr(0, line_break));
        rest = text.substr(line_break + 2);
    } else {
        first_line = LeftB_Text(text, width);
        rest = text.substr(first_line.size());
    }
    second_line = LeftB_Text(rest, width);
}

std::string One_Line_Text(const Value& v) {
    if (Is_Blank(v)) return {};
    std::string text = Trim_Text(Value_Text(v));
    replace_all(text, "\r\n", " ");
    replace_all(text, "\r", " ");
    replace_all(text, "\n", " ");
    replace_all(text, "　", " ");
    while (text.find("  ") != std::string::npos) replace_all(text, "  ", " ");
    return text;
}

// Checked on the code-page-932 form, where the katakana are one range; a
// character without a code-page-932 form becomes '?' and fails the check.
bool Kana_Check(std::string_view text) {
    std::string bytes;
    try {
        bytes = platform::text::to_cp932(text, Unencodable::Substitute);
    } catch (const platform::text::TextError&) {
        return false;  // not even valid text
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (!platform::text::is_lead_byte(lead)) {
            if (lead != ' ') return false;
            continue;
        }
        if (i + 1 >= bytes.size()) return false;
        const unsigned code = lead << 8 | static_cast<unsigned char>(bytes[++i]);
        if (!is_full_width_katakana(code) && !is_kana_field_symbol(code)) return false;
    }
    return true;
}

void BubbleSort1(std::int64_t count, std::vector<std::string>& items) {
    if (count <= 1) return;
    if (count >= static_cast<std::int64_t>(items.size()))
        Fatal_Error("BubbleSort1", "subscript out of range: " + std::to_string(count));
    for (std::int64_t a = count; a >= 1; --a)
        for (std::int64_t i = 2; i <= a; ++i)
            if (!(items[i - 1] < items[i])) std::swap(items[i - 1], items[i]);
}

}  // namespace orvane
