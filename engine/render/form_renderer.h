#pragma once
// CFormRenderer: draws the objects of one filled form page on a device
// context. It holds the device context's drawing state with caches that
// spare the device redundant calls (background mode and colour, text
// colour and alignment, the pen, the fill brush), the device scale that
// turns form units into pixels, and dispatches every drawing object to the
// routine of its kind inside one exception frame. The caller owns the page
// loop (page_protocol.h); the renderer draws one object per call.
//
// Made per page: construct, Begin once, then any number of origin, layer
// and draw calls; the destructor gives the device context its pen and
// brush back. Line art, pens, fills and gradients are drawn here; texts,
// lists, pictures, barcodes, PDF417, QR and OLE objects have their slots in
// the dispatch and are drawn by the routines that come with those kinds.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/units.h"
#include "engine/render/image_renderer.h"
#include "engine/render/pattern_bitmaps.h"
#include "engine/render/text_layout.h"
#include "platform/gdi/device_context.h"

namespace fv {

struct ArrowHead;
class CEudcRanges;
class CGlyphSource;
class FvArc;
class FvBox;
class FvCircle;
class FvData;
class FvFedObject;
class FvGraphic;
class FvImage;
class FvLayer;
class FvLine;
class FvObject;
class FvPolygon;
class FvText;

// What Begin's display mode shows in fields: their values, or (for a
// designer's view) data fields as their masks and text fields by name.
enum RenderDisplayMode : int { kDisplayValues = 0, kDisplayFieldNames = 1 };

class CFormRenderer {
public:
    // The drawing control prints with (0, false, true); the stored-document
    // printer with (0, false, false).
    CFormRenderer(int design_flag, bool report_errors, bool rethrow_errors);
    virtual ~CFormRenderer();
    CFormRenderer(const CFormRenderer&) = delete;
    CFormRenderer& operator=(const CFormRenderer&) = delete;

    // Binds the renderer to a device context and a form for one page: the
    // device scale at the scale in percent, the device's modes and colours
    // read into the caches, a null pen and a black solid brush selected
    // (the device's own remembered for the destructor), and the 2-D code
    // state of the form's objects reset for a new page.
    virtual void Begin(platform::gdi::DeviceContext& dc, int display_mode, FvFedObject* form, int scale_percent,
                       int picture_option);

    // ---- Origins and layers
    // MM_TEXT, and form coordinates measured from the paper's edge of a
    // printer page (the device's origin is its printable area).
    void SetPrinterPageOrigin(const Point& page_offset);
    // The same on a device whose origin is the page's corner.
    void SetPageOrigin(const Point& page_offset);
    // Only the viewport origin, for callers that set the mapping themselves.
    void SetViewportOffset(const Point& offset);
    // The layer's print resolution for barcodes and 2-D codes; until it is
    // given, those are drawn as placeholders.
    void SetLayerResolution(int dpi_x, int dpi_y);
    void SetCurrentLayer(FvLayer* layer) { layer_ = layer; }
    // Answers the viewport origin in `previous` (when given); then sets
    // `origin`, or without one offsets the viewport by the current layer's
    // shift.
    void ApplyLayerOrigin(Point* previous, const Point* origin);
    void SetNullBlank(int flag) { null_blank_ = flag; }
    int GetNullBlank() const { return null_blank_; }

    // Draws one object by its kind. A failure while drawing it is shown to
    // the user (report flag), passed on (rethrow flag), or, with neither,
    // written to the log; the device's state is brought back to what it
    // was before the object either way.
    void DrawObject(FvObject& object);

    // Public so that callers convert rectangles and set an exact zoom.
    CDeviceScale& GetDeviceScale() { return scale_; }
    const CDeviceScale& GetDeviceScale() const { return scale_; }

    // ---- Line art
    void DrawLineObject(FvLine& line);
    void DrawLine(FvLine& line);
    virtual void DrawBox(FvBox& box);
    void DrawCircle(FvCircle& circle);
    void DrawArc(FvArc& arc);
    void DrawPolygon(FvPolygon& polygon);
    // The 13 points of the four Bézier curves of an ellipse in a device
    // rectangle, from the left middle over the top, the right and the
    // bottom back to the left middle.
    static std::array<Point, 13> MakeEllipseBezier(const Rect& rect);

    // ---- Texts, fields and lists (renderer_text.cpp)
    // The drawing control's fonts of negative ids; may stay unset.
    void SetAddedFonts(const AddedFontList* fonts) { added_fonts_ = fonts; }
    // A stored document's external characters: which codes they are and
    // where their glyphs come from (usually one glyph map for both).
    void SetGlyphSource(CGlyphSource* glyphs, const CEudcRanges* ranges) {
        glyphs_ = glyphs;
        glyph_ranges_ = ranges;
    }
    // The viewer's search hit: bytes [first, first + count) of the
    // code-page-932 text shown by `object` are drawn inverted; null clears.
    void SetHighlight(const FvObject* object, std::size_t first, std::size_t count);
    virtual void DrawTextObject(FvObject& object, bool with_text);
    // Shrinks the font sizes of the object (a drawing copy) until the text
    // it shows (a field's formatted value when printing) fits its box, by
    // half points, never below 3 points.
    void FitTextToBox(FvText& text);
    // Index 0 the half-width, 1 the full-width device font of the object.
    void CreateTextFont(const FvText& text, int index);
    virtual void SelectTextFont(int index);
    // Paints the object's text inside the current clipping.
    virtual void DrawTextContent(FvText& text);
    void DrawList(FvObject& list);
    void FillListCell(FvData& cell);
    void DrawListCellText(FvData& cell);
    // The text an object shows on this page, in code page 932.
    std::string TextToShow(const FvText& text) const;
    void DrawImageObject(FvObject& picture);
    // A designer's stand-in for a picture field: the field icon of its
    // direction stretched over the device box.
    void DrawImageFieldPlaceholder(FvObject& field, const Rect& device_box);
    void DrawBarcode(FvObject& barcode);
    void DrawBarcodePlaceholder(FvObject& barcode);
    void DrawOleObject(FvObject& ole);
    void DrawPdf417(FvObject& pdf417);
    void DrawPdf417Placeholder(FvObject& pdf417);
    void DrawQR(FvObject& qr);
    void DrawQRPlaceholder(FvObject& qr);
    // The picture drawer (its picture directories are set by the caller).
    CImageRenderer& GetImageRenderer() { return images_; }

    // ---- Pens and fills
    // Makes and selects a pen only when one of the five attributes changed.
    void SelectPen(int style, std::int32_t width, std::uint32_t color, std::int32_t end_cap, std::int32_t join);
    // The emulated stroke: lines that carry the dash pattern from one to
    // the next until the next move.
    void StrokeMoveTo(std::int32_t x, std::int32_t y);
    void StrokeLineTo(std::int32_t x, std::int32_t y);
    // Strokes the device's current (ended) path with the current pen.
    void StrokeCurrentPath();
    // Makes and selects the brush of a fill-pattern code only when the
    // code or the colour changed; x and y move the pattern's origin.
    void SelectFillBrush(int code, std::uint32_t color, std::int32_t x = 0, std::int32_t y = 0);
    // Fills the device's current path with the object's fill pattern, fill
    // colour and back colour (a gradient for codes 100-121).
    void FillCurrentPath(const FvGraphic& object);
    // Gradient bands inside the current path, over the object's rectangle.
    void FillGradient(const FvObject& object, int code, std::uint32_t start_color, std::uint32_t end_color);

    // ---- Cached device attributes
    // 1 transparent, any other value opaque.
    void SetBackgroundMode(int transparent);
    void SetBackgroundColor(std::uint32_t color);
    void SetTextColor(std::uint32_t color);
    void SetTextAlign(int align);

    // Called with every text font made; does nothing here.
    virtual void OnTextFontCreated(const platform::gdi::LogFont& /*font*/) {}

    // How many pens the renderer has made (each change of attributes makes one).
    int GetPensMade() const { return pens_made_; }
    int GetDisplayMode() const { return display_mode_; }
    int GetDesignFlag() const { return design_flag_; }
    int GetScalePercent() const { return scale_percent_; }
    int GetPictureOption() const { return picture_option_; }
    bool IsPlaceholderMode() const { return placeholder_; }
    int GetLayerDpiX() const { return layer_dpi_x_; }
    int GetLayerDpiY() const { return layer_dpi_y_; }
    int GetDeviceDpiX() const { return device_dpi_x_; }
    int GetDeviceDpiY() const { return device_dpi_y_; }

protected:
    platform::gdi::DeviceContext* dc_ = nullptr;
    FvFedObject* form_ = nullptr;
    FvLayer* layer_ = nullptr;

private:
    void Dispatch(FvObject& object);
    void RecoverDevice(int save_level);
    void ResetTwoDimensionalCodes();
    // The background mode, background colour and text colour of a fill:
    // hatch gaps and pattern colours.
    void SetFillColours(const FvObject& object, std::uint32_t fill_color);
    void FillBands(const Rect& box, int code, std::uint32_t start_color, std::uint32_t end_color);
    void StrokeOrNullPen(bool outline, const FvGraphic& object);
    void FillAndFrame(const FvGraphic& object, bool fill, bool frame, const std::function<void()>& trace,
                      const std::function<void()>& select_frame_pen);
    void DrawArrowHead(const FvLine& line, int which, const ArrowHead& head);
    // Text helpers (renderer_text.cpp).
    struct TextFont {
        platform::gdi::LogFont font;
        bool made = false;
    };
    void DrawTextBoxFrame(FvText& text, const CTextLayout& layout);
    void ClipToInnerBox(FvText& text);
    void DrawCharacter(const FvText& text, const CTextChar& ch, const Point& shift);
    void DrawCharacterWithEffect(const FvText& text, int effect, const platform::gdi::Point& p,
                                 const std::string& bytes, std::int32_t distance);
    void DrawExternalCharacter(const FvText& text, int effect, const CTextChar& ch, const Point& at,
                               std::int32_t distance);
    void InvertHighlight(const FvText& text, const CTextLayout& layout, const Point& shift);
    int SaveTextState();
    void RestoreTextState(int level);
    // The object's box (normalised) in device pixels.
    Rect DeviceBox(const FvObject& object) const;
    // The same for a picture's box: its corner's pixel and its size's.
    Rect PictureDeviceBox(const FvObject& object) const;
    double PagePixels() const;
    void DrawPictureField(FvImage& field, Rect& device_box);
    // The frame of a picture or OLE object, drawn as a box without fill.
    void DrawObjectFrame(const FvObject& object, const Rect& rect, std::int16_t line_style, std::int32_t line_width,
                         std::uint32_t line_color);
    // The bars of a 1-D symbol encoded at `dpi`, scaled to the device
    // (and kept to at least one pixel) unless they are device pixels already.
    void DrawBars(const std::vector<Rect>& bars, Size dpi, bool as_is, const Rect* only_inside, std::uint32_t color);
    void SelectSymbolColours(const FvObject& object, std::uint32_t color);
    // "MACRO" or "分割" over a placeholder's box, in "ＭＳ ゴシック" 14 pt.
    void DrawPlaceholderText(const FvObject& object, std::int32_t direction, const char* text, bool bold, bool italic,
                             std::uint32_t color);

    int design_flag_;
    bool report_errors_;
    bool rethrow_errors_;
    CDeviceScale scale_{0, 0, 100};
    int scale_percent_ = 100;
    int display_mode_ = kDisplayValues;
    int picture_option_ = 0;
    int null_blank_ = 0;

    // Caches of the device's state.
    int bk_transparent_ = 1;
    std::uint32_t bk_color_ = 0xFFFFFF;
    std::uint32_t text_color_ = 0;
    int text_align_ = 0;
    int pen_style_ = 0;
    std::int32_t pen_width_ = 0;
    std::uint32_t pen_color_ = 0;
    std::int32_t pen_cap_ = 0;
    std::int32_t pen_join_ = -1;
    int brush_code_ = 1;
    std::uint32_t brush_color_ = 0;
    int pens_made_ = 0;

    // The pen, brush and font the device had before Begin.
    platform::gdi::LogPen previous_pen_;
    platform::gdi::LogBrush previous_brush_;
    platform::gdi::LogFont previous_font_;
    bool selected_own_ = false;

    int device_dpi_x_ = 0;
    int device_dpi_y_ = 0;
    int layer_dpi_x_ = 0;
    int layer_dpi_y_ = 0;
    bool placeholder_ = true;
    const CPatternBitmaps& patterns_;

    const AddedFontList* added_fonts_ = nullptr;
    CGlyphSource* glyphs_ = nullptr;
    const CEudcRanges* glyph_ranges_ = nullptr;
    TextFont text_fonts_[2];
    int current_text_font_ = -1;
    const FvObject* highlight_object_ = nullptr;
    const FvObject* drawing_source_ = nullptr;  // the form's object whose copy is drawn
    std::size_t highlight_first_ = 0;
    std::size_t highlight_count_ = 0;
    CImageRenderer images_;
    // Symbols of each macro PDF417 drawn on this page; the group's blocks
    // are released when all of them are.
    std::map<const FvObject*, std::size_t> macro_drawn_;
};

// Turns points about a centre by `angle` radians, clockwise in the
// mathematical sense (counter-clockwise on the page), truncating each part
// as the arrow heads have always been placed.
void RotatePointsAround(double angle, const Point& centre, std::span<Point> points);

}  // namespace fv
