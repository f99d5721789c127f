#include "app/core/reports/whole_print_lines.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "app/core/values/text_routines.h"
#include "platform/text/cp932_print.h"

namespace orvane {

namespace {

constexpr std::string_view kBreaks = "\r\n";

// The first line break: where it starts and how many bytes it takes.
std::pair<std::size_t, std::size_t> first_break(std::string_view text) {
    const std::size_t at = text.find_first_of(kBreaks);
    if (at == std::string_view::npos) return {at, 0};
    return {at, text.substr(at, 2) == "\r\n" ? 2 : 1};
}

// Every line break (CR LF, CR or LF) made one space.
std::string breaks_as_spaces(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += kBreaks.find(text[i]) == std::string_view::npos ? text[i] : ' ';
    }
    return out;
}

// The text without its line breaks.
std::string breaks_dropped(std::string_view text) {
    std::string out;
    for (char c : text)
        if (kBreaks.find(c) == std::string_view::npos) out += c;
    return out;
}

bool lines_within(const std::vector<std::string>& lines, int most) {
    return std::all_of(lines.begin(), lines.end(), [&](const std::string& line) { return LenB_Text(line) <= most; });
}

// The first of the ways to lay the text out whose lines keep to `most`;
// the last one when none does.
Readable_Lines first_readable(std::initializer_list<std::function<std::vector<std::string>()>> ways, int most) {
    Readable_Lines out;
    for (const auto& way : ways) {
        out.lines = way();
        out.readable = lines_within(out.lines, most);
        if (out.readable) break;
    }
    return out;
}

// The shop's lines, at most `count`: the text cut at its first count - 1
// line breaks, the further breaks of the last one made spaces.
std::vector<std::string> shop_lines(std::string_view text, int count) {
    std::vector<std::string> lines;
    while (static_cast<int>(lines.size()) + 1 < count) {
        const auto [at, length] = first_break(text);
        if (at == std::string_view::npos) break;
        lines.emplace_back(text.substr(0, at));
        text.remove_prefix(at + length);
    }
    lines.push_back(breaks_as_spaces(text));
    return lines;
}

// Each shop's line beginning a print line and going on on the next ones
// every `width` bytes.
std::vector<std::string> wrapped_shop_lines(const std::vector<std::string>& shops, std::int64_t width) {
    std::vector<std::string> lines;
    for (const std::string& shop_line : shops) {
        std::string_view rest = shop_line;
        do {
            std::string line = LeftB_Text(rest, std::max<std::int64_t>(width, 2));
            rest.remove_prefix(line.size());
            lines.push_back(std::move(line));
        } while (!rest.empty());
    }
    return lines;
}

// The shop's lines wrapped at the narrowest width from `width` to twice it
// at which they fit on `count` lines; none when they do not fit.
std::vector<std::string> lines_by_breaks(const std::vector<std::string>& shops, int count, int width) {
    for (std::int64_t w = width; w <= 2 * std::int64_t{width}; ++w)
        if (std::vector<std::string> lines = wrapped_shop_lines(shops, w); static_cast<int>(lines.size()) <= count)
            return lines;
    return {};
}

// A text without line breaks on `count` lines: `width` bytes a line while
// the lines hold it at the design size, otherwise an even share of the bytes
// left on each; the last line takes the rest.
std::vector<std::string> lines_shared_out(std::string_view text, int count, int width) {
    const bool fits = LenB_Text(text) <= std::int64_t{count} * width;
    std::vector<std::string> lines;
    for (int left = count; left > 1; --left) {
        const std::int64_t share = fits ? width : (LenB_Text(text) + left - 1) / left;
        std::string line = LeftB_Text(text, share);
        text.remove_prefix(line.size());
        lines.push_back(std::move(line));
    }
    lines.emplace_back(text);
    return lines;
}

}  // namespace

std::vector<std::string> Whole_Print_Lines(std::string_view given, int count, int width) {
    // Cut from the text as it prints, so that no cut falls inside a
    // character the print composes or stands in for.
    const std::string printed = platform::text::cp932_printed(given);
    const std::string_view text = printed;
    count = std::max(count, 1);
    std::vector<std::string> lines;
    if (text.find_first_of(kBreaks) != std::string_view::npos)
        lines = lines_by_breaks(shop_lines(text, count), count, width);
    if (lines.empty()) lines = lines_shared_out(breaks_as_spaces(text), count, width);
    lines.resize(static_cast<std::size_t>(count));
    return lines;
}

std::vector<std::string> Whole_Print_Pieces(std::string_view text, int count, int width) {
    return Whole_Print_Lines(breaks_as_spaces(text), count, width);
}

Two_Lines Two_Print_Lines(std::string_view text, int width) {
    std::vector<std::string> lines = Whole_Print_Lines(text, 2, width);
    return {std::move(lines[0]), std::move(lines[1])};
}

Readable_Lines Readable_Print_Lines(std::string_view text, int count, int width, int most) {
    return first_readable(
        {[&] { return Whole_Print_Lines(text, count, width); }, [&] { return Whole_Print_Pieces(text, count, width); },
         [&] { return Whole_Print_Lines(breaks_dropped(text), count, width); }},
        most);
}

Readable_Lines Readable_Print_Pieces(std::string_view text, int count, int width, int most) {
    return first_readable({[&] { return Whole_Print_Pieces(text, count, width); },
                           [&] { return Whole_Print_Lines(breaks_dropped(text), count, width); }},
                          most);
}

std::string Too_Long_To_Read_Reason(std::string_view what, std::string_view sheet) {
    return std::string(what) + "が長すぎて" + std::string(sheet) + "に読める大きさで印刷できません。";
}

std::string Too_Long_To_Read_Text(std::string_view what, std::string_view sheet, std::string_view noun) {
    return Too_Long_To_Read_Reason(what, sheet) + std::string(noun) + "を短くしてから印刷して下さい。";
}

}  // namespace orvane
