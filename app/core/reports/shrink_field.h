#pragma once
// The room of a form field that shrinks its font until its text fits its
// box (ShrinkToFit): how many bytes of a text it shows whole at a size a
// shop still reads. The drawing control tries half points down from the
// design size and lays a wrapping field's text out a line every font
// height, a half-width character half as wide as the font is high, so a
// text within this room is printed at that size or larger.

namespace orvane {

// A field's box in millimetres, as its form gives it, and whether its text
// wraps onto more lines inside the box (AutoLineFeed).
struct Shrink_Field {
    double width_mm = 0;
    double height_mm = 0;
    bool wraps = false;
};

// The most code-page-932 bytes `field` shows whole at `points`: one line of
// half-width characters across the box; a field that wraps has as many
// such lines as the box is high, each one byte short for a double-byte
// character that does not fit at its end. At least one line.
int Shrink_Field_Most(const Shrink_Field& field, double points);

}  // namespace orvane
