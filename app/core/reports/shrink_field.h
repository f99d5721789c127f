#pragma once
// The room of a form field that shrinks its font until its text fits its
// box (ShrinkToFit): how much of a text it shows whole at a size a shop
// still reads. The drawing control tries half points down from the design
// size and lays a wrapping field's text out a line every font height, a
// half-width character half as wide as the font is high, breaking its lines
// between words (Wordwrap, platform/text/word_breaks.h), so a text the
// room shows is printed at that size or larger.

#include <cstdint>
#include <string_view>

namespace orvane {

// A field's box in millimetres, as its form gives it, and whether its text
// wraps onto more lines inside the box (AutoLineFeed, by words).
struct Shrink_Field {
    double width_mm = 0;
    double height_mm = 0;
    bool wraps = false;
};

// What a field shows at one size: `lines` lines of `per_line` half-width
// characters (a full-width character takes two).
struct Shrink_Room {
    std::int64_t per_line = 0;
    std::int64_t lines = 1;
};

// The room of `field` at `points`: one line across the box; a field that
// wraps has as many lines as the box is high. At least one line.
Shrink_Room Shrink_Field_Room(const Shrink_Field& field, double points);

// The most code-page-932 bytes the room holds, whatever the text (and the
// width of the field's mask): its one line, or each of its lines one byte
// short for a double-byte character that does not fit at its end.
constexpr int Shrink_Room_Most(const Shrink_Room& room) {
    const std::int64_t most = room.lines == 1 ? room.per_line : room.lines * (room.per_line - 1);
    return static_cast<int>(most > 0 ? most : 0);
}

// Shrink_Room_Most of the room of `field` at `points`.
int Shrink_Field_Most(const Shrink_Field& field, double points);

// Whether the room shows `text` (as it prints, platform/text/cp932_print.h)
// whole: at most Shrink_Room_Most bytes, laid on its lines as the drawing
// control breaks them, a word that does not fit at a line's end beginning
// the next.
bool Shrink_Room_Shows(const Shrink_Room& room, std::string_view text);

}  // namespace orvane
