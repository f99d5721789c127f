#pragma once
// DeviceContext: the report engine's device context, one layer over
// QPainter that keeps the rules the engine's drawing code relies on:
//
// - Logical coordinates are integers. MM_TEXT maps one logical unit to one
//   device pixel after the window and viewport origins; MM_ANISOTROPIC
//   scales each axis by viewport extent / window extent.
// - Filled areas take the device pixels whose centres lie inside them, so
//   right and bottom edges are exclusive: Rectangle(0, 0, 10, 10) covers
//   pixels 0-9 with its frame and, with the null pen, fills pixels 0-8;
//   FillRect of the same rectangle fills pixels 0-9.
// - Every pen is geometric (caps, joins, width in logical units) and never
//   thinner than one device pixel; dashed styles draw the layer's dash
//   patterns (pen.h), continued over consecutive LineTo calls until the next
//   MoveTo, and along a whole figure of a stroked path.
// - Hatches repeat every 8 device pixels and paint their gaps only in the
//   opaque background mode; 8 × 8 patterns paint 0 bits in the text colour
//   and 1 bits in the background colour; both start at the brush origin.
// - Paths: between BeginPath and EndPath drawing calls record figures
//   instead of painting; FlattenPath and GetPath read the flattened points
//   back in logical coordinates; FillPath, StrokePath and SelectClipPath
//   use the path up. A path holds at most GdiPath::kMostPoints points:
//   EndPath (or FlattenPath) of a longer one fails, dropping it.
// - SaveDC / RestoreDC keep and bring back the clipping, pen, brush, modes,
//   colours, mapping, brush origin, current position and path.
// - Colours are 0x00BBGGRR until the layer paints.
//
// The context paints on one output surface (an image, PDF pages, a
// printer's pages) and answers GetDeviceCaps from its attribute surface,
// which is the output surface unless other metrics are set. Fonts and text
// output join this class as further state of the same kind: they are saved
// and restored with the rest and paint through the same painter.

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/gdi/bitmap_images.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_caps.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi_path.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/paint_cost.h"
#include "platform/gdi/painted_picture.h"
#include "platform/gdi/painted_pictures.h"
#include "platform/gdi/pattern_cache.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/surface.h"
#include "platform/picture/dib.h"
#include "platform/picture/picture_file.h"
#include "platform/picture/shared_bitmaps.h"

namespace platform::gdi {

class DeviceContext final : public DeviceCapsSource {
public:
    // Painting on a surface without pages starts at once; on a paged
    // surface it starts with the first StartPage.
    explicit DeviceContext(Surface& surface);
    ~DeviceContext() override;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // ---- The device
    int GetDeviceCaps(int index) const override;
    // Metrics of another device that GetDeviceCaps answers instead of the
    // output surface's (a work page measured as the printer it stands for);
    // nullopt returns to the output surface.
    void SetAttributeMetrics(std::optional<DeviceMetrics> metrics);
    bool IsPrinting() const { return surface_.IsPrinting(); }
    // An image's pixels, where a PDF page records what it is given.
    bool IsRaster() const { return surface_.IsRaster(); }
    // Pages of a paged surface (on others both answer true and do
    // nothing). False when the page cannot be made.
    bool StartPage();
    bool EndPage();
    // Ends painting: the image is complete, the PDF written. The
    // destructor ends it too; false when the surface could not be written.
    bool EndDoc();

    // ---- Saved states
    // The new save level (1 for the first save); 0, saving nothing, when
    // the saved states would hold more than kMostSavedPathPoints points of
    // paths.
    int SaveDC();
    static constexpr std::size_t kMostSavedPathPoints = std::size_t{1} << 22;
    // Back to a level SaveDC answered (dropping the later ones), or with a
    // negative level to the state that many saves ago; false for a level
    // not saved.
    bool RestoreDC(int level);
    int GetSaveLevel() const { return static_cast<int>(saved_.size()); }

    // ---- Mapping
    // Answers the previous mode, 0 for a mode the layer has not (nothing
    // changes). MM_TEXT sets both extents back to 1.
    int SetMapMode(int mode);
    int GetMapMode() const { return state_.map_mode; }
    // The setters answer the previous value.
    Point SetViewportOrg(Point origin);
    Point OffsetViewportOrg(int dx, int dy);
    Point GetViewportOrg() const { return state_.viewport_org; }
    Point SetWindowOrg(Point origin);
    Point GetWindowOrg() const { return state_.window_org; }
    // Only in MM_ANISOTROPIC; a zero extent is refused.
    bool SetViewportExt(int cx, int cy);
    bool SetWindowExt(int cx, int cy);
    Size GetViewportExt() const { return state_.viewport_ext; }
    Size GetWindowExt() const { return state_.window_ext; }
    // Rounded half away from zero.
    Point LPtoDP(Point logical) const;
    // The device pixels a rectangle covers (logical coordinates, either
    // orientation, whatever way the mapping turns it): its corners' device
    // points, normalised.
    Rect DeviceRectOf(const Rect& logical) const;
    Point DPtoLP(Point device) const;
    // A logical point on the device, unrounded.
    QPointF ToDevice(Point p) const;

    // ---- Modes and colours (setters answer the previous value)
    int SetBkMode(int mode);
    int GetBkMode() const { return state_.bk_mode; }
    ColorRef SetBkColor(ColorRef color);
    ColorRef GetBkColor() const { return state_.bk_color; }
    ColorRef SetTextColor(ColorRef color);
    ColorRef GetTextColor() const { return state_.text_color; }
    int SetTextAlign(int align);
    int GetTextAlign() const { return state_.text_align; }
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const { return state_.poly_fill_mode; }
    // In device pixels.
    Point SetBrushOrg(Point origin);
    Point GetBrushOrg() const { return state_.brush_org; }

    // ---- Pen and brush (the previous one is answered)
    LogPen SelectPen(const LogPen& pen);
    const LogPen& GetPen() const { return state_.pen; }
    LogBrush SelectBrush(const LogBrush& brush);
    const LogBrush& GetBrush() const { return state_.brush; }

    // ---- Lines and shapes (recorded instead while a path is open)
    Point MoveTo(Point p);
    Point GetCurrentPosition() const { return state_.position; }
    void LineTo(Point p);
    void Polyline(const Point* points, int count);
    // From the current position, which ends on the last point.
    void PolylineTo(const Point* points, int count);
    // Closed, filled with the brush and framed with the pen.
    void Polygon(const Point* points, int count);
    // A start point and three points per curve; count 1 + 3n.
    void PolyBezier(const Point* points, int count);
    // Three points per curve from the current position.
    void PolyBezierTo(const Point* points, int count);
    // Framed (right and bottom edges exclusive) and filled.
    void Rectangle(int left, int top, int right, int bottom);
    // Fills [left, right) × [top, bottom) with the brush; no pen.
    void FillRect(const Rect& rect, const LogBrush& brush);
    // FillRect with the selected brush for many rectangles that do not
    // overlap, as one painting call (one path in a PDF): the modules of a
    // barcode symbol.
    void FillRects(std::span<const Rect> rects);
    void SetPixelV(Point p, ColorRef color);
    // Inverts the colours inside the polygon (a search hit in a viewer's
    // page); no pen, no brush, no path.
    void InvertPolygon(const Point* points, int count);

    // ---- Bitmaps
    // The bitmap stretched over the destination (logical coordinates,
    // right and bottom exclusive) by taking the nearest source pixel for
    // each device pixel; a destination whose right lies left of its left
    // (or bottom above its top) mirrors the bitmap on that axis. Opaque,
    // like a copy of the bits, unless the bitmap uses alpha. False when
    // nothing could be drawn (an empty bitmap or destination).
    bool StretchDIBits(const Rect& dest, const picture::Dib& dib) {
        return StretchPixels(dest, dib.Pixels.data(), dib.Width, dib.Height, dib.UsesAlpha);
    }
    // The same for a bitmap that is never changed and may be drawn again:
    // drawn again in this document it is the same picture to the surface,
    // which a PDF then holds once, however often and wherever it is drawn.
    // A bitmap that keeps its JPEG file's picture (Dib::Original) is drawn
    // as that picture where the surface holds JPEGs: a PDF holds the
    // file's bytes, placed and turned as the bitmap is.
    bool StretchDIBits(const Rect& dest, const std::shared_ptr<const picture::Dib>& dib);
    // Whether bitmaps decoded for this document should keep their JPEG
    // files' pictures (Surface::HoldsJpegs).
    bool HoldsJpegs() const { return surface_.HoldsJpegs(); }
    // The bitmaps decoded from files for this document, shared by all that
    // draw them on it until the document ends.
    picture::SharedBitmaps& FileBitmaps() { return file_bitmaps_; }
    // The same from pixels held elsewhere (0xAARRGGBB, rows top-down).
    bool StretchPixels(const Rect& dest, const std::uint32_t* pixels, int width, int height, bool uses_alpha);
    // The most of a bitmap that can show in the destination (logical
    // coordinates, either orientation): the device pixels it covers, at
    // least one and no more than the paper's or a picture's side, given
    // before turning by `direction` (2 and 4 exchange the sides); a box of
    // more than kMostDrawnPixels pixels takes fewer, at the same aspect,
    // stretched over it. A bitmap decoded at this size draws as the whole
    // one would.
    picture::PictureSize DrawnBitmapSize(const Rect& dest, int direction) const;
    // The most pixels a bitmap is decoded into for one box: an A4 page at
    // 590 dpi. A larger box (a poster at 600 dpi would take a gigabyte) is
    // drawn from a bitmap of this many pixels, stretched by the device.
    static constexpr std::int64_t kMostDrawnPixels = std::int64_t{1} << 25;

    // ---- Pictures painted once (painted_picture.h, picture_layer.h)
    // Whether this context draws paintings of pictures: on an image, and on
    // PDF pages of a document that places painted pages (a file or a
    // buffer).
    bool DrawsPaintedPictures() const { return surface_.IsRaster() || surface_.HoldsPaintedPages(); }
    // The painting over the box of `dest` (logical coordinates, either
    // orientation), whose device pixels are the painting's: on an image its
    // pixels composed over what lies there, on a PDF page its page placed
    // as one object of the document wherever it is drawn. False when
    // nothing could be drawn (a painting of another kind of surface).
    bool DrawPainted(const Rect& dest, const std::shared_ptr<const PaintedPicture>& painted);
    // The pictures painted for this document, kept until it ends.
    PaintedPictures& Painted() { return painted_; }
    // What GetDeviceCaps answers.
    DeviceMetrics GetDeviceMetrics() const { return attribute_metrics_ ? *attribute_metrics_ : surface_.Metrics(); }
    // The drawing state of `other` (mapping, modes, colours, pen, brush,
    // font, brush origin, current position and where a dash pattern goes
    // on from it; not its clipping, path or saved states), its device
    // pixel `corner` made this context's origin: a context that paints a
    // part of `other`'s device elsewhere (picture_layer.h).
    void TakeDrawingStateOf(const DeviceContext& other, Point corner);

    // ---- What a picture's playing takes of the state it starts from
    // From now on, every part of the drawing state (StartPart) that a
    // painting call uses while it is still as it is now (not set since, or
    // brought back to it by RestoreDC) is noted: what a picture played from
    // here draws with besides its own records (playing_start.h).
    void NoteStartParts();
    // The parts noted since NoteStartParts.
    unsigned StartPartsUsed() const { return start_parts_used_; }
    // Where the pattern of a dashed pen goes on along the next LineTo, in
    // pen widths.
    double GetDashPhase() const { return state_.dash_phase; }

    // ---- Paths
    bool BeginPath();
    bool EndPath();
    bool AbortPath();
    bool CloseFigure();
    bool FlattenPath();
    // The closed path's points in logical coordinates with their types;
    // answers the count, -1 when no path has been ended.
    int GetPath(std::vector<Point>* points, std::vector<std::uint8_t>* types) const;
    bool FillPath();
    bool StrokePath();
    bool StrokeAndFillPath();
    // The path's area combined with the clipping (RegionMode).
    bool SelectClipPath(int mode);

    // ---- Fonts and text (texts are code-page-932 bytes)
    // The font used from now on; the previous one is answered.
    LogFont SelectFont(const LogFont& font);
    const LogFont& GetFont() const { return state_.font; }
    // In logical units; false when no font file serves the face.
    bool GetTextMetrics(TextMetrics* metrics);
    // The advance width and the cell height of a text, in logical units.
    bool GetTextExtentPoint32(std::string_view text, Size* size);
    // The text at the reference point of the text alignment, in the text
    // colour, over its cell in the background colour when the background
    // mode is opaque. While a path is open the glyphs' outlines are
    // recorded instead (a bold font's as the regular ones).
    bool TextOut(int x, int y, std::string_view text);

    // ---- Allowance of painting
    // A bound on the work of the painting calls that follow (lines, shapes,
    // paths, bitmaps, texts, glyph outlines recorded into paths), in the
    // units of paint_cost.h: about half a pixel filled with a solid brush
    // each. A call that would take more than is left paints nothing and
    // spends the allowance, and so does a path too long to keep. Without
    // an allowance (nullopt, the default) nothing is counted. A picture's player sets
    // one, so that what a file asks for cannot cost without bound.
    // Every call is reckoned as an image and as a PDF page would take it
    // (paint_cost.h), each against an allowance of its own: the allowance
    // is spent where either would be, so that what is refused on one
    // surface is refused on the other. What is left is this surface's.
    void SetPaintAllowance(std::optional<double> work);
    std::optional<double> GetPaintAllowance() const { return allowance_; }
    bool PaintAllowanceSpent() const { return allowance_spent_; }
    // While rehearsing, every painting call is charged as it would be and
    // paints nothing, the state going on as if it had painted: a picture's
    // player rehearses a picture before a PDF page records any of it, so
    // that a picture refused leaves nothing of itself in the document.
    void SetRehearsing(bool rehearsing) { rehearsing_ = rehearsing; }
    // Takes work done for the device elsewhere (a bitmap decoded to be
    // drawn, the same on every surface) from the allowance; false,
    // spending it, when it is beyond what is left. True without an
    // allowance.
    bool ChargePaint(double work) { return ChargePaint(PaintWork::Both(work)); }
    // All the work this context's surface was charged under allowances
    // since the context was made (a call refused is not charged): what a
    // picture cost before it was refused is what this grew by.
    double GetPaintCharged() const { return paint_charged_; }
    // The same as the other kind of surface reckons it (an image's for a
    // PDF page, a PDF page's for an image): the dearer of the two is what
    // painting cost on whichever surface, the same on both.
    double GetPaintChargedElsewhere() const { return other_charged_; }

    // ---- Clipping (answers the kind of the new clipping region)
    int IntersectClipRect(int left, int top, int right, int bottom);
    // The rectangle becomes the clipping; null removes the clipping.
    int SelectClipRect(const Rect* rect);
    // The bounds of the clipping in logical coordinates (the device's area
    // when nothing clips).
    int GetClipBox(Rect* box) const;

private:
    enum class PathMode { kNone, kOpen, kClosed };

    struct State {
        int map_mode = MM_TEXT;
        Point window_org, viewport_org;
        Size window_ext{1, 1}, viewport_ext{1, 1};
        int bk_mode = OPAQUE;
        ColorRef bk_color = RGB(255, 255, 255);
        ColorRef text_color = 0;
        int text_align = TA_TOP;
        int poly_fill_mode = ALTERNATE;
        Point brush_org;
        // The stock black pen (one device pixel at any scale) and white brush
        // of a new context: a shape drawn before anything is selected is
        // framed, not filled black.
        LogPen pen{PS_SOLID, 0, RGB(0, 0, 0)};
        LogBrush brush = LogBrush::Solid(RGB(255, 255, 255));
        // In device pixels as the painter samples them (with the raster
        // bias, without the paper's margins); none: the device's area.
        std::optional<QPainterPath> clip;
        // What giving the clipping to the painter costs, and what every row
        // painted under it costs (paint_cost.h); reckoned when first needed.
        std::optional<ClipWork> clip_work;
        Point position;
        double dash_phase = 0;  // pen widths of the pattern used by LineTo since the last move
        GdiPath path;
        PathMode path_mode = PathMode::kNone;
        LogFont font;
        // The StartParts still as NoteStartParts found them.
        unsigned unset = 0;
    };

    // Notes that a painting call uses `parts` of the state.
    void Uses(unsigned parts) const { start_parts_used_ |= state_.unset & parts; }
    // `parts` of the state are set anew.
    void Sets(unsigned parts) { state_.unset &= ~parts; }

    bool FillWholePixelRects(std::span<const Rect> rects);
    // The image over the destination, turned by `turn` (TurnDib's
    // directions) within it.
    bool StretchImage(const Rect& dest, const QImage& image, int turn = 1);
    // The image over the device rectangle from corner a (where its top-left
    // lands, turned) to corner b.
    bool PaintImage(QPointF a, QPointF b, const QImage& image, int turn);
    // Logical and device to painter coordinates.
    QPointF ToPainter(Point p) const;
    QPointF DeviceToPainter(QPointF d) const { return {d.x() + offset_x_, d.y() + offset_y_}; }
    double PenWidthInPixels() const;
    QPainterPath PainterPathOf(const Point* points, int count, bool close) const;
    QPainterPath DeviceAreaPath() const;

    bool Painting() const { return painter_.isActive(); }
    // The clipping's bounds in painter coordinates.
    QRectF PaintBounds() const;
    // Charges the work `cost()` answers for painting over `area` (painter
    // coordinates) with the clipping's own (ClipWorkFor), reckoned only
    // under an allowance.
    // While rehearsing, false after charging, the clipping taken as given.
    template <class Cost>
    bool Affords(Cost cost, const QRectF& area) {
        if (!allowance_) return !rehearsing_;
        // Once spent, nothing more is reckoned: a record of 60,000 lines
        // went on reckoning each after the first few hundred were refused.
        if (allowance_spent_ || !ChargePaint(cost() + ClipWorkFor(area))) return false;
        if (!rehearsing_) return true;
        clip_dirty_ = false;
        return false;
    }
    // Whether a call that Affords answered false was charged in a
    // rehearsal, as if it had painted.
    bool Rehearsed() const { return rehearsing_ && allowance_ && !allowance_spent_; }
    PaintWork ClipWorkFor(const QRectF& area);
    const ClipWork& ClippingWork();
    bool ChargePaint(const PaintWork& work);
    // The work of filling or stroking a path (paint_cost.h).
    PaintWork FillWork(const QPainterPath& path, const QBrush& brush) const;
    PaintWork StrokeWork(const QPainterPath& path, const QPen& pen) const;
    static QRectF StrokeArea(const QPainterPath& path, const QPen& pen);
    void SetUpPainter();
    void TakeSurfaceMetrics();
    const QPen& ResolvedPen(double dash_offset);
    const QBrush& ResolvedBrush();
    QBrush MakeBrush(const LogBrush& brush);
    void ApplyClip();
    void Stroke(const QPainterPath& path, double dash_offset = 0);
    // The path under a pen of no dashes, in pieces where it is long, its
    // round joins as slices where Qt would draw them wrong.
    void StrokeSolid(const QPainterPath& path, const QPen& pen);
    void StrokeWhole(const QPainterPath& path, const QPen& pen);
    bool JoinsBySlices(const QPainterPath& path, const QPen& pen) const;
    static constexpr int kMostSlicesPerFill = 256;
    // A dashed pen wider than a pixel on an image: drawn as its dashes.
    bool DashedOnImage(const QPen& pen) const;
    // At most this many elements of a path are stroked at once on images.
    static constexpr int kMostElementsPerStroke = 1024;
    bool InPieces(const QPainterPath& path, const QPen& pen) const;
    void StrokeInPieces(const QPainterPath& path, const QPen& pen);
    void Fill(const QPainterPath& path, const QBrush& brush);
    void FillAndStroke(const QPainterPath& path);
    void MarkAllDirty();
    int ClipKind() const;
    void CombineClip(const QPainterPath& area, int mode);
    static bool IsRectPath(const QPainterPath& path);
    bool Recording() const { return state_.path_mode == PathMode::kOpen; }
    QPainterPath TakeClosedPath(bool close_figures);
    // The selected font made for the current mapping (made again only when
    // the font or the mapping's scale changed).
    const DeviceFont& CurrentDeviceFont();
    // Calls `take` with each glyph, its outline (the one the font fills
    // when `filled`, else the regular one) and its position in the font's
    // glyph frame, each charged as it is made, while `take` answers true;
    // false, taking no more, when the allowance ends first or `take`
    // answers false.
    template <class Take>
    bool EachGlyphOutline(const DeviceFont& font, const QVector<quint32>& glyphs, const QVector<QPointF>& positions,
                          bool filled, Take take);
    // How many of the upright bold glyphs of a text whose origin lies
    // within `visible` (painter coordinates) an image fills into images of
    // their own before copying them (bold_glyph_images.h): those of a font,
    // colour and place (a quarter of a pixel along the baseline, a whole
    // one across it) not drawn before under the allowance. Reckoned here
    // rather than from the images kept, so that every surface and every
    // turn of the process reckons the same.
    double BoldImagesToMake(const DeviceFont& font, const QVector<quint32>& glyphs, const QVector<QPointF>& positions,
                            const QTransform& to_device, QRgb colour, const QRectF& visible);
    // Making `font`, when this allowance has not charged it yet.
    PaintWork FontMakingWork(const DeviceFont& font);
    bool RecordGlyphs(const DeviceFont& font, const QVector<quint32>& glyphs, const QVector<QPointF>& positions,
                      const QTransform& to_device);
    void RecordOutline(const QPainterPath& device_outline);
    bool RefuseTooLongPath();

    Surface& surface_;
    QPainter painter_;
    std::optional<DeviceMetrics> attribute_metrics_;
    DeviceMetrics metrics_;               // the output surface's, refreshed per page
    double offset_x_ = 0, offset_y_ = 0;  // device to painter coordinates
    bool has_pages_started_ = false;
    // The pictures the surface was given for shared bitmaps (see
    // StretchDIBits), and the bitmaps of files, for the document.
    BitmapImages bitmap_images_;
    picture::SharedBitmaps file_bitmaps_;
    PaintedPictures painted_;
    State state_;
    std::vector<State> saved_;
    std::optional<double> allowance_;  // work left
    double other_allowance_ = 0;       // what the other kind of surface has left
    bool allowance_spent_ = false;
    double paint_charged_ = 0;  // on this surface, under any allowance
    double other_charged_ = 0;  // as the other kind of surface reckons it
    bool rehearsing_ = false;
    mutable unsigned start_parts_used_ = 0;  // noted, not drawn: marked by const calls too
    using BoldImage = std::tuple<std::uint64_t, quint32, QRgb, int, int>;
    std::set<BoldImage> bold_images_charged_;  // under the allowance
    std::set<std::uint64_t> fonts_charged_;    // under the allowance, by their ids
    std::size_t saved_path_points_ = 0;        // of the paths in saved_

    // What the painter holds, made again only when the state changed.
    QPen resolved_pen_;
    bool pen_dirty_ = true;
    double resolved_dash_offset_ = 0;
    QBrush resolved_brush_;
    bool brush_dirty_ = true;
    PatternCache patterns_;
    bool clip_dirty_ = true;
    std::shared_ptr<const DeviceFont> device_font_;
    LogFont device_font_for_;  // what device_font_ was made from
    double device_font_sx_ = 0, device_font_sy_ = 0;
};

}  // namespace platform::gdi
