// Property codes of a text: which it offers and answers, and how a map of
// changes is applied and recorded. The composite codes set several members
// at once, each recorded under its own code.

#include "engine/base/engine_math.h"
#include "engine/model/core/coord_math.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/properties/change_operations.h"
#include "engine/model/properties/property_code_set.h"

namespace fv {
namespace {

// Converts a change value to a plain 32-bit number. Only the composite codes (font number, font
// size, turn keeping anchor) need this, because they spread one number over several members;
// simple codes pass the PropertyValue straight to ApplyLongChange.
std::int32_t LongOf(const PropertyValue& value, std::uint16_t code) {
    return PropertyValueAs<std::int32_t>(value, code);
}

// Font sizes are 90 % of the cell, in hundredths of a point (20000 units to
// the point): the cell × 0.0045. Taken as the exact product truncated, in
// integers: the double nearest 0.0045 lies below it, so 210000 × 0.0045
// would lose a unit.
std::int32_t FontSizeOfCell(std::int64_t cell, std::int64_t numerator, std::int64_t denominator) {
    // The multiplication happens before the division, in 64 bits, and the result is clamped to the
    // 32-bit range. A 210000-unit cell (10.5 pt) gives 210000 × 45 / 10000 = 945, that is 9.45 pt;
    // the same cell with 135 / 20000 gives 28350000 / 20000 = 1417, with the half dropped.
    return ClampToLong(cell * numerator / denominator);
}

}  // namespace

// A flag has no member of its own to pass, so its state is copied into bit as 0 or 1.
// ApplyLongChange treats bit as the member to change and record, and whatever bit holds afterwards
// is written back. Only bit 0 of the new value counts: 2 clears the flag and 3 sets it.
void FvText::ApplyTextFlagChange(CChangeDataList* records, std::uint16_t code, std::uint32_t flag,
                                 const PropertyValue& value) {
    std::int32_t bit = HasTextFlag(flag) ? 1 : 0;
    ApplyLongChange(records, code, bit, value);
    SetTextFlag(flag, (bit & 1) != 0);
}

// FontNo has no member of its own. It gives the half-width and full-width font numbers the same
// value, and each is recorded under its own code, not under kPropCodeFontNo.
void FvText::ApplyFontNo(CChangeDataList* records, std::int32_t font_no) {
    ApplyLongChange(records, kPropCodeHanFontNo, HanFontNo, font_no);
    ApplyLongChange(records, kPropCodeZenFontNo, ZenFontNo, font_no);
}

// Both scripts get size as their height and 0 as their width. The pitches and the line pitch are
// derived below only when the conditions there hold.
void FvText::ApplyFontSize(CChangeDataList* records, std::int32_t size, FontSizeRule rule) {
    ApplyLongChange(records, kPropCodeHanFontWidth, HanFontWidth, 0);
    ApplyLongChange(records, kPropCodeHanFontHeight, HanFontHeight, size);
    ApplyLongChange(records, kPropCodeZenFontWidth, ZenFontWidth, 0);
    ApplyLongChange(records, kPropCodeZenFontHeight, ZenFontHeight, size);
    // A size in hundredths of a point: 100 v form units is the half-width
    // advance of a font of that size.
    const bool default_pitch = HasTextFlag(kTextDefaultPitch);
    // DefaultPitch is read as it stands when this runs, so a DefaultPitch change in the same map
    // counts here only if it was applied earlier in the map's order. Example: size 1050 gives a
    // half-width pitch of 105000, a full-width pitch of 210000 and a line pitch of 210000.
    if (default_pitch) {
        ApplyLongChange(records, kPropCodeZenCharacterPitch, ZenCharacterPitch, ClampToLong(std::int64_t{size} * 200));
        ApplyLongChange(records, kPropCodeHanCharacterPitch, HanCharacterPitch, ClampToLong(std::int64_t{size} * 100));
    }
    // Without default pitch the character pitches keep their values. FvText::ApplyChanges passes
    // kLinePitchWithDefaultPitch, so there the line pitch also stays put unless the flag is set.
    if (default_pitch || rule == FontSizeRule::kLinePitchAlways)
        ApplyLongChange(records, kPropCodeLinePitch, LinePitch, ClampToLong(std::int64_t{size} * 200));
}

// The anchor is computed before Direction changes, because GetAnchorPoint takes the new direction
// together with the current Direction, Width and Height. Computing it afterwards would pass the
// new direction twice. The new direction is recorded under the composite code, and the start point
// under its own two codes.
void FvText::ApplyTurnKeepingAnchor(CChangeDataList* records, std::int32_t direction) {
    const Point anchor = GetAnchorPoint(direction, Direction, Width, Height);
    ApplyLongChange(records, kPropCodeTurnKeepingAnchor, Direction, direction);
    ApplyLongChange(records, kPropCodeStartX, StartX, anchor.x);
    ApplyLongChange(records, kPropCodeStartY, StartY, anchor.y);
}

// Derives the font sizes and pitches from the layer's grid spacing; it reads CharacterRatio after
// the caller has applied the new ratio. Example with gx = gy = 210000: the half-width font is 945
// × 945 and the half-width pitch and line pitch are 210000. With ratio 0 the full-width font is
// 1890 wide with pitch 420000; with any other ratio but -1 it is 1417 wide with pitch 315000. The
// full-width height is 945 either way.
void FvText::ApplyGridMetrics(CChangeDataList* records) {
    // Without a layer nothing is changed or recorded here; the ratio itself was already recorded
    // by the caller.
    if (Layer == nullptr) return;  // no character grid to follow
    const std::int64_t gx = Layer->GridSpacingX, gy = Layer->GridSpacingY;
    ApplyLongChange(records, kPropCodeHanFontWidth, HanFontWidth, FontSizeOfCell(gx, 45, 10000));
    ApplyLongChange(records, kPropCodeHanFontHeight, HanFontHeight, FontSizeOfCell(gy, 45, 10000));
    ApplyLongChange(records, kPropCodeHanCharacterPitch, HanCharacterPitch, ClampToLong(gx));
    ApplyLongChange(records, kPropCodeLinePitch, LinePitch, ClampToLong(gy));
    // With ratio -1 the full-width font size and pitch keep their current values.
    if (CharacterRatio == -1) return;  // the half-width metrics only
    // A full-width character is 2 (ratio 0) or 1.5 half-width cells wide.
    const bool two_to_one = CharacterRatio == 0;
    ApplyLongChange(records, kPropCodeZenFontWidth, ZenFontWidth,
                    two_to_one ? FontSizeOfCell(gx, 90, 10000) : FontSizeOfCell(gx, 135, 20000));
    ApplyLongChange(records, kPropCodeZenFontHeight, ZenFontHeight, FontSizeOfCell(gy, 45, 10000));
    ApplyLongChange(records, kPropCodeZenCharacterPitch, ZenCharacterPitch,
                    two_to_one ? ClampToLong(2 * gx) : ClampToLong(gx * 3 / 2));
}

// Handles the codes that FvText and FvTextField share, and returns false for any other code so the
// caller can try its own. rule is used only by FontSize. Each entry is applied on its own, so when
// a composite code and a simple code touch the same member in one map, as FontSize and LinePitch
// do, whichever is applied later wins.
bool FvText::ApplySharedTextChange(std::uint16_t code, const PropertyValue& value, CChangeDataList* records,
                                   FontSizeRule rule) {
    // Flags go through ApplyTextFlagChange, FillPattern and LineStyle through ApplyEnumChange, and
    // Text through ApplyStringChange; every other single member goes through ApplyLongChange.
    switch (code) {
    case kPropCodeTextColor: ApplyLongChange(records, code, TextColor, value); break;
    case kPropCodeFillColor: ApplyLongChange(records, code, FillColor, value); break;
    case kPropCodeFillPattern: ApplyEnumChange(records, code, FillPattern, value); break;
    case kPropCodeLineWidth: ApplyLongChange(records, code, LineWidth, value); break;
    case kPropCodeLineStyle: ApplyEnumChange(records, code, LineStyle, value); break;
    case kPropCodeLineColor: ApplyLongChange(records, code, LineColor, value); break;
    case kPropCodeFrame: ApplyTextFlagChange(records, code, kTextFrame, value); break;
    case kPropCodeWidth: ApplyLongChange(records, code, Width, value); break;
    case kPropCodeHeight: ApplyLongChange(records, code, Height, value); break;
    case kPropCodeBold: ApplyTextFlagChange(records, code, kTextBold, value); break;
    case kPropCodeItalic: ApplyTextFlagChange(records, code, kTextItalic, value); break;
    case kPropCodeDeleteLine: ApplyLongChange(records, code, DeleteLine, value); break;
    case kPropCodeUnderLine: ApplyLongChange(records, code, UnderLine, value); break;
    case kPropCodeFontNo: ApplyFontNo(records, LongOf(value, code)); break;
    case kPropCodeFontSize: ApplyFontSize(records, LongOf(value, code), rule); break;
    case kPropCodeAlignment: ApplyLongChange(records, code, Alignment, value); break;
    case kPropCodeDirection: ApplyLongChange(records, code, Direction, value); break;
    case kPropCodeText: ApplyStringChange(records, code, Text, value); break;
    case kPropCodeAngle: ApplyLongChange(records, code, Angle, value); break;
    case kPropCodeUnderLineColor: ApplyLongChange(records, code, UnderLineColor, value); break;
    case kPropCodeDeleteLineColor: ApplyLongChange(records, code, DeleteLineColor, value); break;
    case kPropCodeReverse: ApplyTextFlagChange(records, code, kTextReverse, value); break;
    case kPropCodeDefaultPitch: ApplyTextFlagChange(records, code, kTextDefaultPitch, value); break;
    case kPropCodeMarginLeft: ApplyLongChange(records, code, MarginLeft, value); break;
    case kPropCodeMarginTop: ApplyLongChange(records, code, MarginTop, value); break;
    case kPropCodeZenCharacterPitch: ApplyLongChange(records, code, ZenCharacterPitch, value); break;
    case kPropCodeHanCharacterPitch: ApplyLongChange(records, code, HanCharacterPitch, value); break;
    case kPropCodeLinePitch: ApplyLongChange(records, code, LinePitch, value); break;
    case kPropCodeZenFontNo: ApplyLongChange(records, code, ZenFontNo, value); break;
    case kPropCodeHanFontNo: ApplyLongChange(records, code, HanFontNo, value); break;
    case kPropCodeHanFontWidth: ApplyLongChange(records, code, HanFontWidth, value); break;
    case kPropCodeHanFontHeight: ApplyLongChange(records, code, HanFontHeight, value); break;
    case kPropCodeZenFontWidth: ApplyLongChange(records, code, ZenFontWidth, value); break;
    case kPropCodeZenFontHeight: ApplyLongChange(records, code, ZenFontHeight, value); break;
    case kPropCodeExtra87: ApplyLongChange(records, code, Extra87, value); break;
    case kPropCodeExtra88: ApplyLongChange(records, code, Extra88, value); break;
    case kPropCodeExtra89: ApplyLongChange(records, code, Extra89, value); break;
    case kPropCodeExtra90: ApplyLongChange(records, code, Extra90, value); break;
    case kPropCodeTurnKeepingAnchor: ApplyTurnKeepingAnchor(records, LongOf(value, code)); break;
    case kPropCodeMarginRight: ApplyLongChange(records, code, MarginRight, value); break;
    case kPropCodeMarginBottom: ApplyLongChange(records, code, MarginBottom, value); break;
    case kPropCodeVerticalAlignment: ApplyLongChange(records, code, VerticalAlignment, value); break;
    case kPropCodeTextEffects: ApplyLongChange(records, code, TextEffects, value); break;
    case kPropCodeShrinkToFit: ApplyLongChange(records, code, ShrinkToFit, value); break;
    default: return false;
    }
    return true;
}

// The base object first applies its own codes from the whole map. Then each entry is tried against
// the shared codes and, failing those, against the three layout flags and the ratio. Codes that
// neither handles are skipped without error.
void FvText::ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) {
    FvObject::ApplyChanges(changes, records);
    for (const auto& [code, value] : changes) {
        if (ApplySharedTextChange(code, value, records, FontSizeRule::kLinePitchWithDefaultPitch)) continue;
        switch (code) {
        case kPropCodeWordwrap: ApplyTextFlagChange(records, code, kTextWordwrap, value); break;
        case kPropCodeKinsoku: ApplyTextFlagChange(records, code, kTextKinsoku, value); break;
        case kPropCodeAutoLineFeed: ApplyTextFlagChange(records, code, kTextAutoLineFeed, value); break;
        // A ratio change re-derives every grid metric, the half-width ones included, and
        // overwrites any font size or pitch applied earlier from the same map. With no layer, only
        // the ratio changes.
        case kPropCodeCharacterRatio:
            ApplyLongChange(records, code, CharacterRatio, value);
            ApplyGridMetrics(records);
            break;
        default: break;  // the mask and field codes mean nothing to a fixed text
        }
    }
}

// The offered codes are kept apart from the switches in ApplySharedTextChange and
// GetTextPropertyPtr. A code added to those switches is not offered until it is also added to
// these ranges.
bool FvText::HasProperty(std::uint16_t code) const {
    return IsInCodeRanges(code, {{1, 5},
                                 {7, 14},
                                 {20, 26},
                                 {31, 31},
                                 {35, 35},
                                 {41, 59},
                                 {87, 91},
                                 {93, 93},
                                 {98, 100},
                                 {128, 130},
                                 {214, 214},
                                 {1000, 1000}});
}

// FvText answers only through the shared lookup; FvTextField tries its field lookup before this
// same function.
bool FvText::GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const {
    return GetTextPropertyPtr(code, value, type);
}

// Numeric members are answered by address with kPropLong. Flags, and ShrinkToFit, are answered
// through BoolValuePtr of their current state and are still typed kPropLong, so a ShrinkToFit of 5
// reads as true.
bool FvText::GetTextPropertyPtr(std::uint16_t code, const void*& value, int& type) const {
    const void* member = nullptr;
    switch (code) {
    case kPropCodeTextColor: member = &TextColor; break;
    case kPropCodeFillColor: member = &FillColor; break;
    case kPropCodeFillPattern: member = &FillPattern; break;
    case kPropCodeLineWidth: member = &LineWidth; break;
    case kPropCodeLineStyle: member = &LineStyle; break;
    case kPropCodeLineColor: member = &LineColor; break;
    case kPropCodeWidth: member = &Width; break;
    case kPropCodeHeight: member = &Height; break;
    case kPropCodeDeleteLine: member = &DeleteLine; break;
    case kPropCodeUnderLine: member = &UnderLine; break;
    case kPropCodeAlignment: member = &Alignment; break;
    case kPropCodeDirection: member = &Direction; break;
    case kPropCodeAngle: member = &Angle; break;
    case kPropCodeUnderLineColor: member = &UnderLineColor; break;
    case kPropCodeDeleteLineColor: member = &DeleteLineColor; break;
    case kPropCodeMarginLeft: member = &MarginLeft; break;
    case kPropCodeMarginTop: member = &MarginTop; break;
    case kPropCodeZenCharacterPitch: member = &ZenCharacterPitch; break;
    case kPropCodeHanCharacterPitch: member = &HanCharacterPitch; break;
    case kPropCodeLinePitch: member = &LinePitch; break;
    case kPropCodeZenFontNo: member = &ZenFontNo; break;
    case kPropCodeHanFontNo: member = &HanFontNo; break;
    case kPropCodeHanFontWidth: member = &HanFontWidth; break;
    case kPropCodeHanFontHeight: member = &HanFontHeight; break;
    case kPropCodeZenFontWidth: member = &ZenFontWidth; break;
    case kPropCodeZenFontHeight: member = &ZenFontHeight; break;
    case kPropCodeExtra87: member = &Extra87; break;
    case kPropCodeExtra88: member = &Extra88; break;
    case kPropCodeExtra89: member = &Extra89; break;
    case kPropCodeExtra90: member = &Extra90; break;
    case kPropCodeCharacterRatio: member = &CharacterRatio; break;
    case kPropCodeMarginRight: member = &MarginRight; break;
    case kPropCodeMarginBottom: member = &MarginBottom; break;
    case kPropCodeVerticalAlignment: member = &VerticalAlignment; break;
    case kPropCodeTextEffects: member = &TextEffects; break;
    case kPropCodeShrinkToFit: member = BoolValuePtr(ShrinkToFit != 0); break;
    case kPropCodeFrame: member = BoolValuePtr(HasTextFlag(kTextFrame)); break;
    case kPropCodeBold: member = BoolValuePtr(HasTextFlag(kTextBold)); break;
    case kPropCodeItalic: member = BoolValuePtr(HasTextFlag(kTextItalic)); break;
    case kPropCodeWordwrap: member = BoolValuePtr(HasTextFlag(kTextWordwrap)); break;
    case kPropCodeKinsoku: member = BoolValuePtr(HasTextFlag(kTextKinsoku)); break;
    case kPropCodeReverse: member = BoolValuePtr(HasTextFlag(kTextReverse)); break;
    case kPropCodeAutoLineFeed: member = BoolValuePtr(HasTextFlag(kTextAutoLineFeed)); break;
    case kPropCodeDefaultPitch: member = BoolValuePtr(HasTextFlag(kTextDefaultPitch)); break;
    // The two strings return early with kPropString; every other listed case falls through to the
    // kPropLong assignment below.
    case kPropCodeText:
    case kPropCodeAuxText:
        value = code == kPropCodeText ? &Text : &AuxText;
        type = kPropString;
        return true;
    // Codes not listed here are answered by FvObject, and its result is returned as it is.
    default: return FvObject::GetPropertyPtr(code, value, type);
    }
    value = member;
    type = kPropLong;
    return true;
}

}  // namespace fv
