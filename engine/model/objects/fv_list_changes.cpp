// Property changes of a list. A text attribute is assigned (and recorded)
// on the list, then set on every cell without a record of its own; the
// counts, the extents and the position lay the cells out again; code 125
// fills one cell.

#include <optional>
#include <utility>

#include "engine/model/core/coord_math.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/properties/change_operations.h"
#include "platform/text/cp932.h"

namespace fv {
namespace {

// The list's codes that act on every cell, and the cell attribute each sets.
constexpr std::pair<std::uint16_t, int> kCodeAttributes[] = {
    {FvText::kPropCodeTextColor, kCellTextColor},
    {kPropCodeBackColor, kCellBackColor},
    {kPropCodeTransparent, kCellTransparent},
    {kPropCodeFillColor, kCellFillColor},
    {kPropCodeFillPattern, kCellFillPattern},
    {kPropCodeLineWidth, kCellLineWidth},
    {kPropCodeLineStyle, kCellLineStyle},
    {kPropCodeLineColor, kCellLineColor},
    {kPropCodeFrame, kCellFrame},
    {FvText::kPropCodeBold, kCellBold},
    {FvText::kPropCodeItalic, kCellItalic},
    {FvText::kPropCodeDeleteLine, kCellDeleteLine},
    {FvText::kPropCodeUnderLine, kCellUnderLine},
    {FvText::kPropCodeAlignment, kCellAlignment},
    {FvText::kPropCodeText, kCellText},
    {FvText::kPropCodeReplaceCharacter, kCellReplaceCharacter},
    {FvText::kPropCodeFormat, kCellFormat},
    {FvText::kPropCodeAngle, kCellAngle},
    {FvText::kPropCodeUnderLineColor, kCellUnderLineColor},
    {FvText::kPropCodeDeleteLineColor, kCellDeleteLineColor},
    {FvText::kPropCodeReverse, kCellReverse},
    {FvText::kPropCodeDefaultPitch, kCellDefaultPitch},
    {FvText::kPropCodeMarginLeft, kCellMarginLeft},
    {FvText::kPropCodeMarginTop, kCellMarginTop},
    {FvText::kPropCodeZenCharacterPitch, kCellZenCharacterPitch},
    {FvText::kPropCodeHanCharacterPitch, kCellHanCharacterPitch},
    {FvText::kPropCodeLinePitch, kCellLinePitch},
    {FvText::kPropCodeZenFontNo, kCellZenFontNo},
    {FvText::kPropCodeHanFontNo, kCellHanFontNo},
    {FvText::kPropCodeHanFontWidth, kCellHanFontWidth},
    {FvText::kPropCodeHanFontHeight, kCellHanFontHeight},
    {FvText::kPropCodeZenFontWidth, kCellZenFontWidth},
    {FvText::kPropCodeZenFontHeight, kCellZenFontHeight},
    {FvText::kPropCodeBeforeString, kCellBeforeString},
    {FvText::kPropCodeAfterString, kCellAfterString},
    {FvText::kPropCodeMarginRight, kCellMarginRight},
    {FvText::kPropCodeMarginBottom, kCellMarginBottom},
    {FvText::kPropCodeVerticalAlignment, kCellVerticalAlignment},
    {FvText::kPropCodeComma, kCellComma},
    {FvText::kPropCodeTextEffects, kCellTextEffects},
    {FvText::kPropCodeShrinkToFit, kCellShrinkToFit},
    {kPropCodeVisible, kCellVisible},
};

// Linear search of the table above; a code with no entry gives no value, and ApplyListChange then
// leaves both the list and its cells alone.
std::optional<int> AttributeOfCode(std::uint16_t code) {
    for (const auto& [c, attribute] : kCodeAttributes)
        if (c == code) return attribute;
    return std::nullopt;
}

}  // namespace

// The font number and size are handled first because each sets several cell attributes at once.
// Any other code must map to a single attribute: it is assigned (and recorded) on the list, then
// the list's new value is pushed onto every cell of the map.
void FvList::ApplyListChange(std::uint16_t code, const PropertyValue& value, CChangeDataList* records) {
    // Reads the list's own value at call time, so it must run after the list's assignment; run
    // before it, the cells would get the old value.
    auto push_own = [this](int index) { SetAllCells(index, GetCellAttribute(*this, index)); };
    switch (code) {
    case kPropCodeFontNo:
        // One font number sets both the Han and Zen font numbers of the list, and both are pushed.
        ApplyFontNo(records, PropertyValueAs<std::int32_t>(value, code));
        push_own(kCellHanFontNo);
        push_own(kCellZenFontNo);
        return;
    case kPropCodeFontSize:
        // The size sets the Han and Zen widths and heights and the line pitch. The character
        // pitches are pushed only while the list's default-pitch flag is set.
        ApplyFontSize(records, PropertyValueAs<std::int32_t>(value, code), FontSizeRule::kLinePitchAlways);
        push_own(kCellHanFontWidth);
        push_own(kCellHanFontHeight);
        push_own(kCellZenFontWidth);
        push_own(kCellZenFontHeight);
        if (HasTextFlag(kTextDefaultPitch)) {
            push_own(kCellZenCharacterPitch);
            push_own(kCellHanCharacterPitch);
        }
        push_own(kCellLinePitch);
        return;
    default: break;
    }

    const std::optional<int> attribute = AttributeOfCode(code);
    if (!attribute) return;  // direction, extra values, line breaking: not the list's
    switch (code) {
    case kPropCodeBackColor:
    case kPropCodeTransparent:
    case kPropCodeVisible: break;  // the FvObject level has assigned them
    case kPropCodeReplaceCharacter: ApplyStringChange(records, code, ReplaceCharacter, value); break;
    case kPropCodeFormat: ApplyStringChange(records, code, Format, value); break;
    case kPropCodeBeforeString: ApplyStringChange(records, code, BeforeString, value); break;
    case kPropCodeAfterString: ApplyStringChange(records, code, AfterString, value); break;
    case kPropCodeComma: ApplyTextFlagChange(records, code, kTextComma, value); break;
    // Every remaining mapped code goes through the shared text assignment with the same line-pitch
    // rule as the font size.
    default: ApplySharedTextChange(code, value, records, FontSizeRule::kLinePitchAlways); break;
    }
    push_own(*attribute);
}

// The FvObject level runs first, so position, visibility, back colour and transparency are already
// assigned when the loop sees them. The layout and the character-ratio metrics wait until after
// the loop, so several changes in one map cause one pass each.
void FvList::ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) {
    FvObject::ApplyChanges(changes, records);
    std::optional<std::int32_t> new_width, new_height;
    bool layout_due = false;
    bool ratio_changed = false;

    for (const auto& [code, value] : changes) {
        switch (code) {
        case kPropCodeStartX:
        case kPropCodeStartY: layout_due = true; break;  // moved by the FvObject level; the cells follow
        case kPropCodeWidth:
        case kPropCodeHeight: {
            // Recorded, but taken by the layout rather than assigned.
            std::int32_t extent = code == kPropCodeWidth ? Width : Height;
            ApplyLongChange(records, code, extent, value);
            // A layout is due only when the value really changed. For example, with Width 100 and
            // a new width of 150, new_width becomes 150 and the cells are later scaled by 1.5.
            if (extent != (code == kPropCodeWidth ? Width : Height)) layout_due = true;
            (code == kPropCodeWidth ? new_width : new_height) = extent;
            break;
        }
        case kPropCodeListColumns:
        case kPropCodeListRows: {
            // Taken into a local copy so that SetColumns or SetRows decides whether the grid takes
            // it.
            std::int16_t count = code == kPropCodeListColumns ? ListColumns : ListRows;
            ApplyShortChange(records, code, count, value);
            // A refused count leaves the grid as it was.
            if (code == kPropCodeListColumns)
                SetColumns(count);
            else
                SetRows(count);
            break;
        }
        case kPropCodeCellText: ApplyCellText(PropertyValueAs<std::string>(value, code), records); break;
        case kPropCodeFieldNumber: ApplyLongChange(records, code, FieldNumber, value); break;
        case kPropCodeURL: ApplyStringChange(records, code, URL, value); break;
        // The ratio goes to the list and every cell right away; the metrics derived from it are
        // settled after the loop.
        case kPropCodeCharacterRatio:
            ApplyLongChange(records, code, CharacterRatio, value);
            SetAllCells(kCellCharacterRatio, CharacterRatio);
            ratio_changed = true;
            break;
        default: ApplyListChange(code, value, records); break;
        }
    }

    if (layout_due) {
        // A width and height changed together are both used here; an unchanged extent keeps the
        // current one. StartX and StartY are already moved.
        const std::int32_t width = new_width.value_or(Width), height = new_height.value_or(Height);
        SetRect({StartX, StartY, AddCoord(StartX, width), AddCoord(StartY, height)});
    }
    if (ratio_changed) {
        // The grid metrics are recomputed from the new ratio first, and the cells then take the
        // list's resulting Han metrics. A ratio of -1 leaves the cells' Zen metrics as they were.
        ApplyGridMetrics(records);
        for (int index : {kCellHanFontWidth, kCellHanFontHeight, kCellHanCharacterPitch, kCellLinePitch})
            SetAllCells(index, GetCellAttribute(*this, index));
        if (CharacterRatio != -1)
            for (int index : {kCellZenFontWidth, kCellZenFontHeight, kCellZenCharacterPitch})
                SetAllCells(index, GetCellAttribute(*this, index));
    }
}

// "column:row:text": the cell's Value takes the text. The change is recorded
// as the cell's old value (undo) or as the whole cell address (a page's
// record, which names the cell). A cell address without two ":" or for a
// position without a cell changes nothing.
void FvList::ApplyCellText(const std::string& spec, CChangeDataList* records) {
    std::string text;
    std::int16_t column = 0, row = 0;
    // For example, "2:3:a:b" gives column 2, row 3 and text "a:b".
    if (!ParseCellSpec(text, column, row, spec)) return;
    FvData* cell = GetCell(column, row);
    // A missing cell or an unchanged text adds no record.
    if (cell == nullptr || cell->Value == text) return;
    if (records != nullptr) {
        const std::string& kept = records->RecordsOldValues() ? cell->Value : spec;
        // The recorded size is one more than the kept text's CP932 byte width.
        const auto size = static_cast<std::uint32_t>(platform::text::cp932_width(kept) + 1);
        records->AddTail(std::make_unique<CChangeData>(kPropCodeCellText, kPropString, size, PropertyValue(kept)));
    }
    // Assigned only after the record is made, so an undo record still holds the old value.
    cell->Value = std::move(text);
}

}  // namespace fv
