#include "app/core/reports/whole_print_lines.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "app/core/values/text_routines.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_print.h"
#include "platform/text/utf8.h"
#include "platform/text/word_breaks.h"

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

bool lines_shown(const std::vector<std::string>& lines, const Shrink_Room& room) {
    return std::all_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return Shrink_Room_Shows(room, line); });
}

// The first of the ways to lay the text out whose lines the room shows;
// the last one when none does.
Readable_Lines first_readable(std::initializer_list<std::function<std::vector<std::string>()>> ways,
                              const Shrink_Room& room) {
    Readable_Lines out;
    for (const auto& way : ways) {
        out.lines = way();
        out.readable = lines_shown(out.lines, room);
        if (out.readable) break;
    }
    return out;
}

// How a line is cut from a longer text: between words where the text has
// them (a line of a form is a line), or at the byte (pieces side by side).
enum class Cut { Words, Bytes };

struct Cut_Line {
    std::string line;
    std::size_t taken = 0;  // bytes of the text the line takes, spaces at its break too
};

// Where a line may break (platform/text/word_breaks.h) within the first
// `length` bytes of `text`: the bytes before the last such place; 0 when
// there is none.
std::size_t last_break(std::string_view text, std::size_t length) {
    // The character from `pos` on in code page 932, as the drawing control
    // reads it; `pos` moves past it.
    const auto take = [text](std::size_t& pos) {
        const std::size_t start = pos;
        platform::text::next_code_point(text, pos);
        return platform::text::to_cp932(text.substr(start, pos - start), platform::text::Unencodable::Substitute);
    };
    std::size_t last = 0;
    std::size_t pos = 0;
    for (std::string character = length > 0 ? take(pos) : std::string(); !character.empty();) {
        std::size_t after = pos;
        std::string next = after < text.size() ? take(after) : std::string();
        const auto next_first = next.empty() ? 0 : static_cast<unsigned char>(next[0]);
        if (platform::text::may_break_after(character.size() == 2, static_cast<unsigned char>(character[0]),
                                            next_first))
            last = pos;
        if (pos >= length) break;
        character = std::move(next);
        pos = after;
    }
    return last;
}

// The beginning of `text` that stands on a line of `width` bytes. Between
// words, a word that does not fit goes on to the next line, and the spaces
// where the text breaks are the break; a word longer than the line is cut
// inside, so that nothing is lost.
Cut_Line cut_line(std::string_view text, std::int64_t width, Cut cut) {
    std::string piece = LeftB_Text(text, width);
    const Cut_Line at_byte{piece, piece.size()};
    if (cut == Cut::Bytes || piece.size() == text.size()) return at_byte;
    const std::size_t end = text[piece.size()] == ' ' ? piece.size() : last_break(text, piece.size());
    std::size_t line_end = end;
    while (line_end > 0 && text[line_end - 1] == ' ') --line_end;
    if (line_end == 0) return at_byte;
    std::size_t next = end;
    while (next < text.size() && text[next] == ' ') ++next;
    return {std::string(text.substr(0, line_end)), next};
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
std::vector<std::string> wrapped_shop_lines(const std::vector<std::string>& shops, std::int64_t width, Cut cut) {
    std::vector<std::string> lines;
    for (const std::string& shop_line : shops) {
        std::string_view rest = shop_line;
        do {
            Cut_Line line = cut_line(rest, std::max<std::int64_t>(width, 2), cut);
            rest.remove_prefix(line.taken);
            lines.push_back(std::move(line.line));
        } while (!rest.empty());
    }
    return lines;
}

// The shop's lines wrapped at the narrowest width from `width` to twice it
// at which they fit on `count` lines; none when they do not fit.
std::vector<std::string> lines_by_breaks(const std::vector<std::string>& shops, int count, int width, Cut cut) {
    for (std::int64_t w = width; w <= 2 * std::int64_t{width}; ++w)
        if (std::vector<std::string> lines = wrapped_shop_lines(shops, w, cut); static_cast<int>(lines.size()) <= count)
            return lines;
    return {};
}

// A text without line breaks on `count` lines, each taking up to `share`
// bytes of what is left (`share` of the count of lines left and the bytes
// left); the last line takes the rest.
std::vector<std::string> lines_cut(std::string_view text, int count, Cut cut,
                                   const std::function<std::int64_t(int, std::int64_t)>& share) {
    std::vector<std::string> lines;
    for (int left = count; left > 1; --left) {
        Cut_Line line = cut_line(text, share(left, LenB_Text(text)), cut);
        text.remove_prefix(line.taken);
        lines.push_back(std::move(line.line));
    }
    lines.emplace_back(text);
    return lines;
}

// A text without line breaks on `count` lines: `width` bytes a line while
// the lines hold it at the design size, otherwise an even share of the bytes
// left on each.
std::vector<std::string> lines_shared_out(std::string_view text, int count, int width, Cut cut) {
    if (LenB_Text(text) <= std::int64_t{count} * width) {
        std::vector<std::string> lines = lines_cut(text, count, cut, [&](int, std::int64_t) { return width; });
        // Words that go on to the next lines may push the last past the
        // design size: then the text is shared out as a longer one is.
        if (LenB_Text(lines.back()) <= width) return lines;
    }
    return lines_cut(text, count, cut, [](int left, std::int64_t bytes) { return (bytes + left - 1) / left; });
}

std::vector<std::string> print_lines(std::string_view given, int count, int width, Cut cut) {
    // Cut from the text as it prints, so that no cut falls inside a
    // character the print composes or stands in for.
    const std::string printed = platform::text::cp932_printed(given);
    const std::string_view text = printed;
    count = std::max(count, 1);
    std::vector<std::string> lines;
    if (text.find_first_of(kBreaks) != std::string_view::npos)
        lines = lines_by_breaks(shop_lines(text, count), count, width, cut);
    if (lines.empty()) lines = lines_shared_out(breaks_as_spaces(text), count, width, cut);
    lines.resize(static_cast<std::size_t>(count));
    return lines;
}

}  // namespace

std::vector<std::string> Whole_Print_Lines(std::string_view text, int count, int width) {
    return print_lines(text, count, width, Cut::Words);
}

std::vector<std::string> Whole_Print_Pieces(std::string_view text, int count, int width) {
    return print_lines(breaks_as_spaces(text), count, width, Cut::Bytes);
}

Two_Lines Two_Print_Lines(std::string_view text, int width) {
    std::vector<std::string> lines = Whole_Print_Lines(text, 2, width);
    return {std::move(lines[0]), std::move(lines[1])};
}

Readable_Lines Readable_Print_Lines(std::string_view text, int count, int width, const Shrink_Room& room) {
    // Each way with the shop's breaks (kept, made spaces, dropped) is tried
    // with its words whole, then cut at the byte: a word is cut before a
    // break the shop typed gives way.
    const std::string spaced = breaks_as_spaces(text), dropped = breaks_dropped(text);
    return first_readable({[&] { return print_lines(text, count, width, Cut::Words); },
                           [&] { return print_lines(text, count, width, Cut::Bytes); },
                           [&] { return print_lines(spaced, count, width, Cut::Words); },
                           [&] { return print_lines(spaced, count, width, Cut::Bytes); },
                           [&] { return print_lines(dropped, count, width, Cut::Words); },
                           [&] { return print_lines(dropped, count, width, Cut::Bytes); }},
                          room);
}

Readable_Lines Readable_Print_Lines(std::string_view text, int count, int width, int most) {
    return Readable_Print_Lines(text, count, width, Shrink_Room{most, 1});
}

Readable_Lines Readable_Print_Pieces(std::string_view text, int count, int width, const Shrink_Room& room) {
    return first_readable({[&] { return Whole_Print_Pieces(text, count, width); },
                           [&] { return Whole_Print_Pieces(breaks_dropped(text), count, width); }},
                          room);
}

Readable_Lines Readable_Print_Pieces(std::string_view text, int count, int width, int most) {
    return Readable_Print_Pieces(text, count, width, Shrink_Room{most, 1});
}

std::string Too_Long_To_Read_Reason(std::string_view what, std::string_view sheet) {
    return std::string(what) + "が長すぎて" + std::string(sheet) + "に読める大きさで印刷できません。";
}

std::string Too_Long_To_Read_Text(std::string_view what, std::string_view sheet, std::string_view noun) {
    return Too_Long_To_Read_Reason(what, sheet) + std::string(noun) + "を短くしてから印刷して下さい。";
}

}  // namespace orvane
