/*
 * Maps a list's cell attribute index to the matching property of an FvText, so that one index can
 * be read from or written to a cell. Three helpers return a pointer to the 32-bit, colour or
 * string member for an index, and TextFlagOf gives the flag bit. GetCellAttribute and
 * SetCellAttribute try these in that order, then handle Transparent and Visible through the
 * object's own accessors. Each helper takes a const or non-const text and returns a pointer of the
 * same constness, so the getter and the setter share one table.
 */
#include "engine/model/objects/list_cell_attributes.h"

#include <type_traits>

#include "engine/model/objects/fv_text.h"

namespace fv {
namespace {

// The 32-bit member behind a numeric index, or null for a flag, a text or
// an unknown index. Colours are kept unsigned and travel as their bits.
template <class Text, class Long = std::conditional_t<std::is_const_v<Text>, const std::int32_t, std::int32_t>>
Long* LongMember(Text& t, int index) {
    // No index appears in more than one helper's case list, so the order in which callers try the
    // helpers does not change the result.
    switch (index) {
    case kCellLineWidth: return &t.LineWidth;
    case kCellLineStyle: return &t.LineStyle;
    case kCellFillPattern: return &t.FillPattern;
    case kCellMarginLeft: return &t.MarginLeft;
    case kCellMarginTop: return &t.MarginTop;
    case kCellMarginRight: return &t.MarginRight;
    case kCellMarginBottom: return &t.MarginBottom;
    case kCellAlignment: return &t.Alignment;
    case kCellDirection: return &t.Direction;
    case kCellVerticalAlignment: return &t.VerticalAlignment;
    case kCellAngle: return &t.Angle;
    case kCellDeleteLine: return &t.DeleteLine;
    case kCellUnderLine: return &t.UnderLine;
    case kCellHanFontNo: return &t.HanFontNo;
    case kCellHanFontHeight: return &t.HanFontHeight;
    case kCellHanFontWidth: return &t.HanFontWidth;
    case kCellHanCharacterPitch: return &t.HanCharacterPitch;
    case kCellZenFontNo: return &t.ZenFontNo;
    case kCellZenFontHeight: return &t.ZenFontHeight;
    case kCellZenFontWidth: return &t.ZenFontWidth;
    case kCellZenCharacterPitch: return &t.ZenCharacterPitch;
    case kCellLinePitch: return &t.LinePitch;
    case kCellTextEffects: return &t.TextEffects;
    case kCellShrinkToFit: return &t.ShrinkToFit;
    case kCellCharacterRatio: return &t.CharacterRatio;
    default: return nullptr;
    }
}

// Colour members are unsigned: the getter hands back their bits as a signed long and the setter
// converts them back, so 0xFFFFFFFF travels as -1.
template <class Text, class Colour = std::conditional_t<std::is_const_v<Text>, const std::uint32_t, std::uint32_t>>
Colour* ColourMember(Text& t, int index) {
    switch (index) {
    case kCellLineColor: return &t.LineColor;
    case kCellFillColor: return &t.FillColor;
    case kCellTextColor: return &t.TextColor;
    case kCellDeleteLineColor: return &t.DeleteLineColor;
    case kCellUnderLineColor: return &t.UnderLineColor;
    case kCellBackColor: return &t.BackColor;
    default: return nullptr;
    }
}

template <class Text, class String = std::conditional_t<std::is_const_v<Text>, const std::string, std::string>>
String* StringMember(Text& t, int index) {
    switch (index) {
    case kCellText: return &t.Text;
    case kCellFormat: return &t.Format;
    case kCellReplaceCharacter: return &t.ReplaceCharacter;
    case kCellBeforeString: return &t.BeforeString;
    case kCellAfterString: return &t.AfterString;
    default: return nullptr;
    }
}

// Flags of the text's flag word; Transparent and Visible are FvObject's.
std::uint32_t TextFlagOf(int index) {
    // A return of 0 means the index is not a text flag, and the callers test for that with if
    // (flag).
    switch (index) {
    case kCellFrame: return FvText::kTextFrame;
    case kCellComma: return FvText::kTextComma;
    case kCellBold: return FvText::kTextBold;
    case kCellItalic: return FvText::kTextItalic;
    case kCellDefaultPitch: return FvText::kTextDefaultPitch;
    case kCellReverse: return FvText::kTextReverse;
    default: return 0;
    }
}

}  // namespace

CellAttributeValue GetCellAttribute(const FvText& object, int index) {
    if (const std::int32_t* member = LongMember(object, index)) return *member;
    if (const std::uint32_t* colour = ColourMember(object, index)) return static_cast<std::int32_t>(*colour);
    if (const std::string* text = StringMember(object, index)) return *text;
    // A flag reads as exactly 0 or 1, whatever other bits the flag word holds.
    if (const std::uint32_t flag = TextFlagOf(index)) return object.HasTextFlag(flag) ? 1 : 0;
    if (index == kCellTransparent) return object.IsTransparent() ? 1 : 0;
    if (index == kCellVisible) return object.IsVisible() ? 1 : 0;
    return 0;
}

void SetCellAttribute(FvText& object, int index, const CellAttributeValue& value) {
    // A text value only ever lands in a string member; at any other index it is dropped without
    // touching the object.
    if (const std::string* text = std::get_if<std::string>(&value)) {
        if (std::string* member = StringMember(object, index)) *member = *text;
        return;
    }
    // Past the text branch, the variant holds the long.
    const std::int32_t number = std::get<std::int32_t>(value);
    if (std::int32_t* member = LongMember(object, index)) {
        *member = number;
    } else if (std::uint32_t* colour = ColourMember(object, index)) {
        *colour = static_cast<std::uint32_t>(number);
    } else if (const std::uint32_t flag = TextFlagOf(index)) {
        // Only bit 0 counts, so 3 sets the flag and 2 clears it.
        object.SetTextFlag(flag, (number & 1) != 0);
    } else if (index == kCellTransparent) {
        object.SetTransparent((number & 1) != 0);
    } else if (index == kCellVisible) {
        object.SetVisible((number & 1) != 0);
    }
}

}  // namespace fv
