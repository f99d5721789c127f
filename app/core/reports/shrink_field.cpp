#include "app/core/reports/shrink_field.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/text/cp932.h"
#include "platform/text/word_breaks.h"

namespace orvane {

namespace {

// The engine's form units: 1/1440000 inch, 20000 to the point. The forms
// store their boxes rounded to whole units.
constexpr double kUnitsPerMm = 1440000 / 25.4;
constexpr double kUnitsPerPoint = 20000;

std::int64_t units(double mm) { return std::llround(mm * kUnitsPerMm); }

// The lines the drawing control lays the code-page-932 `bytes` on, lines
// of `per_line` half-width places wrapped by words: a character that does
// not fit at a line's end takes the word it ends back to the next line
// (none when the line holds nothing before that word), a character wider
// than an empty line stands on it alone.
std::int64_t lines_by_words(std::string_view bytes, std::int64_t per_line) {
    constexpr std::size_t kNone = std::string_view::npos;
    std::int64_t lines = 1;
    std::int64_t width = 0;          // of the line in hand
    std::size_t word_start = kNone;  // where the line may break, past its last break
    std::size_t pos = 0;
    const auto next_line = [&] {
        ++lines;
        width = 0;
        word_start = kNone;
    };
    while (pos < bytes.size()) {
        const auto first = static_cast<unsigned char>(bytes[pos]);
        const bool full = platform::text::is_lead_byte(first);
        if (full && pos + 1 >= bytes.size()) break;  // a lead byte alone ends the text
        const std::int64_t advance = full ? 2 : 1;
        const std::size_t after = pos + static_cast<std::size_t>(advance);
        const auto next = after < bytes.size() ? static_cast<unsigned char>(bytes[after]) : 0;
        const bool breaks_after = platform::text::may_break_after(full, first, next);
        if (breaks_after && platform::text::may_break_before(first)) word_start = kNone;
        if (per_line < width + advance) {
            if (width > 0) {
                // The word in hand goes on to the next line, or this
                // character does when the line broke just before it.
                if (word_start != kNone && word_start < pos) pos = word_start;
                next_line();
                continue;
            }
            width += advance;  // alone on its line, which ends after it
            pos += static_cast<std::size_t>(advance);
            if (pos < bytes.size()) next_line();
            continue;
        }
        width += advance;
        pos += static_cast<std::size_t>(advance);
        if (breaks_after) word_start = pos;
    }
    return lines;
}

}  // namespace

Shrink_Room Shrink_Field_Room(const Shrink_Field& field, double points) {
    const auto font = static_cast<std::int64_t>(std::llround(points * kUnitsPerPoint));
    if (font <= 0) return {0, 1};
    // Lines of one font height each; the last may end one unit past the box.
    return {units(field.width_mm) * 2 / font,
            field.wraps ? std::max<std::int64_t>(1, (units(field.height_mm) + 1) / font) : 1};
}

int Shrink_Field_Most(const Shrink_Field& field, double points) {
    return Shrink_Room_Most(Shrink_Field_Room(field, points));
}

bool Shrink_Room_Shows(const Shrink_Room& room, std::string_view text) {
    const std::string bytes = platform::text::to_cp932(text, platform::text::Unencodable::Substitute);
    if (static_cast<std::int64_t>(bytes.size()) > Shrink_Room_Most(room)) return false;
    return room.lines == 1 || lines_by_words(bytes, room.per_line) <= room.lines;
}

}  // namespace orvane
