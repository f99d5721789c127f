#pragma once
// A glyph's outline made bold as FreeType emboldens a glyph: every edge
// moved out by half the strength, so that each stroke of the glyph is
// `strength` pixels wider and its counters as much narrower, the points as
// many as before. Filling it costs what filling the regular outline costs,
// where stroking the outline with a pen of that width (the old way) built a
// stroke around every curve each time it was drawn.

class QPainterPath;

namespace platform::gdi {

// A bold glyph's strokes are this share of the em wider than the regular
// ones'.
inline constexpr double kBoldWidening = 0.035;

// The outline (device pixels, y down, figures closed) widened about where
// it lies; the outline as it is when it cannot be (a figure of more points
// than FreeType's outlines hold).
QPainterPath EmboldenedOutline(const QPainterPath& outline, double strength);

}  // namespace platform::gdi
