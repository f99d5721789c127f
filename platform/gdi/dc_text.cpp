// The device context's fonts and text output: texts in code page 932
// measured and drawn with the device font of the selected LOGFONT, glyph
// by glyph from the font's own advances.

#include <QColor>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/gdi/bold_glyph_images.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/paint_cost.h"
#include "platform/gdi/playing_start.h"
#include "platform/text/cp932.h"

namespace platform::gdi {
namespace {

QString FromCp932(std::string_view bytes) {
    const std::string utf8 = platform::text::from_cp932(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::int32_t Round(double v) { return static_cast<std::int32_t>(std::lround(v)); }

// Each glyph's filled outline (kept by the font) filled on its own: the
// painter's anti-aliasing rasterizer looks a row's cells up one by one, so
// a row through a whole line of glyphs would cost by the square of its
// cells.
void FillOutlines(QPainter& painter, const DeviceFont& font, const QVector<quint32>& glyphs,
                  const QVector<QPointF>& positions, const QTransform& to_painter, const QColor& colour) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        painter.setTransform(QTransform::fromTranslate(positions[i].x(), positions[i].y()) * to_painter);
        painter.drawPath(font.FilledOutline(glyphs[i]));
    }
}

// Upright bold glyphs copied from the images of their outlines
// (bold_glyph_images.h); those whose origin lies outside `visible` show
// nothing and are left out.
void DrawBoldImages(QPainter& painter, const DeviceFont& font, const QVector<quint32>& glyphs,
                    const QVector<QPointF>& positions, const QTransform& to_painter, const QColor& colour,
                    const QRectF& visible) {
    painter.resetTransform();
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QPointF at = to_painter.map(positions[i]);
        if (!visible.contains(at)) continue;
        QPoint corner;
        const QImage image =
            BoldGlyphImage(font.Id(), glyphs[i], font.FilledOutline(glyphs[i]), colour.rgb(), at, &corner);
        painter.drawImage(corner, image);
    }
}

// How many glyphs at `positions` (the glyph frame) reach into `bounds`
// (painter coordinates): the em square around each, a whole em on either
// side, for glyphs wider than their em.
double GlyphsShown(const DeviceFont& font, const QVector<QPointF>& positions, const QTransform& to_painter,
                   const QRectF& bounds) {
    const double em = font.EmPixels();
    double shown = 0;
    for (const QPointF& p : positions)
        shown += to_painter.mapRect(QRectF(p.x() - em, p.y() - 2 * em, 3 * em, 4 * em)).intersects(bounds);
    return shown;
}

}  // namespace

LogFont DeviceContext::SelectFont(const LogFont& font) {
    LogFont previous = state_.font;
    state_.font = font;
    Sets(kStartFont);
    return previous;
}

const DeviceFont& DeviceContext::CurrentDeviceFont() {
    Uses(kStartFont);
    double sx = 1, sy = 1;
    if (state_.map_mode == MM_ANISOTROPIC) {
        sx = std::abs(static_cast<double>(state_.viewport_ext.cx) / state_.window_ext.cx);
        sy = std::abs(static_cast<double>(state_.viewport_ext.cy) / state_.window_ext.cy);
    }
    const LogFont& f = state_.font;
    const LogFont& m = device_font_for_;
    const bool same = device_font_ && sx == device_font_sx_ && sy == device_font_sy_ && f.height == m.height &&
                      f.width == m.width && f.escapement == m.escapement && f.weight == m.weight &&
                      f.italic == m.italic && f.char_set == m.char_set && f.face_name == m.face_name;
    if (!same) {
        device_font_ = DeviceFont::Make(f, sx, sy);
        device_font_for_ = f;
        device_font_sx_ = sx;
        device_font_sy_ = sy;
    }
    return *device_font_;
}

bool DeviceContext::GetTextMetrics(TextMetrics* metrics) {
    const DeviceFont& font = CurrentDeviceFont();
    if (!font.IsValid()) return false;
    if (metrics != nullptr) {
        const double sy = state_.map_mode == MM_ANISOTROPIC
                              ? std::abs(static_cast<double>(state_.window_ext.cy) / state_.viewport_ext.cy)
                              : 1.0;
        const double sx = state_.map_mode == MM_ANISOTROPIC
                              ? std::abs(static_cast<double>(state_.window_ext.cx) / state_.viewport_ext.cx)
                              : 1.0;
        metrics->ascent = Round(font.Ascent() * sy);
        metrics->descent = Round(font.Descent() * sy);
        metrics->height = metrics->ascent + metrics->descent;
        metrics->ave_char_width = Round(font.EmPixels() / 2 * font.Stretch() * sx);
    }
    return true;
}

bool DeviceContext::GetTextExtentPoint32(std::string_view text, Size* size) {
    const DeviceFont& font = CurrentDeviceFont();
    if (!font.IsValid()) return false;
    double width = 0;
    for (const QPointF& a : font.Advances(font.Glyphs(FromCp932(text)))) width += a.x();
    width *= font.Stretch();
    double height = font.Ascent() + font.Descent();
    if (state_.map_mode == MM_ANISOTROPIC) {
        width *= std::abs(static_cast<double>(state_.window_ext.cx) / state_.viewport_ext.cx);
        height *= std::abs(static_cast<double>(state_.window_ext.cy) / state_.viewport_ext.cy);
    }
    if (size != nullptr) *size = Size{Round(width), Round(height)};
    return true;
}

bool DeviceContext::TextOut(int x, int y, std::string_view text) {
    if (!Painting() && !Recording()) return false;
    const DeviceFont& font = CurrentDeviceFont();
    if (!font.IsValid()) return false;
    const QVector<quint32> glyphs = font.Glyphs(FromCp932(text));
    const QVector<QPointF> advances = font.Advances(glyphs);
    QVector<QPointF> positions(glyphs.size());
    double pen_x = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        positions[i] = QPointF(pen_x, 0);
        pen_x += advances[i].x();
    }

    // The reference point in the glyph frame (before the stretch).
    Uses(kStartTextAlign);
    double dx = 0, dy = 0;
    const int horizontal = state_.text_align & TA_CENTER;
    if (horizontal == TA_RIGHT) dx = -pen_x;
    if (horizontal == TA_CENTER) dx = -pen_x / 2;
    const int vertical = state_.text_align & TA_BASELINE;
    if (vertical == TA_TOP) dy = font.Ascent();
    if (vertical == TA_BOTTOM) dy = -font.Descent();
    for (QPointF& p : positions) p += QPointF(dx, dy);
    const QTransform to_device = font.GlyphTransform(ToDevice(Point{x, y}));
    if (Recording()) return RecordGlyphs(font, glyphs, positions, to_device);
    Uses(kStartTextColor | (state_.bk_mode == OPAQUE ? kStartBkColor : 0u));

    // Glyphs the painter would fill from outlines it loads anew each time
    // (those beyond its glyph cache) are filled from the outlines the font
    // keeps instead, and a bold face's are its emboldened outlines: all
    // made first, as they are charged (and taken again from the font to be
    // painted: a text's outlines held at once could take gigabytes). Bold
    // glyphs of the glyph cache's sizes, upright, are copied from images of
    // their outlines, as the painter copies regular ones, and cost what
    // those cost. A PDF page keeps the text as text in the fonts that print
    // as text (pdf_page_fonts.h), a bold one in bold fonts made from the
    // face's file (each glyph once in the document), or, where those cannot
    // be made, in the face's own font, a bold text under the emboldened
    // outlines. Both ways are charged on either surface (an image reckons a
    // PDF page's bold text as text).
    const bool raster = surface_.IsRaster();
    const QList<QGlyphRun> page_runs = raster ? QList<QGlyphRun>() : font.PageRuns(glyphs, positions);
    const QTransform to_painter = to_device * QTransform::fromTranslate(offset_x_, offset_y_);
    // The em as the painter sees it, stretched, turned.
    const GlyphShape shape = GlyphShape::Of(font.EmPixels(), to_painter);
    const double em = shape.em;
    const bool cached = em <= DeviceFont::kLargestCachedGlyph;
    const bool image_outlines = font.IsBold() || !cached;
    const bool image_copies = font.IsBold() && cached && to_painter.type() <= QTransform::TxTranslate;
    const bool page_outlines = font.IsBold() && !raster && page_runs.isEmpty();
    const bool from_outlines = raster ? image_outlines : page_outlines;
    const bool as_images = raster && image_copies;
    double points = 0;
    if ((image_outlines || page_outlines) &&
        !EachGlyphOutline(font, glyphs, positions, true, [&](quint32, const QPainterPath& outline, QPointF) {
            points += outline.elementCount();
            return true;
        }))
        return false;
    const QColor colour(GetRValue(state_.text_color), GetGValue(state_.text_color), GetBValue(state_.text_color));
    const QRectF visible = PaintBounds().adjusted(-2 * em, -2 * em, 2 * em, 2 * em);
    // The cell once for the background, once for the glyphs; an image not
    // made yet costs the filling of its outline.
    const QRectF cell = to_painter.mapRect(QRectF(dx, dy - font.Ascent(), pen_x, font.Ascent() + font.Descent()));
    if (!Affords(
            [&] {
                const QRectF bounds = PaintBounds();
                const double count = static_cast<double>(glyphs.size());
                const double cells = ImageCost(cell, bounds) * (state_.bk_mode == OPAQUE ? 2 : 1);
                const PaintWork copied = GlyphsCost(count, shape, bounds);
                double image = copied.raster;
                if (image_copies) {
                    const double made = BoldImagesToMake(font, glyphs, positions, to_device, colour.rgb(), visible);
                    image += OutlineGlyphsCost(made, made, 0, shape, bounds).raster;
                } else if (image_outlines) {
                    image = OutlineGlyphsCost(count, GlyphsShown(font, positions, to_painter, bounds), points, shape,
                                              bounds)
                                .raster;
                }
                const double page =
                    page_outlines ? OutlineGlyphsCost(count, count, points, shape, bounds).record : copied.record;
                return PaintWork::Both(cells) + PaintWork{image, page} + FontMakingWork(font);
            },
            cell))
        return false;
    ApplyClip();
    painter_.save();
    painter_.setTransform(to_painter);
    if (state_.bk_mode == OPAQUE) {
        painter_.fillRect(QRectF(dx, dy - font.Ascent(), pen_x, font.Ascent() + font.Descent()),
                          QColor(GetRValue(state_.bk_color), GetGValue(state_.bk_color), GetBValue(state_.bk_color)));
    }
    if (!from_outlines || !raster) {
        painter_.setPen(colour);
        for (const QGlyphRun& run : page_runs.isEmpty() ? font.Runs(glyphs, positions) : page_runs)
            painter_.drawGlyphRun(QPointF(0, 0), run);
    }
    if (as_images) {
        DrawBoldImages(painter_, font, glyphs, positions, to_painter, colour, visible);
    } else if (from_outlines) {
        FillOutlines(painter_, font, glyphs, positions, to_painter, colour);
    }
    painter_.restore();
    return true;
}

// A font is made once for each size, turn and stretch (and made again
// once the fonts kept for the process are let go: reckoned here as they
// are, from the fonts this allowance has seen), so that every surface and
// every turn of the process reckons the same.
PaintWork DeviceContext::FontMakingWork(const DeviceFont& font) {
    if (fonts_charged_.contains(font.Id())) return {};
    if (fonts_charged_.size() >= DeviceFont::kKeptFonts) fonts_charged_.clear();
    fonts_charged_.insert(font.Id());
    return FontCost(font.IsBold());
}

double DeviceContext::BoldImagesToMake(const DeviceFont& font, const QVector<quint32>& glyphs,
                                       const QVector<QPointF>& positions, const QTransform& to_device, QRgb colour,
                                       const QRectF& visible) {
    double to_make = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QPointF at = to_device.map(positions[i]);
        if (!visible.contains(at + QPointF(offset_x_, offset_y_))) continue;
        const long long quarters = std::llround(at.x() * 4);
        const BoldImage image{font.Id(), glyphs[i], colour, static_cast<int>(((quarters % 4) + 4) % 4), 0};
        if (bold_images_charged_.insert(image).second) to_make += 1;
    }
    return to_make;
}

template <class Take>
bool DeviceContext::EachGlyphOutline(const DeviceFont& font, const QVector<quint32>& glyphs,
                                     const QVector<QPointF>& positions, bool filled, Take take) {
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QPainterPath outline = filled ? font.FilledOutline(glyphs[i]) : font.Outline(glyphs[i]);
        if (allowance_ && !ChargePaint(GlyphOutlineCost(outline.elementCount(), filled && font.IsBold())))
            return false;
        if (!take(glyphs[i], outline, positions[i])) return false;
    }
    return true;
}

// Glyph outlines recorded into the open path, each charged by its points
// as it is made; a path grown too long takes no more.
bool DeviceContext::RecordGlyphs(const DeviceFont& font, const QVector<quint32>& glyphs,
                                 const QVector<QPointF>& positions, const QTransform& to_device) {
    return !state_.path.TooLong() &&
           EachGlyphOutline(font, glyphs, positions, false, [&](quint32, const QPainterPath& outline, QPointF at) {
               RecordOutline((QTransform::fromTranslate(at.x(), at.y()) * to_device).map(outline));
               return !state_.path.TooLong();
           });
}

// Glyph outlines go into the open path figure by figure, each closed.
void DeviceContext::RecordOutline(const QPainterPath& outline) {
    bool open = false;
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element e = outline.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (open) state_.path.CloseFigure();
            state_.path.MoveTo(e.x, e.y);
            open = true;
            break;
        case QPainterPath::LineToElement: state_.path.LineTo(e.x, e.y); break;
        case QPainterPath::CurveToElement:
            if (i + 2 < outline.elementCount()) {
                const QPainterPath::Element c2 = outline.elementAt(i + 1);
                const QPainterPath::Element end = outline.elementAt(i + 2);
                state_.path.BezierTo(e.x, e.y, c2.x, c2.y, end.x, end.y);
                i += 2;
            }
            break;
        default: break;
        }
    }
    if (open) state_.path.CloseFigure();
}

}  // namespace platform::gdi
