// The drawing attributes of a form's page-only drawing calls: line, fill,
// colours, fonts, text and barcode attributes, arrows and the pending
// polygon. Every setter checks all its values before it stores any.

#include "engine/automation/cx_form.h"
#include "engine/automation/enum_mappings.h"
#include "engine/automation/host_units.h"
#include "engine/automation/object_error.h"
#include "engine/base/app_exception.h"
#include "engine/base/units.h"
#include "engine/model/objects/fv_polygon.h"
#include "platform/automation/ole_color.h"

namespace fv {
namespace {

// Holds the setters of the form's drawing state. Each one starts with CheckOpen(true), turns its
// arguments into form units and internal codes, and writes them into attributes_, the
// DrawAttributes that the page-only Draw calls later copy onto each object they make. The polygon
// calls instead build pending_points_ and pending_poly_type_ for DrawFvPolygon. Codes pass through
// a *ToInternal mapping and InternalOrRaise with a given error and message, and lengths use the
// unit host_ reports. Color, declared here, reinterprets the signed OLE colour bit for bit as
// unsigned before translate_color, so negative values reach the translation unchanged.
std::uint32_t Color(std::int32_t ole_color) {
    return platform::automation::translate_color(static_cast<std::uint32_t>(ole_color));
}

// A font size of the host's unit in 1/100 point, without the range test of
// the objects' font sizes; only a conversion that overflows is refused.
std::int32_t FontSize(std::int32_t value, int host_unit) {
    try {
        // A CAppException from the conversion becomes kErrInvalidValue with kMsgLength, the same
        // pair Narrowed raises for a length that does not fit in 32 bits.
        return ConvertUnits(kUnitPoint100, value, host_unit, true);
    } catch (const CAppException&) {
        RaiseObjectError(kErrInvalidValue, kMsgLength);
    }
}

}  // namespace

void CXForm::SetLine(std::int32_t line_style, std::int32_t line_width, std::int32_t line_color) {
    CheckOpen(true);
    const std::int32_t style = InternalOrRaise(LineStyleToInternal(line_style), kErrBadCall, kMsgLineStyle);
    // Line width goes through HostToFormUnits with false as its last argument, where pitches and
    // coordinates pass true.
    const std::int32_t width = HostToFormUnits(line_width, host_->HostUnit(), false);
    const std::uint32_t color = Color(line_color);
    attributes_.line_style = style;
    attributes_.line_width = width;
    attributes_.line_color = color;
}

void CXForm::SetFillPattern(std::int32_t fill_pattern, std::int32_t fill_color) {
    CheckOpen(true);
    const std::int32_t pattern = InternalOrRaise(FillPatternToInternal(fill_pattern), kErrBadCall, kMsgFillPattern);
    const std::uint32_t color = Color(fill_color);
    attributes_.fill_pattern = pattern;
    attributes_.fill_color = color;
}

void CXForm::SetBackColor(std::int32_t back_color) {
    CheckOpen(true);
    attributes_.back_color = Color(back_color);
}

void CXForm::SetTransparent(bool transparent) {
    CheckOpen(true);
    // Stored as 1 or 0, and AddPageObject reads it with != 0 for each object it adds.
    attributes_.transparent = transparent ? 1 : 0;
}

void CXForm::SetDirection(std::int32_t direction) {
    CheckOpen(true);
    attributes_.direction = InternalOrRaise(DirectionToInternal(direction), kErrBadCall, kMsgDirection);
}

void CXForm::SetFrame(bool frame) {
    CheckOpen(true);
    attributes_.frame = frame ? 1 : 0;
}

void CXForm::SetHanFont(std::int32_t width, std::int32_t height, std::int32_t pitch, const std::string& face) {
    CheckOpen(true);
    const int unit = host_->HostUnit();
    // Width and height go through FontSize, so any size that converts is kept, while the pitch
    // uses the plain length conversion. FontIdOfName may yield a negative id, which DrawFvText
    // resolves through host_->FaceOfFontId when it measures text.
    const std::int32_t w = FontSize(width, unit), h = FontSize(height, unit);
    const std::int32_t p = HostToFormUnits(pitch, unit, true);
    const std::int32_t id = FontIdOfName(face);
    attributes_.han_width = w;
    attributes_.han_height = h;
    attributes_.han_pitch = p;
    attributes_.han_face = face;
    attributes_.han_font_id = id;
}

void CXForm::SetZenFont(std::int32_t width, std::int32_t height, std::int32_t pitch, const std::string& face) {
    CheckOpen(true);
    const int unit = host_->HostUnit();
    const std::int32_t w = FontSize(width, unit), h = FontSize(height, unit);
    const std::int32_t p = HostToFormUnits(pitch, unit, true);
    // Same steps as SetHanFont, written to the full-width fields.
    const std::int32_t id = FontIdOfName(face);
    attributes_.zen_width = w;
    attributes_.zen_height = h;
    attributes_.zen_pitch = p;
    attributes_.zen_face = face;
    attributes_.zen_font_id = id;
}

// One face for both fonts; the half-width font is half as wide with half
// the pitch.
void CXForm::SetFont(std::int32_t width, std::int32_t height, std::int32_t pitch, const std::string& face, bool bold,
                     bool italic, std::int32_t delete_line, std::int32_t under_line) {
    CheckOpen(true);
    // Both decoration lines share kMsgDecorateLine, so the error does not say which one was
    // refused. Both are tested before any size is converted.
    const std::int32_t deleted = InternalOrRaise(DecorateLineToInternal(delete_line), kErrBadCall, kMsgDecorateLine);
    const std::int32_t under = InternalOrRaise(DecorateLineToInternal(under_line), kErrBadCall, kMsgDecorateLine);
    const int unit = host_->HostUnit();
    const std::int32_t w = FontSize(width, unit), h = FontSize(height, unit);
    const std::int32_t p = HostToFormUnits(pitch, unit, true);
    const std::int32_t id = FontIdOfName(face);
    DrawAttributes& a = attributes_;
    a.zen_face = a.han_face = face;
    a.zen_font_id = a.han_font_id = id;
    a.zen_width = w;
    a.zen_height = h;
    a.zen_pitch = p;
    // Integer halves truncate toward zero: a converted width of 1101 gives han_width 550, and a
    // pitch of -3 gives han_pitch -1. The height is shared unhalved.
    a.han_width = w / 2;
    a.han_height = h;
    a.han_pitch = p / 2;
    // SetTextAttribute indexes 10 and 11 write these same fields, so whichever call comes last
    // decides.
    a.bold = bold ? 1 : 0;
    a.italic = italic ? 1 : 0;
    a.delete_line = deleted;
    a.under_line = under;
}

void CXForm::SetTextColor(std::int32_t text_color, std::int32_t delete_line_color, std::int32_t under_line_color) {
    CheckOpen(true);
    const std::uint32_t text = Color(text_color), deleted = Color(delete_line_color), under = Color(under_line_color);
    attributes_.text_color = text;
    attributes_.delete_line_color = deleted;
    attributes_.under_line_color = under;
}

void CXForm::SetTextAttribute(std::int32_t index, std::int32_t value) {
    CheckOpen(true);
    DrawAttributes& a = attributes_;
    // The lambda defers the conversion, so only indexes 7 to 9 read the host unit and treat value
    // as a length. Indexes 7 and 8 overwrite the pitches that SetHanFont, SetZenFont and SetFont
    // stored.
    const auto pitch = [&] { return HostToFormUnits(value, host_->HostUnit(), true); };
    switch (index) {
    case 0: a.alignment = InternalOrRaise(AlignmentToInternal(value), kErrBadCall, kMsgAlignment); break;
    case 1: a.angle = InternalOrRaise(AngleToInternal(value), kErrBadCall, kMsgAngle); break;
    case 2: a.reverse = value != 0; break;
    case 3: a.word_wrap = value != 0; break;
    case 4: a.kinsoku = value != 0; break;
    case 5: a.auto_line_feed = value != 0; break;
    case 6: a.default_pitch = value != 0; break;
    case 7: a.han_pitch = pitch(); break;
    case 8: a.zen_pitch = pitch(); break;
    case 9: a.line_pitch = pitch(); break;
    case 10: a.bold = value != 0; break;
    case 11: a.italic = value != 0; break;
    case 12:
        a.vertical_alignment = InternalOrRaise(VerticalAlignmentToInternal(value), kErrBadCall, kMsgVerticalAlignment);
        break;
    case 13: a.text_effects = InternalOrRaise(TextEffectsToInternal(value), kErrBadCall, kMsgTextEffects); break;
    // Any index outside 0 to 13, negative ones included, raises kMsgIndexRange without storing
    // anything.
    default: RaiseObjectError(kErrBadCall, kMsgIndexRange);
    }
}

void CXForm::SetBarcodeAttribute(std::int32_t index, std::int32_t value) {
    CheckOpen(true);
    DrawAttributes& a = attributes_;
    // The range is tested before the cast, so a negative index never becomes a huge size_t.
    // Indexes 0 to 7 store value raw into bar_sizes, with no unit conversion or check, and
    // DrawFvBarcode copies the whole array.
    if (index >= 0 && index <= 7) {
        a.bar_sizes[static_cast<std::size_t>(index)] = value;
        return;
    }
    switch (index) {
    case 8: a.barcode_adjust_type = InternalOrRaise(BarAdjustToInternal(value), kErrBadCall, kMsgAdjustType); break;
    case 9:
        // Zero and negative widths are refused, while bar_adjust at index 10 takes any value.
        if (value <= 0) RaiseObjectError(kErrBadCall, kMsgBarWidth);
        a.bar_width = value;
        break;
    case 10: a.bar_adjust = value; break;
    case 11: a.check_digit = value != 0; break;
    case 12: a.standard_size = value != 0; break;
    case 13: a.barcode_color = static_cast<std::uint32_t>(value); break;  // as given, not translated
    default: RaiseObjectError(kErrBadCall, kMsgIndexRange);
    }
}

void CXForm::SetPolygonPoint(std::int32_t x, std::int32_t y) {
    CheckOpen(true);
    // Both coordinates are converted now, with the host unit current at this call. Points only
    // accumulate: DrawFvPolygon reads them without clearing, so the list lasts until
    // ClearPolygonPoint.
    const Point point{ToForm(x), ToForm(y)};
    pending_points_.push_back(point);
}

void CXForm::ClearPolygonPoint() {
    CheckOpen(true);
    pending_points_.clear();
}

void CXForm::SetPolygonType(std::int32_t poly_type) {
    CheckOpen(true);
    // The position selects the internal type: 0 polygon, 1 line, 2 curve, 3 closed curve. The
    // range test on the next line guards the index, and only DrawFvPolygon reads
    // pending_poly_type_.
    static constexpr std::int32_t kTypes[] = {kPolyPolygon, kPolyLine, kPolyCurve, kPolyClosedCurve};
    if (poly_type < 0 || poly_type > 3) RaiseObjectError(kErrInvalidValue, kMsgPolyType2);
    pending_poly_type_ = kTypes[poly_type];
}

// The arrow setters raise kErrInvalidValue, where the other code setters raise kErrBadCall. Of the
// Draw calls, only DrawFvLine copies the six arrow fields.
void CXForm::SetStartArrowType(std::int32_t arrow_type) {
    CheckOpen(true);
    attributes_.start_arrow_type =
        InternalOrRaise(ArrowTypeToInternal(arrow_type), kErrInvalidValue, kMsgStartArrowType);
}

void CXForm::SetEndArrowType(std::int32_t arrow_type) {
    CheckOpen(true);
    attributes_.end_arrow_type = InternalOrRaise(ArrowTypeToInternal(arrow_type), kErrInvalidValue, kMsgEndArrowType);
}

void CXForm::SetStartArrowExtent(std::int32_t extent) {
    CheckOpen(true);
    attributes_.start_arrow_extent =
        InternalOrRaise(ArrowExtentToInternal(extent), kErrInvalidValue, kMsgStartArrowExtent);
}

void CXForm::SetEndArrowExtent(std::int32_t extent) {
    CheckOpen(true);
    attributes_.end_arrow_extent = InternalOrRaise(ArrowExtentToInternal(extent), kErrInvalidValue, kMsgEndArrowExtent);
}

void CXForm::SetStartArrowLength(std::int32_t length) {
    CheckOpen(true);
    attributes_.start_arrow_length =
        InternalOrRaise(ArrowExtentToInternal(length), kErrInvalidValue, kMsgStartArrowLength);
}

void CXForm::SetEndArrowLength(std::int32_t length) {
    CheckOpen(true);
    attributes_.end_arrow_length = InternalOrRaise(ArrowExtentToInternal(length), kErrInvalidValue, kMsgEndArrowLength);
}

}  // namespace fv
