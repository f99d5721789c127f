#pragma once
// The attributes a list sets on all its cells at once (FvList::SetAllCells),
// by index: what the list's own value of a property is, and how a cell
// takes it.

#include <cstdint>
#include <string>
#include <variant>

namespace fv {

class FvText;

enum ListCellAttribute : int {
    kCellLineWidth = 0,
    kCellLineStyle = 1,
    kCellLineColor = 2,
    kCellFrame = 3,
    kCellFillPattern = 4,
    kCellFillColor = 5,
    kCellMarginLeft = 6,
    kCellMarginTop = 7,
    kCellMarginRight = 8,
    kCellMarginBottom = 9,
    kCellText = 10,
    kCellFormat = 11,
    kCellComma = 12,
    kCellReplaceCharacter = 13,
    kCellBeforeString = 14,
    kCellAfterString = 15,
    kCellAlignment = 16,
    kCellDirection = 17,
    kCellVerticalAlignment = 18,
    kCellAngle = 19,
    kCellTextColor = 20,
    kCellBold = 21,
    kCellItalic = 22,
    kCellDeleteLine = 23,
    kCellDeleteLineColor = 24,
    kCellUnderLine = 25,
    kCellUnderLineColor = 26,
    kCellHanFontNo = 27,
    kCellHanFontHeight = 28,
    kCellHanFontWidth = 29,
    kCellHanCharacterPitch = 30,
    kCellZenFontNo = 31,
    kCellZenFontHeight = 32,
    kCellZenFontWidth = 33,
    kCellZenCharacterPitch = 34,
    kCellLinePitch = 35,
    kCellDefaultPitch = 36,
    kCellReverse = 37,
    kCellTransparent = 38,
    kCellVisible = 39,
    kCellBackColor = 40,
    kCellTextEffects = 41,
    kCellShrinkToFit = 42,
    kCellCharacterRatio = 43,
};

// A long (a flag in bit 0) or a text.
using CellAttributeValue = std::variant<std::int32_t, std::string>;

// The object's value of the attribute (a flag as 0 or 1); 0 for an index
// outside the table.
CellAttributeValue GetCellAttribute(const FvText& object, int index);
// Assigns the attribute directly, nothing recorded. A value of the wrong
// kind, or an index outside the table, changes nothing.
void SetCellAttribute(FvText& object, int index, const CellAttributeValue& value);

}  // namespace fv
