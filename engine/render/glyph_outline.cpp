/*
 * Traces an outline glyph from a glyph source into the device context's path. DrawGlyph fetches
 * the glyph's bytes and works out a quarter turn from the direction and angle. It then maps the
 * glyph's design box onto the cell with an anisotropic mapping anchored at the cell's corner, and
 * lets TraceOutline walk the polygons as moves, lines and Bézier runs. Afterwards the mapping and
 * origin are put back. Nothing is filled or stroked here; each polygon is only closed as a figure.
 */
#include "engine/render/glyph_outline.h"

#include <vector>

#include "engine/document/glyphs/glyph_source.h"

namespace fv {

namespace gdi = platform::gdi;

namespace {

// Byte layout as read here: a leading block that is skipped, then polygons with a 16-byte header
// (their size at 0, the start point at 8 and 12), then curve records with a 4-byte header (type,
// point count), then 8-byte points. Record type 1 means lines; any other type gathers Bézier
// points.
constexpr std::size_t kLeadingBlock = 20;
constexpr std::size_t kPolygonHeader = 16;
constexpr std::size_t kCurveHeader = 4;
constexpr std::size_t kPointBytes = 8;
constexpr std::uint16_t kLineRecord = 1;

// Little-endian reads.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24; }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// The integer part of a 16.16 value (its upper 16 bits, signed).
std::int32_t Whole(const std::uint8_t* p) { return static_cast<std::int16_t>(U16(p + 2)); }

// Turns by q quarter turns. For example, with q 1 the point (3, 5) becomes (-5, 3).
gdi::Point Turn(int q, std::int32_t x, std::int32_t y) {
    switch (q) {
    case 1: return {-y, x};
    case 2: return {-x, -y};
    case 3: return {y, -x};
    default: return {x, y};
    }
}

void Flush(gdi::DeviceContext& dc, std::vector<gdi::Point>& bezier) {
    // Whole curves only: three points each.
    const int usable = static_cast<int>(bezier.size() / 3 * 3);
    if (usable > 0) dc.PolyBezierTo(bezier.data(), usable);
    bezier.clear();
}

// Walks the polygons of the outline into the open path.
void TraceOutline(gdi::DeviceContext& dc, const std::uint8_t* data, std::size_t size, int q) {
    std::size_t at = kLeadingBlock;
    std::vector<gdi::Point> bezier;
    while (at + kPolygonHeader <= size) {
        const std::uint32_t polygon_size = U32(data + at);
        // A size smaller than a header or running past the data stops the whole outline.
        if (polygon_size < kPolygonHeader || polygon_size > size - at) return;
        const std::uint8_t* polygon = data + at;
        const gdi::Point start = Turn(q, Whole(polygon + 8), Whole(polygon + 12));
        dc.MoveTo(start);
        std::size_t curve = kPolygonHeader;
        while (curve + kCurveHeader <= polygon_size) {
            const std::uint16_t type = U16(polygon + curve);
            const std::size_t count = U16(polygon + curve + 2);
            // A truncated curve record ends this polygon's curves; the polygon is still closed
            // below.
            if (count * kPointBytes > polygon_size - curve - kCurveHeader) break;
            const std::uint8_t* points = polygon + curve + kCurveHeader;
            // Pending Bézier points are drawn before a line record, so the segments keep their
            // order.
            if (type == kLineRecord) Flush(dc, bezier);
            for (std::size_t i = 0; i < count; ++i) {
                const gdi::Point p = Turn(q, Whole(points + i * kPointBytes), Whole(points + i * kPointBytes + 4));
                if (type == kLineRecord)
                    dc.LineTo(p);
                else
                    bezier.push_back(p);
            }
            curve += kCurveHeader + count * kPointBytes;
        }
        Flush(dc, bezier);
        dc.LineTo(start);
        dc.CloseFigure();
        at += polygon_size;
    }
}

}  // namespace

int GlyphQuarterTurn(std::int32_t direction, std::int32_t angle) {
    // The angle counts hundredths of a degree, reduced into 0-35999 even when negative. For
    // example, -9000 gives k = 3, and direction 2 then gives (3 + 3) % 4 = 2.
    const int k = static_cast<int>(((angle % 36000) + 36000) % 36000 / 9000);
    switch (direction) {
    case 1: return k;
    case 2: return (k + 3) % 4;
    case 3: return (k + 2) % 4;
    case 4: return (k + 1) % 4;
    default: return 0;
    }
}

bool DrawGlyph(gdi::DeviceContext& dc, CGlyphSource& glyphs, std::uint32_t code, std::uint32_t style,
               const std::string& face_name, std::int32_t angle, std::int32_t direction, const Rect& cell) {
    GlyphInfo info;
    const std::uint8_t* data = glyphs.GetGlyph(code, style, face_name, info);
    if (data == nullptr || info.Kind != kGlyphOutlineKind || info.Length == 0) return false;
    const int q = GlyphQuarterTurn(direction, angle);

    // The cell's corner becomes the origin; the old origin is kept to restore it at the end.
    const gdi::Point old_origin = dc.OffsetViewportOrg(cell.left, cell.top);
    const int old_mode = dc.SetMapMode(gdi::MM_ANISOTROPIC);
    const gdi::Size old_window = dc.GetWindowExt(), old_viewport = dc.GetViewportExt();
    std::int32_t vw = cell.right - cell.left, vh = cell.bottom - cell.top;
    if (vw == 0) vw = 1;
    if (vh == 0) vh = 1;
    // Sideways directions swap the cell's width and height, and quarter turns 1 and 3 swap the
    // glyph's, so the turned outline fills the cell. Zero sizes become 1 to keep the extents
    // valid.
    if (direction == 2 || direction == 4) std::swap(vw, vh);
    std::int32_t ww = static_cast<std::int32_t>(info.Size1), wh = static_cast<std::int32_t>(info.Size2);
    if (ww == 0) ww = 1;
    if (wh == 0) wh = 1;
    if (q == 1 || q == 3) std::swap(ww, wh);
    // The negative window height makes the glyph's upward y run down the page.
    dc.SetWindowExt(ww, -wh);
    dc.SetViewportExt(vw, vh);

    TraceOutline(dc, data, info.Length, q);

    dc.SetMapMode(old_mode);
    // The old extents are written back only when the old mode was anisotropic, since other modes
    // fix their own extents.
    if (old_mode == gdi::MM_ANISOTROPIC) {
        dc.SetWindowExt(old_window.cx, old_window.cy);
        dc.SetViewportExt(old_viewport.cx, old_viewport.cy);
    }
    dc.SetViewportOrg(old_origin);
    return true;
}

}  // namespace fv
