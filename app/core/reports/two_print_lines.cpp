#include "app/core/reports/two_print_lines.h"

#include <algorithm>
#include <cstdint>

#include "app/core/values/text_routines.h"

namespace orvane {

namespace {

constexpr std::string_view kBreaks = "\r\n";

// The first line break: where it starts and how many bytes it takes.
std::pair<std::size_t, std::size_t> First_Break(std::string_view text) {
    const std::size_t at = text.find_first_of(kBreaks);
    if (at == std::string_view::npos) return {at, 0};
    return {at, text.substr(at, 2) == "\r\n" ? 2 : 1};
}

// Every line break (CR LF, CR or LF) made one space.
std::string Breaks_As_Spaces(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += kBreaks.find(text[i]) == std::string_view::npos ? text[i] : ' ';
    }
    return out;
}

std::int64_t Longer_Line(const Two_Lines& lines) { return std::max(LenB_Text(lines.first), LenB_Text(lines.second)); }

Two_Lines Split_At(std::string_view text, std::int64_t first_bytes) {
    std::string first = LeftB_Text(text, first_bytes);
    const std::size_t taken = first.size();
    return {std::move(first), std::string(text.substr(taken))};
}

// A text without line breaks: the first line full at the design size, or
// for a text longer than both lines hold, half of its bytes on each.
Two_Lines Split_Evenly(std::string_view text, int width) {
    const std::int64_t bytes = LenB_Text(text);
    if (bytes <= 2 * std::int64_t{width}) return Split_At(text, width);
    return Split_At(text, (bytes + 1) / 2);
}

}  // namespace

Two_Lines Two_Print_Lines(std::string_view text, int width) {
    const auto [at, length] = First_Break(text);
    if (at == std::string_view::npos) return Split_Evenly(text, width);
    Two_Lines by_break{std::string(text.substr(0, at)), Breaks_As_Spaces(text.substr(at + length))};
    // The shop's own break is kept while each line prints at half the design
    // size or more.
    if (Longer_Line(by_break) <= 2 * std::int64_t{width}) return by_break;
    return Split_Evenly(Breaks_As_Spaces(text), width);
}

}  // namespace orvane
