// Texts, data fields, text fields and lists: the box with its background
// and frame (turned with the text), the two device fonts, the clipping to
// the inner margins, shrinking to fit, and each laid-out character painted
// with its text effect; external characters from the glyph source.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

#include "engine/base/engine_math.h"
#include "engine/base/units.h"
#include "engine/document/glyphs/glyph_source.h"
#include "engine/format/format_mask.h"
#include "engine/model/core/coord_math.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_polygon.h"
#include "engine/model/objects/fv_text.h"
#include "engine/render/device_points.h"
#include "engine/render/fit_search.h"
#include "engine/render/form_renderer.h"
#include "engine/render/glyph_outline.h"
#include "platform/picture/dib.h"
#include "platform/system/char_code.h"
#include "platform/text/cp932.h"

namespace fv {

namespace gdi = platform::gdi;

namespace {

// The grey of the offset copy drawn under a character for the shadow and shadow-outline effects,
// for device-font and external characters alike.
constexpr gdi::ColorRef kShadowGrey = gdi::RGB(195, 195, 195);
// Emboss draws this dark copy offset down and right and the light copy up and left; engrave swaps
// the two directions.
constexpr gdi::ColorRef kReliefDark = gdi::RGB(155, 155, 155);
// Also the white brush for hollow letters, which fills them in the shadow-outline effect.
constexpr gdi::ColorRef kReliefLight = gdi::RGB(255, 255, 255);
// The end cap and join given to a solid text frame in DrawTextBoxFrame; both are among the values
// SelectPen accepts, so SelectPen keeps them.
constexpr std::int32_t kSquareCap = 256;
constexpr std::int32_t kMiterJoin = 8192;
// The longest side of the largest paper a printer takes, in form units.
constexpr auto kLargestPaperSide =
    static_cast<std::int32_t>(platform::picture::kLargestPaperSideInches * kFormUnitsPerInch);
// The emboss and engrave offset on a printer: 15000 form units.
constexpr std::int32_t kReliefOffset = 15000;

// Compared with FvText::TextEffects; any other value, including 0, draws the character plainly in
// the text colour.
enum TextEffect : int { kShadow = 1, kOutline = 2, kShadowOutline = 3, kEmboss = 4, kEngrave = 5 };

// Decides whether the text's box polygon is built with a frame and which pen DrawTextObject leaves
// selected after it.
bool HasFrame(const FvText& t) { return t.HasTextFlag(FvText::kTextFrame); }

// Characters the code page cannot hold are substituted rather than failing, so TextOut always
// receives code-page bytes.
std::string ToCp932(const std::string& utf8) {
    return platform::text::to_cp932(utf8, platform::text::Unencodable::Substitute);
}

// The box of the text (Width along the line, Height across it, from the
// frame's origin) turned with the frame, and the shift that centres the
// turned box on the object's rectangle.
std::array<Point, 4> TurnedCorners(const CTextLayout& layout, const Rect& frame_box) {
    // The corners come out in the order top-left, top-right, bottom-right, bottom-left, so a
    // polygon built from them is closed in order; each is turned by the layout and then offset
    // from the frame origin with saturating additions.
    const Point o = layout.GetFrameOrigin();
    const std::array<Point, 4> corners{Point{frame_box.left, frame_box.top}, Point{frame_box.right, frame_box.top},
                                       Point{frame_box.right, frame_box.bottom},
                                       Point{frame_box.left, frame_box.bottom}};
    std::array<Point, 4> out;
    for (std::size_t i = 0; i < 4; ++i) {
        const Point r = layout.RotatePoint(corners[i]);
        out[i] = {AddCoord(o.x, r.x), AddCoord(o.y, r.y)};
    }
    return out;
}

// A point moved by a shift, saturating at the ends of the range.
Point Moved(const Point& p, const Point& by) { return {AddCoord(p.x, by.x), AddCoord(p.y, by.y)}; }

// Takes the bounding box of the turned corners and moves its centre onto the centre of the
// normalized rectangle; e.g. turned corners spanning x 0..100 on a rectangle from 200 to 400 give
// a shift of 300 - 50 = 250. Sums are done in 64 bits and clamped back.
Point CentringShift(const CTextLayout& layout, const FvText& t) {
    const std::array<Point, 4> c = TurnedCorners(layout, Rect{0, 0, t.Width, t.Height});
    std::int64_t min_x = c[0].x, max_x = c[0].x, min_y = c[0].y, max_y = c[0].y;
    for (const Point& p : c) {
        min_x = std::min<std::int64_t>(min_x, p.x), max_x = std::max<std::int64_t>(max_x, p.x);
        min_y = std::min<std::int64_t>(min_y, p.y), max_y = std::max<std::int64_t>(max_y, p.y);
    }
    Rect r = t.GetRect(false);
    r.Normalize();
    const std::int64_t cx = (std::int64_t{r.left} + r.right) / 2, cy = (std::int64_t{r.top} + r.bottom) / 2;
    return {ClampToLong(cx - (min_x + max_x) / 2), ClampToLong(cy - (min_y + max_y) / 2)};
}

// The inner box by the margins; margins wider than the box leave it empty.
Rect InnerBox(const FvText& t) {
    Rect r = t.GetRect(false);
    r.Normalize();
    // Compared in 64 bits so that huge margins cannot overflow; e.g. a width of 100 with margins
    // 30 and 30 leaves 40, while margins 50 and 50 (not less than 100) collapse the box to zero
    // width at its right edge.
    if (std::int64_t{t.MarginLeft} + t.MarginRight < std::int64_t{r.right} - r.left) {
        r.left = AddCoord(r.left, t.MarginLeft);
        r.right = AddCoord(r.right, -std::int64_t{t.MarginRight});
    } else {
        r.left = r.right;
    }
    if (std::int64_t{t.MarginTop} + t.MarginBottom < std::int64_t{r.bottom} - r.top) {
        r.top = AddCoord(r.top, t.MarginTop);
        r.bottom = AddCoord(r.bottom, -std::int64_t{t.MarginBottom});
    } else {
        r.top = r.bottom;
    }
    return r;
}

// The font used when no description is found for the text's font number.
struct FontChoice {
    std::string face = "MS Sans Serif";
    std::uint8_t char_set = 128;
    std::uint8_t pitch_and_family = 49;
};

// Non-negative numbers are looked up in the form, negative ones in the added fonts; the loop does
// not stop at a match, so the last entry with that number wins, and null entries are skipped.
FontChoice FontOf(const FvFedObject* form, const AddedFontList* added, std::int32_t id) {
    const FvFontDesc* desc = nullptr;
    if (id >= 0 && form != nullptr) desc = form->FindFont(id);
    if (id < 0 && added != nullptr)
        for (const auto& f : *added)
            if (f && f->FontNo == id) desc = f.get();
    if (desc == nullptr) return {};
    return {desc->FontName, desc->CharacterSet, desc->PitchAndFamily};
}

// The mask a designer sees for a data field.
std::string MaskText(const FvText& t) {
    // A numeric mask shows the prefix, the mask with commas inserted and the suffix; any other
    // mask is shown as written.
    if (CFormatMask().Parse(t.Format) == CFormatMask::kNumericMask)
        return t.BeforeString + t.InsertMaskCommas(t.Format) + t.AfterString;
    return t.Format;
}

// A data field's value through its mask; without a mask the value shows
// as it is (a field nobody gave a mask still prints what it was given).
std::string Formatted(const FvData& data, const std::string& value, bool null_blank) {
    // An empty mask returns the value untouched, even when null_blank is set.
    if (data.Format.empty()) return value;
    std::string shown;
    data.ApplyFormatMask(shown, value, null_blank);
    return shown;
}

}  // namespace

// ---- What is shown

std::string CFormRenderer::TextToShow(const FvText& t) const {
    // The order matters: for a data field the design-time text is chosen first, and outside the
    // designer the formatted value replaces it whatever the display mode; a data field in
    // field-name mode with no mask keeps its plain text. The result is always converted to the
    // code page.
    const int type = t.GetObjectType();
    const auto* data = dynamic_cast<const FvData*>(&t);
    std::string shown = t.Text;
    if (type == kObjectTypeData && data != nullptr) {
        if (display_mode_ == kDisplayFieldNames && !t.Format.empty())
            shown = MaskText(t);
        else if (display_mode_ != kDisplayFieldNames)
            shown = Formatted(*data, t.Text, null_blank_ != 0);
        if (design_flag_ == 0) shown = Formatted(*data, data->Value, null_blank_ != 0);
    } else if (type == kObjectTypeTextField) {
        // In field-name mode a text field shows its name, but outside the designer the field's
        // value replaces it.
        if (display_mode_ == kDisplayFieldNames) shown = "Text Field\r\nField Name : " + t.Name;
        if (design_flag_ == 0)
            if (const auto* field = dynamic_cast<const FvField*>(&t)) shown = field->Value;
    }
    return ToCp932(shown);
}

// The object is compared with drawing_source_ while drawing, so the highlight appears only on that
// object; a count of 0 turns it off.
void CFormRenderer::SetHighlight(const FvObject* object, std::size_t first, std::size_t count) {
    highlight_object_ = object;
    highlight_first_ = first;
    highlight_count_ = count;
}

// ---- Fonts

void CFormRenderer::CreateTextFont(const FvText& t, int index) {
    // Index 0 makes the half-width font from the Han sizes, index 1 the full-width font from the
    // Zen sizes.
    if (dc_ == nullptr || index < 0 || index > 1) return;
    const bool full = index == 1;
    const FontChoice choice = FontOf(form_, added_fonts_, full ? t.ZenFontNo : t.HanFontNo);
    // The base angle and Angle are in hundredths of a degree and dividing by 10 gives the tenths
    // the device takes; e.g. direction 2 with Angle 500 gives (27000 + 500) / 10 = 2750, that is
    // 275 degrees. A direction of 0 or below uses its magnitude as the base.
    std::int64_t base = 0;
    switch (t.Direction) {
    case 1: base = 0; break;
    case 2: base = 27000; break;
    case 3: base = 18000; break;
    case 4: base = 9000; break;
    default: base = t.Direction <= 0 ? -std::int64_t{t.Direction} : 0; break;
    }
    const std::int64_t tenths = (base + t.Angle) / 10;
    gdi::LogFont font;
    // No character is drawn larger than the largest paper: a damaged form's
    // size of kilometres shows nothing a page could hold, and the painting
    // library fills each glyph of millions of pixels for a good part of a
    // second.
    const std::int32_t tallest = ClampToLong(std::llabs(scale_.ToDeviceY(kLargestPaperSide)));
    // llabs keeps the bounds positive even when the scale turns coordinates negative.
    const std::int32_t widest = ClampToLong(std::llabs(scale_.ToDeviceX(kLargestPaperSide)));
    // The sizes are negated after clamping, so the device picks the font by character height.
    font.height = -std::clamp(scale_.FontSizeToDeviceY(full ? t.ZenFontHeight : t.HanFontHeight), -tallest, tallest);
    // The full-width font's width is half its stored width, as one full-width character spans two
    // half-width cells.
    font.width = -std::clamp(scale_.FontSizeToDeviceX(full ? t.ZenFontWidth / 2 : t.HanFontWidth), -widest, widest);
    // Wraps any angle into 0..3599; e.g. a total of -10 tenths becomes 3590.
    font.escapement = font.orientation = static_cast<std::int32_t>((tenths % 3600 + 3600) % 3600);
    font.weight = t.HasTextFlag(FvText::kTextBold) ? gdi::FW_BOLD : gdi::FW_NORMAL;
    font.italic = t.HasTextFlag(FvText::kTextItalic) ? 1 : 0;
    font.char_set = choice.char_set;
    font.pitch_and_family = choice.pitch_and_family;
    font.face_name = choice.face;
    // Cached with a made flag so that SelectTextFont can switch back to it without building it
    // again.
    text_fonts_[index] = TextFont{font, true};
    dc_->SelectFont(font);
    current_text_font_ = index;
    OnTextFontCreated(font);
}

void CFormRenderer::SelectTextFont(int index) {
    // Switching to the font already selected, or to one never made, does nothing.
    if (dc_ == nullptr || index == current_text_font_ || index < 0 || index > 1) return;
    if (!text_fonts_[index].made) return;
    dc_->SelectFont(text_fonts_[index].font);
    current_text_font_ = index;
}

// ---- The text object

void CFormRenderer::DrawTextObject(FvObject& object, bool with_text) {
    auto* source = dynamic_cast<FvText*>(&object);
    if (dc_ == nullptr || source == nullptr) return;
    // A working copy: shrinking and drawing never change the form's object.
    const std::unique_ptr<FvObject> copy = source->Clone();
    auto* t = dynamic_cast<FvText*>(copy.get());
    if (t == nullptr) return;
    // Shrinking changes only the copy's font sizes, so the form keeps its own.
    if (t->ShrinkToFit != 0) FitTextToBox(*t);

    Rect rect = t->GetRect(false);
    rect.Normalize();
    const Rect device = scale_.ToDeviceRect(rect);
    // Only a box that collapses to a single device point in both directions is skipped, frame
    // included.
    if (device.left == device.right && device.top == device.bottom) return;

    CTextLayout frame;
    frame.Prepare(form_, *t, added_fonts_, layer_);
    DrawTextBoxFrame(*t, frame);
    if (HasFrame(*t))
        SelectPen(t->LineStyle, scale_.ToDeviceX(t->LineWidth), t->LineColor, t->EndCap, t->Join);
    else
        SelectPen(kLineNone, 0, t->LineColor, t->EndCap, t->Join);
    // Without text, only the background and frame are drawn.
    if (!with_text) return;

    SetBackgroundMode(1);
    SetTextColor(t->TextColor);
    // Both fonts are made before the state is saved, so the restored device still holds the font
    // that text_fonts_ records.
    CreateTextFont(*t, 0);
    CreateTextFont(*t, 1);
    SetTextAlign(gdi::TA_BASELINE);
    const int level = SaveTextState();
    // The clipping is undone by RestoreTextState, so it never reaches the next object.
    ClipToInnerBox(*t);
    // The form's object, not the copy, is recorded so that InvertHighlight matches the object
    // given to SetHighlight.
    drawing_source_ = source;
    DrawTextContent(*t);
    drawing_source_ = nullptr;
    RestoreTextState(level);
}

// The background and the frame as a polygon, so that a turned text gets a
// turned box.
void CFormRenderer::DrawTextBoxFrame(FvText& t, const CTextLayout& layout) {
    const Point shift = CentringShift(layout, t);
    FvGraphic attributes;
    attributes.SetTransparent(t.IsTransparent());
    attributes.BackColor = t.BackColor;
    attributes.FillColor = t.FillColor;
    attributes.FillPattern = static_cast<std::int16_t>(t.FillPattern);
    attributes.LineColor = t.LineColor;
    attributes.LineStyle = static_cast<std::int16_t>(t.LineStyle);
    attributes.LineWidth = t.LineWidth;
    // The box is drawn with a frame only when the text has the frame flag.
    FvPolygon box(Point{}, HasFrame(t), attributes);
    box.PolyType = kPolyPolygon;
    // Solid frames get square caps and miter joins so that their corners close sharply; other
    // styles keep cap and join 0.
    box.EndCap = t.LineStyle == kLineSolid ? kSquareCap : 0;
    box.Join = t.LineStyle == kLineSolid ? kMiterJoin : 0;
    // The corners of (0,0)-(Width,Height) are turned with the text and then moved by the centring
    // shift, so the box sits centred on the object however it is turned.
    for (const Point& p : TurnedCorners(layout, Rect{0, 0, t.Width, t.Height})) box.AddPoint(Moved(p, shift));
    DrawPolygon(box);
}

void CFormRenderer::ClipToInnerBox(FvText& t) {
    const Rect inner = InnerBox(t);
    // A direction of 0 or below sets a free angle, so the clip is the turned inner box as a path;
    // fixed directions clip to an upright rectangle.
    if (t.Direction <= 0) {
        CTextLayout layout;
        layout.Prepare(form_, t, added_fonts_, layer_);
        const Point shift = CentringShift(layout, t);
        const Rect frame_box{t.MarginLeft, t.MarginTop, AddCoord(t.Width, -std::int64_t{t.MarginRight}),
                             AddCoord(t.Height, -std::int64_t{t.MarginBottom})};
        std::array<gdi::Point, 4> device;
        // An empty inner box becomes a polygon of four points at one place, which clips everything
        // away.
        const auto corners = TurnedCorners(
            layout, inner.left == inner.right || inner.top == inner.bottom ? Rect{0, 0, 0, 0} : frame_box);
        for (std::size_t i = 0; i < 4; ++i) device[i] = ToGdi(scale_.ToDevicePoint(Moved(corners[i], shift)));
        dc_->BeginPath();
        dc_->Polygon(device.data(), 4);
        dc_->EndPath();
        // Intersected with the clipping already set, so outer clipping still holds.
        dc_->SelectClipPath(gdi::RGN_AND);
        return;
    }
    const Rect d = scale_.ToDeviceRect(inner);
    dc_->IntersectClipRect(d.left, d.top, d.right, d.bottom);
}

// The level returned here is what RestoreTextState takes back.
int CFormRenderer::SaveTextState() { return dc_->SaveDC(); }

// The device is back where it was; the caches follow it, the pen and
// brush are made again on their next use, and the font index comes back.
void CFormRenderer::RestoreTextState(int level) {
    // The caches are read back from the device. The join and brush code are set to -1, which never
    // matches a cached value, so the next SelectPen and SelectFillBrush select again. Setting the
    // font index to -1 stops SelectTextFont from skipping the reselect.
    const int font_index = current_text_font_;
    dc_->RestoreDC(level);
    bk_transparent_ = dc_->GetBkMode() == gdi::OPAQUE ? 0 : 1;
    bk_color_ = dc_->GetBkColor();
    text_color_ = dc_->GetTextColor();
    text_align_ = dc_->GetTextAlign();
    pen_join_ = -1;
    brush_code_ = -1;
    current_text_font_ = -1;
    SelectTextFont(font_index);
}

// ---- Shrinking to fit

void CFormRenderer::FitTextToBox(FvText& t) {
    // The text the box will show: a field's value formatted by its mask
    // when printing, so that a long value shrinks rather than being cut or
    // broken over two lines; its design text while designing.
    const std::string text = TextToShow(t);
    // Every size scales by the full-width height; without one nothing can.
    if (t.ZenFontHeight <= 0) return;
    const std::unique_ptr<FvObject> copy = t.Clone();
    auto* trial = dynamic_cast<FvText*>(copy.get());
    if (trial == nullptr) return;
    // A half-width height already below the smallest fitting size is left as it is.
    if (t.HanFontHeight < kSmallestFitSize) return;
    // Directions 1 and 3 run lines along x, so the left and right margins lie along the line; in
    // the other directions the margins swap roles.
    const bool along_x = t.Direction == 1 || t.Direction == 3;
    // Scales all four sizes by n over the full-width height, truncating; e.g. Zen 100, Han 80 and
    // n 50 give a ratio of 0.5 and a Han height of 40.
    auto sizes = [&](std::int32_t n) {
        const double ratio = static_cast<double>(n) / t.ZenFontHeight;
        trial->ZenFontHeight = n;
        trial->HanFontHeight = TruncateToLong(ratio * t.HanFontHeight);
        trial->ZenFontWidth = TruncateToLong(ratio * t.ZenFontWidth);
        trial->HanFontWidth = TruncateToLong(ratio * t.HanFontWidth);
    };
    // A trial fits when the measured text plus margins lies within the box's width and height; the
    // second flag marks text measured wider than twice the box.
    const std::int32_t chosen = FindFitSize(t.HanFontHeight, [&](std::int32_t n) {
        sizes(n);
        CTextLayout layout;
        layout.Prepare(form_, *trial, added_fonts_, layer_);
        const std::int64_t across = std::int64_t{t.MarginLeft} + t.MarginRight;
        const std::int64_t down = std::int64_t{t.MarginTop} + t.MarginBottom;
        // Measuring stops once the lines overflow the box: the text does
        // not fit, whatever follows.
        const Size m = layout.MeasureText(text, std::int64_t{t.Height} - (along_x ? down : across));
        const std::int64_t w = m.cx + (along_x ? across : down);
        const std::int64_t h = m.cy + (along_x ? down : across);
        return FitTrial{w <= t.Width && h <= t.Height, m.cx > 2 * std::int64_t{t.Width}};
    });
    // The chosen size is applied again, because the search's last trial may have been another
    // size.
    sizes(chosen);
    t.ZenFontHeight = trial->ZenFontHeight;
    t.HanFontHeight = trial->HanFontHeight;
    t.ZenFontWidth = trial->ZenFontWidth;
    t.HanFontWidth = trial->HanFontWidth;
}

// ---- The characters

void CFormRenderer::DrawTextContent(FvText& t) {
    if (dc_ == nullptr) return;
    const std::string text = TextToShow(t);
    if (text.empty()) return;
    CTextLayout layout;
    layout.Prepare(form_, t, added_fonts_, layer_);
    // External characters need the glyph source, its ranges and the full-width font, whose face
    // name the layout is given.
    if (glyphs_ != nullptr && glyph_ranges_ != nullptr && text_fonts_[1].made) {
        layout.SetExternalCharacters(
            glyph_ranges_, glyphs_,
            FontStyleFlags(t.HasTextFlag(FvText::kTextItalic), t.HasTextFlag(FvText::kTextBold)),
            text_fonts_[1].font.face_name);
    }
    layout.LayoutShownLines(text);
    SetTextAlign(gdi::TA_BASELINE);
    // The shift is computed from this layout, so the characters line up with the box that
    // DrawTextBoxFrame drew.
    const Point shift = CentringShift(layout, t);
    for (const auto& line : layout.Lines()) {
        for (const CTextChar& ch : line->Chars()) DrawCharacter(t, ch, shift);
        for (const auto& decoration : line->Decorations()) {
            // Decorations move by the same shift as the characters before they are drawn as lines.
            decoration->Offset(Size{shift.x, shift.y});
            DrawLineObject(*decoration);
        }
    }
    // Inverted last, so the highlight covers the characters and decorations already drawn.
    InvertHighlight(t, layout, shift);
}

void CFormRenderer::DrawCharacter(const FvText& t, const CTextChar& ch, const Point& shift) {
    const Point at = Moved(ch.Position, shift);
    SelectTextFont(ch.FullWidth ? 1 : 0);
    // The shadow offset is the device font height divided by 21, at least one pixel; e.g. 42
    // pixels give 2, and 20 pixels give 0, raised to 1.
    const std::int32_t d = std::max(1, scale_.FontSizeToDeviceY(ch.FullWidth ? t.ZenFontHeight : t.HanFontHeight) / 21);
    // Without a glyph source an external character falls back to the device font's bytes.
    if (ch.External && glyphs_ != nullptr) {
        DrawExternalCharacter(t, t.TextEffects, ch, at, d);
        return;
    }
    DrawCharacterWithEffect(t, t.TextEffects, ToGdi(scale_.ToDevicePoint(at)), ch.Bytes, d);
}

void CFormRenderer::DrawCharacterWithEffect(const FvText& t, int effect, const gdi::Point& p, const std::string& bytes,
                                            std::int32_t d) {
    // The relief offset is one pixel on screen; on a printer it is kReliefOffset in device units,
    // at least 1.
    std::int32_t ex = 1, ey = 1;
    if (dc_->IsPrinting()) {
        ex = std::max(1, scale_.ToDeviceX(kReliefOffset));
        ey = std::max(1, scale_.ToDeviceY(kReliefOffset));
    }
    // Colours go through SetTextColor so that its cache follows each layer.
    auto out = [&](std::int32_t x, std::int32_t y, gdi::ColorRef colour) {
        SetTextColor(colour);
        dc_->TextOut(x, y, bytes);
    };
    // Hollow letters: the character's outline as a path, stroked with a
    // one-pixel pen in the text colour (and filled white when asked).
    auto outline = [&](bool fill_white) {
        // Drawing the text inside a path captures the letters' outline instead of painting them.
        dc_->BeginPath();
        dc_->TextOut(p.x, p.y, bytes);
        dc_->EndPath();
        dc_->SelectPen(gdi::LogPen{gdi::PS_SOLID, 1, t.TextColor, gdi::PS_ENDCAP_ROUND, gdi::PS_JOIN_ROUND});
        dc_->SelectBrush(gdi::LogBrush::Solid(kReliefLight));
        // The pen and brush were selected directly on the device, so the caches are forced to
        // select again on their next use.
        pen_join_ = -1;
        brush_code_ = -1;
        if (fill_white)
            dc_->StrokeAndFillPath();
        else
            dc_->StrokePath();
    };
    // Offsets use saturating additions so that coordinates near the ends of the range do not wrap.
    const std::int32_t x_shadow = AddCoord(p.x, d), y_shadow = AddCoord(p.y, d);
    const std::int32_t x_down = AddCoord(p.x, ex), y_down = AddCoord(p.y, ey);
    const std::int32_t x_up = AddCoord(p.x, -std::int64_t{ex}), y_up = AddCoord(p.y, -std::int64_t{ey});
    switch (effect) {
    // Each offset copy is drawn before the character so that it lies underneath.
    case kShadow:
        out(x_shadow, y_shadow, kShadowGrey);
        out(p.x, p.y, t.TextColor);
        break;
    case kOutline: outline(false); break;
    case kShadowOutline:
        out(x_shadow, y_shadow, kShadowGrey);
        outline(true);
        break;
    case kEmboss:
        out(x_down, y_down, kReliefDark);
        out(x_up, y_up, kReliefLight);
        out(p.x, p.y, t.TextColor);
        break;
    case kEngrave:
        out(x_up, y_up, kReliefDark);
        out(x_down, y_down, kReliefLight);
        out(p.x, p.y, t.TextColor);
        break;
    default: dc_->TextOut(p.x, p.y, bytes); break;
    }
}

void CFormRenderer::DrawExternalCharacter(const FvText& t, int effect, const CTextChar& ch, const Point& at,
                                          std::int32_t d) {
    const gdi::Point p = ToGdi(scale_.ToDevicePoint(at));
    // The cell runs from the character's device position by its size, scaled to the device.
    const Rect cell{p.x, p.y, AddCoord(p.x, scale_.ToDeviceX(ch.CharSize.cx)),
                    AddCoord(p.y, scale_.ToDeviceY(ch.CharSize.cy))};
    const std::uint32_t code = MbcsCodeToWide(ch.Code);
    const std::uint32_t style = FontStyleFlags(t.HasTextFlag(FvText::kTextItalic), t.HasTextFlag(FvText::kTextBold));
    const std::string& face = text_fonts_[1].font.face_name;
    std::int32_t ex = 1, ey = 1;
    if (dc_->IsPrinting()) {
        ex = std::max(1, scale_.ToDeviceX(kReliefOffset));
        ey = std::max(1, scale_.ToDeviceY(kReliefOffset));
    }
    // The lambdas below select pens and brushes directly on the device, so the caches are forced
    // to select again.
    pen_join_ = -1;
    brush_code_ = -1;
    // A glyph the source cannot draw aborts its path, and that layer paints nothing.
    auto glyph = [&](std::int32_t dx, std::int32_t dy) {
        dc_->BeginPath();
        const bool drawn = DrawGlyph(
            *dc_, *glyphs_, code, style, face, t.Angle, t.Direction,
            Rect{AddCoord(cell.left, dx), AddCoord(cell.top, dy), AddCoord(cell.right, dx), AddCoord(cell.bottom, dy)});
        dc_->EndPath();
        if (!drawn) dc_->AbortPath();
        return drawn;
    };
    auto fill = [&](std::int32_t dx, std::int32_t dy, gdi::ColorRef colour) {
        if (!glyph(dx, dy)) return;
        dc_->SelectBrush(gdi::LogBrush::Solid(colour));
        dc_->FillPath();
    };
    auto stroke = [&](bool fill_white) {
        if (!glyph(0, 0)) return;
        dc_->SelectPen(gdi::LogPen{gdi::PS_SOLID, 1, t.TextColor, gdi::PS_ENDCAP_ROUND, gdi::PS_JOIN_ROUND});
        dc_->SelectBrush(gdi::LogBrush::Solid(kReliefLight));
        if (fill_white)
            dc_->StrokeAndFillPath();
        else
            dc_->StrokePath();
    };
    // These are the same effects as for device characters, made by filling the glyph path at
    // offsets instead of drawing text.
    switch (effect) {
    case kShadow:
        fill(d, d, kShadowGrey);
        fill(0, 0, t.TextColor);
        break;
    case kOutline: stroke(false); break;
    case kShadowOutline:
        fill(d, d, kShadowGrey);
        stroke(true);
        break;
    case kEmboss:
        fill(ex, ey, kReliefDark);
        fill(-ex, -ey, kReliefLight);
        fill(0, 0, t.TextColor);
        break;
    case kEngrave:
        fill(-ex, -ey, kReliefDark);
        fill(ex, ey, kReliefLight);
        fill(0, 0, t.TextColor);
        break;
    default: fill(0, 0, t.TextColor); break;
    }
}

// The viewer's search hit: the cells of the characters in the byte range.
void CFormRenderer::InvertHighlight(const FvText&, const CTextLayout& layout, const Point& shift) {
    // Only the object given to SetHighlight is marked, over bytes first up to but not including
    // first + count.
    if (highlight_object_ == nullptr || highlight_object_ != drawing_source_ || highlight_count_ == 0) return;
    const std::size_t end = highlight_first_ + highlight_count_;
    for (const auto& line : layout.Lines()) {
        for (const CTextChar& ch : line->Chars()) {
            if (ch.Offset < highlight_first_ || ch.Offset >= end) continue;
            const std::int64_t h = ch.CharSize.cy;
            // The cell reaches 12% of the character height below the baseline and 88% above it;
            // e.g. a height of 100 gives 12 and -88.
            const std::int32_t below = ClampToLong(h * 12 / 100), above = ClampToLong(-h * 88 / 100);
            const std::array<Point, 4> frame{Point{0, below}, Point{ch.Advance, below}, Point{ch.Advance, above},
                                             Point{0, above}};
            // The cell's corner is the character's position less its glyph offset plus the shift,
            // and the cell is turned with the text.
            const Point base{ClampToLong(std::int64_t{ch.Position.x} - ch.GlyphOffset.x + shift.x),
                             ClampToLong(std::int64_t{ch.Position.y} - ch.GlyphOffset.y + shift.y)};
            std::array<gdi::Point, 4> device;
            for (std::size_t i = 0; i < 4; ++i) {
                const Point r = layout.RotatePoint(frame[i]);
                device[i] = ToGdi(scale_.ToDevicePoint(Point{AddCoord(base.x, r.x), AddCoord(base.y, r.y)}));
            }
            dc_->InvertPolygon(device.data(), 4);
        }
    }
}

// ---- Lists

void CFormRenderer::DrawList(FvObject& object) {
    auto* list = dynamic_cast<FvList*>(&object);
    if (dc_ == nullptr || list == nullptr) return;
    list->SetRect(list->GetRect(false));
    // No pen, so cell fills are drawn without edges.
    SelectPen(kLineNone, 0, list->LineColor, 0, 0);
    const int columns = list->ListColumns, rows = list->ListRows;
    // Fills come first, then the frame and rules, then the texts, so text lies on top.
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            if (FvData* cell = list->GetCell(c, r); cell != nullptr && cell->FillPattern != kFillNone)
                FillListCell(*cell);

    const FvData* first = list->GetCell(0, 0);
    // The frame and rules of the whole list depend on cell (0,0): its frame flag and its line
    // style.
    if (first != nullptr && HasFrame(*first) && first->LineStyle != kLineNone) {
        Rect rect = list->GetRect(false);
        rect.Normalize();
        FvGraphic attributes;
        attributes.BackColor = list->BackColor;
        attributes.SetTransparent(list->IsTransparent());
        attributes.FillPattern = kFillNone;
        attributes.FillColor = list->FillColor;
        attributes.LineStyle = static_cast<std::int16_t>(list->LineStyle);
        attributes.LineWidth = list->LineWidth;
        attributes.LineColor = list->LineColor;
        FvBox box(rect, 0, HasFrame(*list), attributes);
        DrawBox(box);
        const Rect d = scale_.ToDeviceRect(rect);
        for (int c = 1; c < columns; ++c) {
            const FvData* cell = list->GetCell(c, 0);
            if (cell == nullptr) continue;
            Rect cr = cell->GetRect(false);
            cr.Normalize();
            const std::int32_t x = scale_.ToDeviceX(cr.left);
            // Each rule starts with a move, so a dashed pen begins its pattern afresh on every
            // rule.
            StrokeMoveTo(x, d.top);
            StrokeLineTo(x, d.bottom - 1);
        }
        // Row rules run at the top of each row's first-column cell from row 1 onward, as the
        // column rules use each column's left edge.
        for (int r = 1; r < rows; ++r) {
            const FvData* cell = list->GetCell(0, r);
            if (cell == nullptr) continue;
            Rect cr = cell->GetRect(false);
            cr.Normalize();
            const std::int32_t y = scale_.ToDeviceY(cr.top);
            StrokeMoveTo(d.left, y);
            StrokeLineTo(d.right - 1, y);
        }
    }

    // Transparent background, so the cell texts do not paint over the fills and rules.
    SetBackgroundMode(1);
    SetTextAlign(gdi::TA_BASELINE);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            if (FvData* cell = list->GetCell(c, r)) DrawListCellText(*cell);
}

void CFormRenderer::FillListCell(FvData& cell) {
    Rect rect = cell.GetRect(false);
    rect.Normalize();
    // Each fill is widened one unit right and down, so it reaches onto the neighbouring cell's
    // edge.
    rect.right = AddCoord(rect.right, 1);
    rect.bottom = AddCoord(rect.bottom, 1);
    FvGraphic attributes;
    attributes.SetTransparent(cell.IsTransparent());
    attributes.BackColor = cell.BackColor;
    attributes.FillColor = cell.FillColor;
    attributes.FillPattern = static_cast<std::int16_t>(cell.FillPattern);
    attributes.LineColor = cell.LineColor;
    // Cells are filled without a frame; the list's frame and rules draw the lines.
    FvBox box(rect, 0, false, attributes);
    DrawBox(box);
}

void CFormRenderer::DrawListCellText(FvData& source) {
    // A cell that shrinks to fit is drawn from a copy: the form keeps its sizes.
    std::unique_ptr<FvObject> copy;
    FvData* fitted = nullptr;
    if (source.ShrinkToFit != 0) {
        copy = source.Clone();
        fitted = dynamic_cast<FvData*>(copy.get());
        if (fitted != nullptr) FitTextToBox(*fitted);
    }
    // The fitted copy is drawn when there is one, but the highlight still matches the form's cell.
    FvData& cell = fitted != nullptr ? *fitted : source;
    SelectFillBrush(cell.FillPattern, cell.FillColor);
    SetTextColor(cell.TextColor);
    CreateTextFont(cell, 0);
    CreateTextFont(cell, 1);
    const int level = SaveTextState();
    // List cells clip to an upright inner box only, without the turned clip of ClipToInnerBox.
    const Rect d = scale_.ToDeviceRect(InnerBox(cell));
    dc_->IntersectClipRect(d.left, d.top, d.right, d.bottom);
    drawing_source_ = &source;
    DrawTextContent(cell);
    drawing_source_ = nullptr;
    RestoreTextState(level);
}

}  // namespace fv
