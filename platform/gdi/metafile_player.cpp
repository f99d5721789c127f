#include "platform/gdi/metafile_player.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/metafile_objects.h"
#include "platform/picture/bmp_reader.h"
#include "platform/picture/picture_error.h"
#include "platform/text/cp932.h"

namespace platform::gdi {
namespace {

using picture::ParamReader;

// x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy (the EMF XFORM).
struct Affine {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    void Apply(double& x, double& y) const {
        const double nx = m11 * x + m21 * y + dx, ny = m12 * x + m22 * y + dy;
        x = nx;
        y = ny;
    }
    // This transform followed by `next`.
    Affine Then(const Affine& n) const {
        return {m11 * n.m11 + m12 * n.m21, m11 * n.m12 + m12 * n.m22,      m21 * n.m11 + m22 * n.m21,
                m21 * n.m12 + m22 * n.m22, dx * n.m11 + dy * n.m21 + n.dx, dx * n.m12 + dy * n.m22 + n.dy};
    }
};

struct PageMapping {
    int map_mode = 1;  // MM_TEXT
    double wox = 0, woy = 0, wex = 1, wey = 1, vox = 0, voy = 0, vex = 1, vey = 1;
    void Apply(double& x, double& y) const {
        if (map_mode == 7 || map_mode == 8) {  // isotropic, anisotropic
            x = (x - wox) * vex / wex + vox;
            y = (y - woy) * vey / wey + voy;
        } else {
            x = x - wox + vox;
            y = y - woy + voy;
        }
    }
};

using GdiObject = MetafileObject;

struct State {
    Affine world;
    PageMapping page;
    LogPen pen;    // as selected, width in metafile units
    LogFont font;  // as selected, sizes in metafile units
    int save_level = 0;
};

// Stock objects selected by index with the high bit set.
std::optional<GdiObject> StockObject(std::uint32_t index) {
    GdiObject o;
    switch (index & 0x7FFFFFFF) {
    case 0: o = {GdiObject::kBrush, {}, LogBrush::Solid(RGB(255, 255, 255)), {}}; break;
    case 1: o = {GdiObject::kBrush, {}, LogBrush::Solid(RGB(192, 192, 192)), {}}; break;
    case 2: o = {GdiObject::kBrush, {}, LogBrush::Solid(RGB(128, 128, 128)), {}}; break;
    case 3: o = {GdiObject::kBrush, {}, LogBrush::Solid(RGB(64, 64, 64)), {}}; break;
    case 4: o = {GdiObject::kBrush, {}, LogBrush::Solid(0), {}}; break;
    case 5: o = {GdiObject::kBrush, {}, LogBrush::Null(), {}}; break;
    case 6: o = {GdiObject::kPen, LogPen{PS_SOLID, 0, RGB(255, 255, 255)}, {}, {}}; break;
    case 7: o = {GdiObject::kPen, LogPen{PS_SOLID, 0, 0}, {}, {}}; break;
    case 8: o = {GdiObject::kPen, LogPen{PS_NULL, 0, 0}, {}, {}}; break;
    default: return std::nullopt;
    }
    return o;
}

LogPen MakePen(std::uint32_t style, std::int32_t width, ColorRef color) {
    LogPen pen;
    pen.style = style & PS_STYLE_MASK;
    if (pen.style > PS_NULL) pen.style = PS_SOLID;
    pen.width = std::max(0, width);
    pen.color = color & 0xFFFFFF;
    pen.end_cap = style & 0xF00;
    pen.join = style & 0xF000;
    return pen;
}

LogBrush MakeBrush(std::uint32_t style, ColorRef color, std::uint32_t hatch) {
    if (style == BS_NULL) return LogBrush::Null();
    if (style == BS_HATCHED) return LogBrush{BS_HATCHED, color & 0xFFFFFF, hatch <= HS_DIAGCROSS ? hatch : 0, {}};
    return LogBrush::Solid(color & 0xFFFFFF);
}

constexpr std::uint8_t kShiftJisCharset = 128;

// UTF-16 code units (little-endian) up to the first NUL as UTF-8; lone
// surrogates become U+FFFD.
std::string Utf16ToUtf8(std::span<const std::uint8_t> bytes) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t u = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        if (u == 0) break;
        units.push_back(u);
    }
    const QString text = QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// Bytes of a WMF text or face name in the font's character set as UTF-8:
// code page 932 for the Japanese charset, Latin-1 for the others.
std::string CharsetToUtf8(std::span<const std::uint8_t> bytes, std::uint8_t charset) {
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (charset == kShiftJisCharset) return text::from_cp932(view);
    const QByteArray utf8 = QString::fromLatin1(view.data(), static_cast<qsizetype>(view.size())).toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// The device layer draws code-page-932 texts; what that code page lacks
// is drawn as "?" rather than dropping the record.
std::string ToDeviceText(std::string_view utf8) { return text::to_cp932(utf8, text::Unencodable::Substitute); }

class Player {
public:
    Player(DeviceContext& dc, const picture::Metafile& mf, const Rect& dest, int direction)
        : dc_(dc), mf_(mf), direction_(direction) {
        MapSourceOnto(dest);
    }

    void Play() {
        for (const picture::MetafileRecord& r : mf_.records) {
            if (mf_.enhanced) {
                PlayEmf(r.type, ParamReader(r.params), r.params);
            } else {
                PlayWmf(r.type, ParamReader(r.params));
            }
            if (dc_.PaintAllowanceSpent())
                throw picture::PictureError(picture::PictureFailure::kTooDear,
                                            "metafile: it asks for more painting than a picture may take");
        }
    }

private:
    // ---- Coordinates

    // The picture's source rectangle (EMF: its frame on the reference
    // device; WMF: the placeable box, else the first window) onto `dest`,
    // turned by the direction.
    void MapSourceOnto(const Rect& dest) {
        double sl, st, sr, sb;
        if (mf_.enhanced) {
            const double kx = mf_.device_cx / (mf_.millimetres_cx * 100.0);
            const double ky = mf_.device_cy / (mf_.millimetres_cy * 100.0);
            sl = mf_.frame.left * kx;
            st = mf_.frame.top * ky;
            sr = mf_.frame.right * kx;
            sb = mf_.frame.bottom * ky;
        } else if (mf_.placeable) {
            sl = mf_.box.left;
            st = mf_.box.top;
            sr = mf_.box.right;
            sb = mf_.box.bottom;
        } else {
            FindWmfWindow(sl, st, sr, sb);
        }
        if (sr == sl) sr = sl + 1;
        if (sb == st) sb = st + 1;
        const double dl = std::min(dest.left, dest.right), dr = std::max(dest.left, dest.right);
        const double dt = std::min(dest.top, dest.bottom), db = std::max(dest.top, dest.bottom);
        const double dw = dr - dl, dh = db - dt, sw = sr - sl, sh = sb - st;
        // u = (x - sl) / sw and v = (y - st) / sh across the picture.
        Affine uv{1 / sw, 0, 0, 1 / sh, -sl / sw, -st / sh};
        Affine turn;
        switch (direction_) {
        case 2: turn = {0, dh, -dw, 0, dr, dt}; break;   // x = dr - v dw, y = dt + u dh
        case 3: turn = {-dw, 0, 0, -dh, dr, db}; break;  // x = dr - u dw, y = db - v dh
        case 4: turn = {0, -dh, dw, 0, dl, db}; break;   // x = dl + v dw, y = db - u dh
        default: turn = {dw, 0, 0, dh, dl, dt}; break;
        }
        to_dest_ = uv.Then(turn);
    }

    void FindWmfWindow(double& l, double& t, double& r, double& b) const {
        double ox = 0, oy = 0, ex = 4800, ey = 6400;
        for (const picture::MetafileRecord& rec : mf_.records) {
            const ParamReader p(rec.params);
            if (rec.type == 0x20B && p.Size() >= 4) oy = p.I16(0), ox = p.I16(2);
            if (rec.type == 0x20C && p.Size() >= 4) ey = p.I16(0), ex = p.I16(2);
        }
        l = ox;
        t = oy;
        r = ox + ex;
        b = oy + ey;
    }

    Point Map(double x, double y) const {
        state_.world.Apply(x, y);
        state_.page.Apply(x, y);
        to_dest_.Apply(x, y);
        return Point{static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y))};
    }

    // The linear part of metafile to device coordinates.
    Affine AllTransform() const {
        Affine page{1, 0, 0, 1, 0, 0};
        if (state_.page.map_mode == 7 || state_.page.map_mode == 8)
            page = {state_.page.vex / state_.page.wex, 0, 0, state_.page.vey / state_.page.wey, 0, 0};
        return state_.world.Then(page).Then(to_dest_);
    }

    // How much the metafile's lengths grow on the device.
    double LengthScale() const {
        const Affine all = AllTransform();
        return std::sqrt(std::abs(all.m11 * all.m22 - all.m12 * all.m21));
    }

    // A pen's width follows the scale of the metafile's lengths; the device
    // layer draws one wider than the page as a page-covering one.
    void SelectPen(const LogPen& pen) {
        state_.pen = pen;
        LogPen device = pen;
        device.width = DeviceLength(pen.width * LengthScale());
        dc_.SelectPen(device);
    }

    // A length on the device (a font's size, a pen's width), kept to what a
    // page can show so that a hostile record cannot ask for glyphs or pens
    // of a billion pixels.
    static std::int32_t DeviceLength(double v) {
        constexpr double kLargest = 100000;
        if (!(std::abs(v) <= kLargest)) v = v < 0 ? -kLargest : kLargest;
        return static_cast<std::int32_t>(std::lround(v));
    }

    // The font's sizes follow the scale of the metafile's lengths, its
    // escapement the turn of its baseline (world transform and direction).
    void SelectFont(const LogFont& font) {
        state_.font = font;
        const Affine all = AllTransform();
        const double sx = std::hypot(all.m11, all.m12), sy = std::hypot(all.m21, all.m22);
        LogFont device = font;
        device.height = DeviceLength(font.height * sy);
        device.width = DeviceLength(font.width * sx);
        // Device y grows downwards: a counter-clockwise turn has a negative m12.
        const double turn = std::atan2(-all.m12, all.m11) * 1800 / 3.14159265358979323846;
        const double angle = std::fmod(font.escapement + turn, 3600.0);
        int escapement = std::isfinite(angle) ? static_cast<int>(std::lround(angle)) % 3600 : 0;
        if (escapement < 0) escapement += 3600;
        device.escapement = device.orientation = escapement;
        dc_.SelectFont(device);
    }

    // ---- Objects

    void Store(std::uint32_t index, const GdiObject& object) { objects_.StoreAt(index, object); }
    void StoreWmf(const GdiObject& object) { objects_.StoreInLowestFree(object); }
    void Select(std::uint32_t index) {
        std::optional<GdiObject> object;
        if ((index & 0x80000000u) != 0) {
            object = StockObject(index);
        } else if (const GdiObject* stored = objects_.Find(index)) {
            object = *stored;
        }
        if (!object) return;
        if (object->kind == GdiObject::kPen) SelectPen(object->pen);
        if (object->kind == GdiObject::kBrush) dc_.SelectBrush(object->brush);
        if (object->kind == GdiObject::kFont) {
            has_font_ = true;
            SelectFont(object->font);
        }
    }
    void Delete(std::uint32_t index) { objects_.Delete(index); }

    // ---- Shapes

    std::vector<Point> Points32(const ParamReader& p, std::size_t at, std::uint32_t count) const {
        p.Need(at, count, 8);
        std::vector<Point> points(count);
        for (std::uint32_t i = 0; i < count; ++i) points[i] = Map(p.I32(at + 8 * i), p.I32(at + 8 * i + 4));
        return points;
    }
    std::vector<Point> Points16(const ParamReader& p, std::size_t at, std::uint32_t count) const {
        p.Need(at, count, 4);
        std::vector<Point> points(count);
        for (std::uint32_t i = 0; i < count; ++i) points[i] = Map(p.I16(at + 4 * i), p.I16(at + 4 * i + 2));
        return points;
    }

    void Shape(std::uint32_t kind, const std::vector<Point>& pts) {
        const int n = static_cast<int>(pts.size());
        if (n == 0) return;
        switch (kind) {
        case 2:
            if ((n - 1) % 3 == 0) dc_.PolyBezier(pts.data(), n);
            break;
        case 3: dc_.Polygon(pts.data(), n); break;
        case 4: dc_.Polyline(pts.data(), n); break;
        case 5:
            if (n % 3 == 0) dc_.PolyBezierTo(pts.data(), n);
            break;
        case 6: dc_.PolylineTo(pts.data(), n); break;
        default: break;
        }
    }

    // A rectangle or ellipse of metafile coordinates, turned with the rest.
    void Box(double l, double t, double r, double b, bool ellipse) {
        if (!ellipse) {
            const std::array<Point, 4> corners{Map(l, t), Map(r, t), Map(r, b), Map(l, b)};
            dc_.Polygon(corners.data(), 4);
            return;
        }
        // Four Bézier quarters with the usual control distance.
        constexpr double k = 0.5522847498;
        const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
        const double c[13][2] = {{l, cy},          {l, cy - k * ry}, {cx - k * rx, t}, {cx, t},
                                 {cx + k * rx, t}, {r, cy - k * ry}, {r, cy},          {r, cy + k * ry},
                                 {cx + k * rx, b}, {cx, b},          {cx - k * rx, b}, {l, cy + k * ry},
                                 {l, cy}};
        std::array<Point, 13> pts;
        for (int i = 0; i < 13; ++i) pts[i] = Map(c[i][0], c[i][1]);
        dc_.BeginPath();
        dc_.PolyBezier(pts.data(), 13);
        dc_.CloseFigure();
        dc_.EndPath();
        dc_.StrokeAndFillPath();
    }

    void PolyPoly(const ParamReader& p, std::size_t at, std::uint32_t polys, bool wide, bool closed) {
        p.Need(at, polys, 4);
        std::size_t points_at = at + 4 * std::size_t{polys};
        for (std::uint32_t i = 0; i < polys; ++i) {
            const std::uint32_t n = p.U32(at + 4 * i);
            const std::vector<Point> pts = wide ? Points32(p, points_at, n) : Points16(p, points_at, n);
            points_at += std::size_t{n} * (wide ? 8 : 4);
            if (closed) {
                dc_.Polygon(pts.data(), static_cast<int>(n));
            } else {
                dc_.Polyline(pts.data(), static_cast<int>(n));
            }
        }
    }

    void ClipRect(double l, double t, double r, double b) {
        const Point a = Map(l, t), c = Map(r, b);
        dc_.IntersectClipRect(std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y));
    }

    // A packed DIB (header, colours, bits, run-length coded or not)
    // stretched over a destination of metafile coordinates: decoded into
    // the device pixels the destination covers, turned as it is decoded.
    void Bitmap(std::span<const std::uint8_t> bmi, std::span<const std::uint8_t> bits, double x, double y, double w,
                double h) {
        std::vector<std::uint8_t> file(14, 0);
        file[0] = 'B';
        file[1] = 'M';
        const std::uint32_t off = static_cast<std::uint32_t>(14 + bmi.size());
        for (int i = 0; i < 4; ++i) file[10 + i] = static_cast<std::uint8_t>(off >> (8 * i));
        file.insert(file.end(), bmi.begin(), bmi.end());
        file.insert(file.end(), bits.begin(), bits.end());
        const Point a = Map(x, y), b = Map(x + w, y + h);
        const Rect dest{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        const picture::PictureSize size = dc_.DrawnBitmapSize(dest, direction_);
        // Decoding costs by the pixels it makes, as drawing them does.
        if (!dc_.ChargePaint(kDecodedPixel * double(size.Width) * double(size.Height))) return;
        dc_.StretchDIBits(dest, picture::ReadBmp(file, size, direction_));
    }

    // ---- Records

    void SaveState() {
        if (dc_.SaveDC() == 0)
            throw picture::PictureError(picture::PictureFailure::kFormat, "metafile: its path saved too many times");
        saved_.push_back(state_);
    }
    void RestoreState(std::int32_t relative) {
        // Widened before negating: the most negative 32-bit value has no
        // positive counterpart.
        const std::int64_t back = -static_cast<std::int64_t>(relative);
        if (back <= 0 || static_cast<std::uint64_t>(back) > saved_.size()) return;
        const std::size_t keep = saved_.size() - static_cast<std::size_t>(back);
        state_ = saved_[keep];
        saved_.resize(keep);
        dc_.RestoreDC(relative);
    }

    void PlayEmf(std::uint32_t type, const ParamReader& p, std::span<const std::uint8_t> raw) {
        switch (type) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:  // poly Bézier, polygon, polyline, ...To
            Shape(type, Points32(p, 20, p.U32(16)));
            break;
        case 85:
        case 86:
        case 87:
        case 88:
        case 89:  // the same with 16-bit points
            Shape(type - 83, Points16(p, 20, p.U32(16)));
            break;
        case 7:
        case 8: PolyPoly(p, 24, p.U32(16), true, type == 8); break;
        case 90:
        case 91: PolyPoly(p, 24, p.U32(16), false, type == 91); break;
        case 9: state_.page.wex = NonZero(p.I32(0)), state_.page.wey = NonZero(p.I32(4)); break;
        case 10: state_.page.wox = p.I32(0), state_.page.woy = p.I32(4); break;
        case 11: state_.page.vex = NonZero(p.I32(0)), state_.page.vey = NonZero(p.I32(4)); break;
        case 12: state_.page.vox = p.I32(0), state_.page.voy = p.I32(4); break;
        case 17: state_.page.map_mode = p.I32(0); break;
        case 18: dc_.SetBkMode(p.I32(0) == 1 ? TRANSPARENT : OPAQUE); break;
        case 19: dc_.SetPolyFillMode(p.I32(0) == 2 ? WINDING : ALTERNATE); break;
        case 24: dc_.SetTextColor(p.U32(0) & 0xFFFFFF); break;
        case 25: dc_.SetBkColor(p.U32(0) & 0xFFFFFF); break;
        case 27: dc_.MoveTo(Map(p.I32(0), p.I32(4))); break;
        case 54: dc_.LineTo(Map(p.I32(0), p.I32(4))); break;
        case 30: ClipRect(p.I32(0), p.I32(4), p.I32(8), p.I32(12)); break;
        case 33: SaveState(); break;
        case 34: RestoreState(p.I32(0)); break;
        case 35: state_.world = Xform(p, 0); break;
        case 36: ModifyWorld(Xform(p, 0), p.U32(24)); break;
        case 37: Select(p.U32(0)); break;
        case 38: Store(p.U32(0), {GdiObject::kPen, MakePen(p.U32(4), p.I32(8), p.U32(16)), {}, {}}); break;
        case 95: Store(p.U32(0), {GdiObject::kPen, MakePen(p.U32(20), p.I32(24), p.U32(32)), {}, {}}); break;
        case 39: Store(p.U32(0), {GdiObject::kBrush, {}, MakeBrush(p.U32(4), p.U32(8), p.U32(12)), {}}); break;
        case 40: Delete(p.U32(0)); break;
        case 42:
        case 43:
        case 44:  // ellipse, rectangle, round rectangle (square corners)
            Box(p.I32(0), p.I32(4), p.I32(8), p.I32(12), type == 42);
            break;
        case 59: dc_.BeginPath(); break;
        case 60: dc_.EndPath(); break;
        case 61: dc_.CloseFigure(); break;
        case 62: dc_.FillPath(); break;
        case 63: dc_.StrokeAndFillPath(); break;
        case 64: dc_.StrokePath(); break;
        case 67: dc_.SelectClipPath(p.I32(0)); break;
        case 81: StretchDibits(p, raw); break;
        case 22: dc_.SetTextAlign(TextAlignOf(p.U32(0))); break;
        case 82: Store(p.U32(0), {GdiObject::kFont, {}, {}, EmfFont(p)}); break;
        case 84: EmfText(p); break;
        default: break;  // comments, palettes and the rest draw nothing here
        }
    }

    // Left, right or centre and top, bottom or baseline; updating the
    // current position is not played.
    static int TextAlignOf(std::uint32_t align) { return static_cast<int>(align & (TA_CENTER | TA_BASELINE)); }

    // EMR_EXTCREATEFONTINDIRECTW: the object's index, then a LOGFONTW
    // (an extended one only adds what is not drawn here).
    static LogFont EmfFont(const ParamReader& p) {
        p.Need(4, 1, 92);
        LogFont f;
        f.height = p.I32(4);
        f.width = p.I32(8);
        f.escapement = p.I32(12);
        f.orientation = p.I32(16);
        f.weight = p.I32(20);
        const std::span<const std::uint8_t> b = p.Bytes();
        f.italic = b[24];
        f.underline = b[25];
        f.strike_out = b[26];
        f.char_set = b[27];
        f.out_precision = b[28];
        f.clip_precision = b[29];
        f.quality = b[30];
        f.pitch_and_family = b[31];
        f.face_name = Utf16ToUtf8(b.subspan(32, 64));
        return f;
    }

    // EMR_EXTTEXTOUTW: bounds, graphics mode, scales, then the text's
    // reference point, its length in characters and its offset from the
    // record's start (8 bytes before the parameters).
    void EmfText(const ParamReader& p) {
        p.Need(28, 1, 48);
        const std::uint32_t chars = p.U32(36), offset = p.U32(40);
        if (chars == 0) return;
        if (offset < 8)
            throw picture::PictureError(picture::PictureFailure::kFormat, "EMF: text offset inside the record head");
        p.Need(offset - 8, chars, 2);
        const std::string text = Utf16ToUtf8(p.Bytes().subspan(offset - 8, std::size_t{chars} * 2));
        const Point at = Map(p.I32(28), p.I32(32));
        dc_.TextOut(at.x, at.y, ToDeviceText(text));
    }

    void StretchDibits(const ParamReader& p, std::span<const std::uint8_t> raw) {
        // Offsets count from the record's start, 8 bytes before `raw`.
        const std::uint32_t off_bmi = p.U32(40), cb_bmi = p.U32(44), off_bits = p.U32(48), cb_bits = p.U32(52);
        if (off_bmi < 8 || off_bits < 8) return;
        p.Need(off_bmi - 8, cb_bmi, 1);
        p.Need(off_bits - 8, cb_bits, 1);
        Bitmap(raw.subspan(off_bmi - 8, cb_bmi), raw.subspan(off_bits - 8, cb_bits), p.I32(16), p.I32(20), p.I32(64),
               p.I32(68));
    }

    static double NonZero(std::int32_t v) { return v == 0 ? 1 : v; }

    static Affine Xform(const ParamReader& p, std::size_t at) {
        return {p.F32(at), p.F32(at + 4), p.F32(at + 8), p.F32(at + 12), p.F32(at + 16), p.F32(at + 20)};
    }
    void ModifyWorld(const Affine& x, std::uint32_t mode) {
        switch (mode) {
        case 1: state_.world = Affine{}; break;
        case 2: state_.world = x.Then(state_.world); break;  // left multiply
        case 3: state_.world = state_.world.Then(x); break;
        case 4: state_.world = x; break;
        default: break;
        }
        SelectPen(state_.pen);  // the pen's width and the font's size follow the scale
        if (has_font_) SelectFont(state_.font);
    }

    void PlayWmf(std::uint32_t function, const ParamReader& p) {
        switch (function) {
        case 0x20B:
        case 0x20C: break;  // window: the picture's source rectangle
        case 0x103: break;  // map mode: the window maps onto the destination
        case 0x102: dc_.SetBkMode(p.U16(0) == 1 ? TRANSPARENT : OPAQUE); break;
        case 0x106: dc_.SetPolyFillMode(p.U16(0) == 2 ? WINDING : ALTERNATE); break;
        case 0x209: dc_.SetTextColor(p.U32(0) & 0xFFFFFF); break;
        case 0x201: dc_.SetBkColor(p.U32(0) & 0xFFFFFF); break;
        case 0x214: dc_.MoveTo(Map(p.I16(2), p.I16(0))); break;
        case 0x213: dc_.LineTo(Map(p.I16(2), p.I16(0))); break;
        case 0x41B: Box(p.I16(6), p.I16(4), p.I16(2), p.I16(0), false); break;
        case 0x418: Box(p.I16(6), p.I16(4), p.I16(2), p.I16(0), true); break;
        case 0x61C: Box(p.I16(10), p.I16(8), p.I16(6), p.I16(4), false); break;
        case 0x324: {
            const std::vector<Point> pts = Points16(p, 2, p.U16(0));
            dc_.Polygon(pts.data(), static_cast<int>(pts.size()));
            break;
        }
        case 0x325: {
            const std::vector<Point> pts = Points16(p, 2, p.U16(0));
            dc_.Polyline(pts.data(), static_cast<int>(pts.size()));
            break;
        }
        case 0x538: {
            const std::uint16_t polys = p.U16(0);
            p.Need(2, polys, 2);
            std::size_t at = 2 + 2 * std::size_t{polys};
            for (std::uint16_t i = 0; i < polys; ++i) {
                const std::uint16_t n = p.U16(2 + 2 * i);
                const std::vector<Point> pts = Points16(p, at, n);
                at += 4 * std::size_t{n};
                dc_.Polygon(pts.data(), static_cast<int>(n));
            }
            break;
        }
        case 0x416: ClipRect(p.I16(6), p.I16(4), p.I16(2), p.I16(0)); break;
        case 0x1E: SaveState(); break;
        case 0x127: RestoreState(p.I16(0)); break;
        case 0x2FA: StoreWmf({GdiObject::kPen, MakePen(p.U16(0), p.I16(2), p.U32(6)), {}, {}}); break;
        case 0x2FC: StoreWmf({GdiObject::kBrush, {}, MakeBrush(p.U16(0), p.U32(2), p.U16(6)), {}}); break;
        case 0x2FB: StoreWmf({GdiObject::kFont, {}, {}, WmfFont(p)}); break;
        case 0x12E: dc_.SetTextAlign(TextAlignOf(p.U16(0))); break;
        case 0x521: {  // TEXTOUT: length, the bytes (padded to a word), y, x
            const std::uint16_t n = p.U16(0);
            const std::size_t after = 2 + (std::size_t{n} + 1) / 2 * 2;
            p.Need(after, 1, 4);
            WmfText(p.Bytes().subspan(2, n), p.I16(after + 2), p.I16(after));
            break;
        }
        case 0xA32: {  // EXTTEXTOUT: y, x, length, options, [rectangle], the bytes
            const std::uint16_t n = p.U16(4), options = p.U16(6);
            const std::size_t at = (options & (kEtoOpaque | kEtoClipped)) != 0 ? 16 : 8;
            p.Need(at, n, 1);
            WmfText(p.Bytes().subspan(at, n), p.I16(2), p.I16(0));
            break;
        }
        case 0x0F7:
        case 0x1F9:
        case 0x6FF:
        case 0x142:
        case 0x2FD:
            StoreWmf({});  // palettes, fonts, regions, pattern brushes: a slot, nothing drawn
            break;
        case 0x12D: Select(p.U16(0)); break;
        case 0x1F0: Delete(p.U16(0)); break;
        case 0xF43: {  // STRETCHDIB: rop, usage, source size and origin, destination, DIB
            p.Need(22, 1, 40);
            const std::span<const std::uint8_t> dib = p.Bytes().subspan(22);
            const ParamReader head(dib);
            const std::uint32_t header = head.U32(0);
            const std::uint16_t bpp = header == 12 ? head.U16(10) : head.U16(14);
            std::uint32_t colours = header == 12 ? 0 : head.U32(32);
            if (colours == 0 && bpp <= 8) colours = 1u << bpp;
            const std::size_t bmi = header + colours * (header == 12 ? 3 : 4);
            head.Need(0, bmi, 1);
            Bitmap(dib.first(bmi), dib.subspan(bmi), p.I16(20), p.I16(18), p.I16(16), p.I16(14));
            break;
        }
        default: break;
        }
    }

    static constexpr std::uint16_t kEtoOpaque = 2, kEtoClipped = 4;
    static constexpr double kDecodedPixel = 16;

    // META_CREATEFONTINDIRECT: a LOGFONT with 16-bit sizes and a face name
    // in the font's character set, as long as the record allows (32 bytes
    // at most, up to its NUL).
    static LogFont WmfFont(const ParamReader& p) {
        p.Need(0, 1, 18);
        LogFont f;
        f.height = p.I16(0);
        f.width = p.I16(2);
        f.escapement = p.I16(4);
        f.orientation = p.I16(6);
        f.weight = p.I16(8);
        const std::span<const std::uint8_t> b = p.Bytes();
        f.italic = b[10];
        f.underline = b[11];
        f.strike_out = b[12];
        f.char_set = b[13];
        f.out_precision = b[14];
        f.clip_precision = b[15];
        f.quality = b[16];
        f.pitch_and_family = b[17];
        std::span<const std::uint8_t> name = b.subspan(18, std::min<std::size_t>(b.size() - 18, 32));
        name = name.first(static_cast<std::size_t>(std::find(name.begin(), name.end(), 0) - name.begin()));
        f.face_name = CharsetToUtf8(name, f.char_set);
        return f;
    }

    // Bytes in the selected font's character set at a metafile point.
    void WmfText(std::span<const std::uint8_t> bytes, double x, double y) {
        if (bytes.empty()) return;
        const Point at = Map(x, y);
        const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (state_.font.char_set == kShiftJisCharset) {
            dc_.TextOut(at.x, at.y, raw);
        } else {
            dc_.TextOut(at.x, at.y, ToDeviceText(CharsetToUtf8(bytes, state_.font.char_set)));
        }
    }

    DeviceContext& dc_;
    const picture::Metafile& mf_;
    int direction_;
    Affine to_dest_;
    mutable State state_;
    std::vector<State> saved_;
    MetafileObjectTable objects_;
    bool has_font_ = false;
};

// One playing of the picture under `allowance`, rehearsed or painted.
double PlayOnce(DeviceContext& dc, const picture::Metafile& metafile, const Rect& dest, int direction,
                std::optional<double> allowance, bool rehearsing) {
    const int level = dc.SaveDC();
    if (level == 0) throw picture::PictureError(picture::PictureFailure::kFormat, "the device's state cannot be saved");
    const std::optional<double> outer_allowance = dc.GetPaintAllowance();
    dc.SetPaintAllowance(allowance);
    dc.SetRehearsing(rehearsing);
    dc.IntersectClipRect(std::min(dest.left, dest.right), std::min(dest.top, dest.bottom),
                         std::max(dest.left, dest.right), std::max(dest.top, dest.bottom));
    const auto finish = [&] {
        dc.SetRehearsing(false);
        dc.SetPaintAllowance(outer_allowance);
        dc.AbortPath();
        dc.RestoreDC(level);
    };
    // The metafile starts with the default pen, brush and modes, and with
    // the rest of the state as it finds it: what it takes of that is noted.
    dc.SelectPen(LogPen{PS_SOLID, 0, 0});
    dc.SelectBrush(LogBrush::Solid(RGB(255, 255, 255)));
    dc.SetBkMode(OPAQUE);
    dc.NoteStartParts();
    try {
        Player(dc, metafile, dest, direction).Play();
    } catch (...) {
        finish();
        throw;
    }
    const double charged = allowance ? *allowance - dc.GetPaintAllowance().value_or(*allowance) : 0.0;
    finish();
    return charged;
}

}  // namespace

double PictureAllowance(double box_pixels) {
    // Written so that a box of no sensible size (not a number) counts as
    // the largest.
    const double pixels = box_pixels <= kMostPicturePixels ? box_pixels : kMostPicturePixels;
    return std::max(kPictureAllowance, kPictureWorkPerPixel * pixels);
}

DeviceSides BoxDeviceSides(const DeviceContext& dc, const Rect& dest) {
    const Point a = dc.LPtoDP(Point{dest.left, dest.top}), b = dc.LPtoDP(Point{dest.right, dest.bottom});
    return DeviceSides{std::abs(double(b.x) - a.x), std::abs(double(b.y) - a.y)};
}

double PictureBoxPixels(const DeviceContext& dc, const Rect& dest) {
    const DeviceSides sides = BoxDeviceSides(dc, dest);
    const auto side = [](double length, int paper) { return paper > 0 ? std::min(length, double(paper)) : length; };
    return side(sides.across, dc.GetDeviceCaps(PHYSICALWIDTH)) * side(sides.down, dc.GetDeviceCaps(PHYSICALHEIGHT));
}

double PlayMetafile(DeviceContext& dc, const picture::Metafile& metafile, const Rect& dest, int direction) {
    return PlayMetafile(dc, metafile, dest, direction, PictureAllowance(PictureBoxPixels(dc, dest)));
}

double PlayMetafile(DeviceContext& dc, const picture::Metafile& metafile, const Rect& dest, int direction,
                    std::optional<double> allowance) {
    // A PDF page keeps whatever is painted on it: a picture is played
    // there only once a rehearsal has shown that it is not refused.
    if (allowance && !dc.IsRaster()) PlayOnce(dc, metafile, dest, direction, allowance, true);
    return PlayOnce(dc, metafile, dest, direction, allowance, false);
}

double PaintMetafile(DeviceContext& dc, const picture::Metafile& metafile, const Rect& dest, int direction,
                     double allowance) {
    return PlayOnce(dc, metafile, dest, direction, allowance, false);
}

double RehearseMetafile(DeviceContext& dc, const picture::Metafile& metafile, const Rect& dest, int direction,
                        double allowance) {
    return PlayOnce(dc, metafile, dest, direction, allowance, true);
}

}  // namespace platform::gdi
