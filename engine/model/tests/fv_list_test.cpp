// Lists: column and row counts, attributes that reach every cell, cell
// texts by cell address, laying the cells out, copies, the cell map's
// order and forms, and lists that lack cells or size (handled without a
// null cell or a division by zero).

#include <gtest/gtest.h>

#include "engine/base/app_exception.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_list.h"
#include "form_test_support.h"
#include "platform/archive/memory_file.h"
#include "testsupport/testsupport.h"
#include "text_test_support.h"

namespace fv {
namespace {

using platform::archive::MemoryFile;
using testing::Bytes;
using testing::MakeList;

using Codes = std::vector<std::uint16_t>;

Codes Recorded(const CChangeDataList& list) {
    Codes codes;
    for (const auto& record : list.Records()) codes.push_back(record->code);
    return codes;
}

// Measures the cell's laid-out rectangle rather than its Width field, so it checks what layout
// produced. It dereferences GetCell unchecked, so callers pass only positions known to hold a
// cell.
std::int32_t CellWidth(const FvList& list, int c, int r) { return list.GetCell(c, r)->GetRect(false).Width(); }

// 2 x 2 cells of 50000 and 60000 by 30000 at (0, 0).
std::unique_ptr<FvList> TwoByTwo() { return MakeList(2, 2, 0, 0, false); }

// Widening from two to three columns fills column 2 with copies of column 1 in each row. The
// copies are separate objects that share the field number, value and 60000 width. The list width
// becomes 50000 + 60000 + 60000 = 170000.
TEST(ListColumns, NewColumnsCopyTheirLeftNeighbours) {
    auto list = TwoByTwo();
    // The bottom-right cell gets a value so that the later row addition can show it travelling
    // from (1, 1) to (2, 1) and then down to (2, 2).
    list->GetCell(1, 1)->Value = "右下";
    CChangeDataList records;
    list->ApplyChanges(CPropertyMap(FvText::kPropCodeListColumns, std::int16_t{3}), &records);
    EXPECT_EQ(list->ListColumns, 3);
    // The records hold exactly one code, so the cells added for the new column are not recorded
    // one by one.
    EXPECT_EQ(Recorded(records), Codes{123});
    for (int r = 0; r < 2; ++r) {
        const FvData* added = list->GetCell(2, r);
        ASSERT_NE(added, nullptr);
        EXPECT_NE(added, list->GetCell(1, r));
        EXPECT_EQ(added->FieldNumber, list->GetCell(1, r)->FieldNumber);
        EXPECT_EQ(added->Value, list->GetCell(1, r)->Value);
        EXPECT_EQ(added->Width, 60000);
    }
    EXPECT_EQ(list->Width, 50000 + 60000 + 60000);

    // The records argument may be null, and the change still applies. The new row copies the row
    // above it.
    list->ApplyChanges(CPropertyMap(FvText::kPropCodeListRows, std::int16_t{3}), nullptr);
    EXPECT_EQ(list->GetCell(2, 2)->Value, "右下");  // copied from the row above
    // Three rows of 30000 give 90000, and 3 x 3 = 9 cells end up in the map.
    EXPECT_EQ(list->Height, 3 * 30000);
    EXPECT_EQ(list->Cells.GetCount(), 9u);
}

// Shrinking the column count keeps the dropped column's cells in the map (3 x 2 = 6) and only
// narrows Width to 110000. Growing back brings the same cell, with its value and its 70000 width.
TEST(ListColumns, DroppedColumnsComeBackWithTheirContents) {
    auto list = MakeList(3, 2, 0, 0, false);
    list->GetCell(2, 0)->Value = "残る";
    ASSERT_TRUE(list->SetColumns(2));
    EXPECT_EQ(list->Cells.GetCount(), 6u);  // kept in the map
    EXPECT_EQ(list->Width, 50000 + 60000);
    ASSERT_TRUE(list->SetColumns(3));
    EXPECT_EQ(list->GetCell(2, 0)->Value, "残る");
    EXPECT_EQ(list->Width, 50000 + 60000 + 70000);
}

// Counts of 0, negatives and anything above 250 are refused by both setters. 250 is the largest
// accepted and gives 250 x 2 = 500 cells.
TEST(ListColumns, CountsOutsideOneTo250AreRefused) {
    auto list = TwoByTwo();
    for (int count : {0, -1, 251, 1000}) {
        EXPECT_FALSE(list->SetColumns(count)) << count;
        EXPECT_FALSE(list->SetRows(count)) << count;
    }
    EXPECT_TRUE(list->SetColumns(250));
    EXPECT_EQ(list->Cells.GetCount(), 500u);
    CChangeDataList records;
    // Through ApplyChanges a refused row count still yields one record, but ListRows keeps its old
    // value of 2.
    list->ApplyChanges(CPropertyMap(FvText::kPropCodeListRows, std::int16_t{251}), &records);
    EXPECT_EQ(list->ListRows, 2);
    EXPECT_EQ(Recorded(records), Codes{124});  // the change is recorded, the count stays
}

// For each code in the table, applying it to the list sets the matching attribute on the list and
// on every cell in the map. Only the list's own change is recorded.
TEST(ListCells, TheListsAttributesReachEveryCellOfTheMap) {
    struct Case {
        std::uint16_t code;
        PropertyValue value;
        int attribute;
        CellAttributeValue expected;
    };
    const std::vector<Case> cases = {
        {1, std::int32_t{0x0A0B0C}, kCellTextColor, 0x0A0B0C},
        {2, std::int32_t{0x123456}, kCellBackColor, 0x123456},
        {3, std::int32_t{1}, kCellTransparent, 1},
        {7, std::int32_t{0x654321}, kCellFillColor, 0x654321},
        {8, std::int16_t{5}, kCellFillPattern, 5},
        {9, std::int32_t{777}, kCellLineWidth, 777},
        {10, std::int16_t{4}, kCellLineStyle, 4},
        {11, std::int32_t{0x00FFFF}, kCellLineColor, 0x00FFFF},
        {12, std::int32_t{0}, kCellFrame, 0},
        {20, std::int32_t{0}, kCellBold, 0},
        {21, std::int32_t{1}, kCellItalic, 1},
        {22, std::int32_t{6}, kCellDeleteLine, 6},
        {23, std::int32_t{5}, kCellUnderLine, 5},
        {26, std::int32_t{3}, kCellAlignment, 3},
        {35, std::string("同じ"), kCellText, std::string("同じ")},
        {36, std::string("#"), kCellReplaceCharacter, std::string("#")},
        {38, std::string("9999"), kCellFormat, std::string("9999")},
        {41, std::int32_t{9000}, kCellAngle, 9000},
        {44, std::int32_t{0x111111}, kCellUnderLineColor, 0x111111},
        {45, std::int32_t{0x222222}, kCellDeleteLineColor, 0x222222},
        {46, std::int32_t{0}, kCellReverse, 0},
        {48, std::int32_t{1}, kCellDefaultPitch, 1},
        {49, std::int32_t{101}, kCellMarginLeft, 101},
        {50, std::int32_t{102}, kCellMarginTop, 102},
        {51, std::int32_t{103}, kCellZenCharacterPitch, 103},
        {52, std::int32_t{104}, kCellHanCharacterPitch, 104},
        {53, std::int32_t{105}, kCellLinePitch, 105},
        {54, std::int32_t{2}, kCellZenFontNo, 2},
        {55, std::int32_t{3}, kCellHanFontNo, 3},
        {56, std::int32_t{106}, kCellHanFontWidth, 106},
        {57, std::int32_t{107}, kCellHanFontHeight, 107},
        {58, std::int32_t{108}, kCellZenFontWidth, 108},
        {59, std::int32_t{109}, kCellZenFontHeight, 109},
        {91, std::int32_t{0}, kCellCharacterRatio, 0},
        {96, std::string("前"), kCellBeforeString, std::string("前")},
        {97, std::string("後"), kCellAfterString, std::string("後")},
        {98, std::int32_t{110}, kCellMarginRight, 110},
        {99, std::int32_t{111}, kCellMarginBottom, 111},
        {100, std::int32_t{3}, kCellVerticalAlignment, 3},
        {104, std::int32_t{0}, kCellComma, 0},
        {128, std::int32_t{4}, kCellTextEffects, 4},
        {214, std::int32_t{0}, kCellShrinkToFit, 0},
        {1000, std::int32_t{0}, kCellVisible, 0},
    };
    // Every value differs from the list's own (MakeList's), so each code
    // records one change.
    for (const Case& c : cases) {
        auto list = MakeList(3, 2, 0, 0, false);
        // Dropping to two columns leaves column 2's cells in the map but outside the grid, so the
        // loop below also proves those hidden cells receive the attribute.
        list->SetColumns(2);  // a cell beyond the counts is in the map too
        CChangeDataList records;
        list->ApplyChanges(CPropertyMap(c.code, c.value), &records);
        // GetCellAttribute is given the list itself here, reading the list's own value through the
        // same accessor used for the cells.
        EXPECT_EQ(GetCellAttribute(*list, c.attribute), c.expected) << c.code;
        EXPECT_EQ(records.GetCount(), 1u) << c.code << ": only the list's change is recorded";
        // ForEach walks the map rather than the column and row counts, which is why the hidden
        // column is covered.
        list->Cells.ForEach([&](std::uint32_t key, const FvData& cell) {
            EXPECT_EQ(GetCellAttribute(cell, c.attribute), c.expected) << c.code << " cell " << key;
        });
    }
}

// Codes outside the set the list answers, such as direction, word wrap and value, record nothing.
// They leave the list's Direction at 1, leave Extra87 unchanged and leave the cells untouched.
TEST(ListCells, CodesThatAreNotTheListsLeaveItAndItsCells) {
    auto list = TwoByTwo();
    // The cell's direction is captured first because the check afterwards compares against this
    // earlier value.
    const std::int32_t direction = list->GetCell(0, 0)->Direction;
    CPropertyMap changes;
    changes.SetValue(FvText::kPropCodeDirection, std::int32_t{3});
    changes.SetValue(FvText::kPropCodeExtra87, std::int32_t{-5});
    changes.SetValue(FvText::kPropCodeWordwrap, std::int32_t{1});
    changes.SetValue(FvText::kPropCodeTurnKeepingAnchor, std::int32_t{2});
    changes.SetValue(FvText::kPropCodeValue, std::string("x"));
    CChangeDataList records;
    list->ApplyChanges(changes, &records);
    EXPECT_TRUE(records.IsEmpty());
    EXPECT_EQ(list->Direction, 1);
    EXPECT_NE(list->Extra87, -5);
    EXPECT_EQ(list->GetCell(0, 0)->Direction, direction);
}

// The text code writes the same string into every cell. GetPropertyPtr then returns false for that
// code, so the list reports no text of its own.
TEST(ListCells, TextSetsEveryCellAndIsNotAnswered) {
    auto list = TwoByTwo();
    list->ApplyChanges(CPropertyMap(FvText::kPropCodeText, std::string("全部")), nullptr);
    list->Cells.ForEach([](std::uint32_t, const FvData& cell) { EXPECT_EQ(cell.Text, "全部"); });
    const void* value = nullptr;
    int type = 0;
    EXPECT_FALSE(list->GetPropertyPtr(FvText::kPropCodeText, value, type));
}

// DefaultPitch is switched off before the font size change. Five codes are recorded: 56 to 59 (the
// font width and height attributes in the table above), then 53, the line pitch.
TEST(ListCells, FontSizeAndRatioReachTheCells) {
    FvLayer layer;
    layer.GridSpacingX = 210000;
    layer.GridSpacingY = 360000;
    auto list = TwoByTwo();
    list->Layer = &layer;
    list->SetTextFlag(FvText::kTextDefaultPitch, false);
    // A line pitch of 1 makes the later change to 210000 visible on this cell; that value equals
    // the layer's GridSpacingX in this setup.
    list->GetCell(1, 1)->LinePitch = 1;
    CChangeDataList records;
    list->ApplyChanges(CPropertyMap(FvText::kPropCodeFontSize, std::int32_t{1050}), &records);
    EXPECT_EQ(Recorded(records), (Codes{56, 57, 58, 59, 53}));  // LinePitch always, pitches only with DefaultPitch
    EXPECT_EQ(list->GetCell(1, 1)->LinePitch, 210000);
    EXPECT_EQ(list->GetCell(1, 1)->ZenFontHeight, 1050);
    // Because DefaultPitch is off, the full-width character pitch does not take the grid value.
    EXPECT_NE(list->GetCell(1, 1)->ZenCharacterPitch, 210000);

    // After ratio 0 each cell has a full-width font width (1890) twice its half-width one (945).
    // ZenCharacterPitch is twice GridSpacingX and LinePitch equals GridSpacingY.
    list->ApplyChanges(CPropertyMap(FvText::kPropCodeCharacterRatio, std::int32_t{0}), nullptr);
    list->Cells.ForEach([](std::uint32_t, const FvData& cell) {
        EXPECT_EQ(cell.HanFontWidth, 945);
        EXPECT_EQ(cell.ZenFontWidth, 1890);
        EXPECT_EQ(cell.ZenCharacterPitch, 420000);
        EXPECT_EQ(cell.LinePitch, 360000);
        EXPECT_EQ(cell.CharacterRatio, 0);
    });
}

// A spec of the form column:row:text sets only that cell's Value. With old values recorded, the
// single record has code 125, string type, and the cell's previous text "v10".
TEST(ListCellText, SpecificationsFillOneCell) {
    auto list = TwoByTwo();
    CChangeDataList undo;
    list->ApplyChanges(CPropertyMap(FvText::kPropCodeCellText, std::string("1:0:abc")), &undo);
    EXPECT_EQ(list->GetCell(1, 0)->Value, "abc");
    ASSERT_EQ(undo.GetCount(), 1u);
    EXPECT_EQ(undo.GetAt(0).code, 125);
    EXPECT_EQ(undo.GetAt(0).type, kPropString);
    EXPECT_EQ(std::get<std::string>(undo.GetAt(0).value), "v10");  // the old value, for undo

    CChangeDataList page;
    // With old values off, the record holds the new specification instead of the previous text.
    page.SetRecordOldValues(false);
    list->ApplyChanges(CPropertyMap(FvText::kPropCodeCellText, std::string("1:0:abc")), &page);
    EXPECT_TRUE(page.IsEmpty()) << "an equal text records nothing";
    // Only the first two colons separate fields, so the text keeps "a:b" whole.
    list->ApplyChanges(CPropertyMap(FvText::kPropCodeCellText, std::string("1:0:a:b")), &page);
    EXPECT_EQ(list->GetCell(1, 0)->Value, "a:b");
    ASSERT_EQ(page.GetCount(), 1u);
    EXPECT_EQ(std::get<std::string>(page.GetAt(0).value), "1:0:a:b");  // the whole cell address
    // The recorded size is 8, one more than the seven characters of "1:0:a:b".
    EXPECT_EQ(page.GetAt(0).size, 8u);

    // A full-width colon is not a separator, so it stays in the text.
    list->ApplyChanges(CPropertyMap(FvText::kPropCodeCellText, std::string("0:1:全角：コロン")), nullptr);
    EXPECT_EQ(list->GetCell(0, 1)->Value, "全角：コロン");

    // Positions without a cell and cell addresses without two ":" change
    // nothing.
    for (const char* spec : {"5:0:x", "0:9:x", "-1:0:x", "1:x", "", "abc"}) {
        // The specs cover a missing column, a missing row, a negative column, one colon only, an
        // empty string and no colons. Each must leave the records empty.
        CChangeDataList none;
        list->ApplyChanges(CPropertyMap(FvText::kPropCodeCellText, std::string(spec)), &none);
        EXPECT_TRUE(none.IsEmpty()) << spec;
    }
    // None of the rejected specs touched cell (0, 0), which keeps its original "v00".
    EXPECT_EQ(list->GetCell(0, 0)->Value, "v00");

    const void* value = nullptr;
    int type = 0;
    // GetCellPropertyPtr answers code 125 for an existing cell with a pointer to its string. It
    // refuses code 35 and refuses positions that hold no cell.
    ASSERT_TRUE(list->GetCellPropertyPtr(1, 0, 125, value, type));
    EXPECT_EQ(*static_cast<const std::string*>(value), "a:b");
    EXPECT_EQ(type, kPropString);
    EXPECT_FALSE(list->GetCellPropertyPtr(1, 0, 35, value, type));
    EXPECT_FALSE(list->GetCellPropertyPtr(4, 4, 125, value, type));
    // SetCellText returns true only when the text actually changes. Repeating the same text, or
    // naming a column with no cell, returns false.
    EXPECT_TRUE(list->SetCellText(0, 0, "new"));
    EXPECT_FALSE(list->SetCellText(0, 0, "new"));
    EXPECT_FALSE(list->SetCellText(7, 0, "new"));
}

// ParseCellSpec accepts a leading space and a plus sign, and turns non-numeric fields into 0 while
// still succeeding. It keeps values in 16 bits, so 70000 comes out as 70000 - 65536 = 4464. Fewer
// than two colons fails.
TEST(ListCellText, ParseCellSpec) {
    struct Case {
        const char* spec;
        bool ok;
        std::int16_t column, row;
        const char* text;
    };
    for (const Case& c :
         {Case{"1:0:abc", true, 1, 0, "abc"}, Case{"12:3:a:b:c", true, 12, 3, "a:b:c"}, Case{" 2:+4:", true, 2, 4, ""},
          Case{"x:y:z", true, 0, 0, "z"}, Case{"70000:1:t", true, 4464, 1, "t"},  // held as 16 bits
          Case{"1:2", false, 0, 0, ""}, Case{"", false, 0, 0, ""}}) {
        std::string text;
        std::int16_t column = 0, row = 0;
        EXPECT_EQ(ParseCellSpec(text, column, row, c.spec), c.ok) << c.spec;
        // On failure the outputs are left unchecked, since only success promises values.
        if (!c.ok) continue;
        EXPECT_EQ(column, c.column) << c.spec;
        EXPECT_EQ(row, c.row) << c.spec;
        EXPECT_EQ(text, c.text) << c.spec;
    }
}

// Doubling the 110000 target scales column 0 to 100000 and (1, 1) to 120000. Cell (1, 0), whose
// width is 0, takes an equal share: 220000 / 2 = 110000. Column 1 in row 1 then starts at 100000.
TEST(ListLayout, ATargetTwiceAsWideDoublesEveryCell) {
    auto list = TwoByTwo();
    list->GetCell(1, 0)->Width = 0;  // a cell without width takes an equal share
    list->SetRect({0, 0, 2 * 110000, 60000});
    EXPECT_EQ(CellWidth(*list, 0, 0), 100000);
    EXPECT_EQ(CellWidth(*list, 1, 0), 110000);
    EXPECT_EQ(CellWidth(*list, 0, 1), 100000);
    EXPECT_EQ(CellWidth(*list, 1, 1), 120000);
    EXPECT_EQ(list->GetCell(1, 1)->StartX, 100000);
    EXPECT_EQ(list->Width, 220000);

    // Truncated, not rounded; heights likewise, column by column.
    auto odd = TwoByTwo();
    // A target of 110001 by 60003 scales 50000 to 50000.45 and 60000 to 60000.54, both truncated.
    // The row height 30000 scaled to 30001.5 becomes 30001, which puts row 1 at 2000 + 30001.
    odd->SetRect({1000, 2000, 1000 + 110001, 2000 + 60003});
    EXPECT_EQ(CellWidth(*odd, 0, 0), 50000);  // 110001 / 110000 × 50000 = 50000.45
    EXPECT_EQ(CellWidth(*odd, 1, 0), 60000);
    EXPECT_EQ(odd->GetCell(0, 1)->StartY, 2000 + 30001);
    EXPECT_EQ(odd->GetCell(1, 1)->GetRect(false).Height(), 30001);
    // The list's origin follows the target's left edge.
    EXPECT_EQ(odd->StartX, 1000);
}

// In layer mode 2 with 100000 grid spacing, scaled widths are cut to whole grid cells. Target
// 550000 is five times 110000, so 250000 drops to two cells (200000) and 300000 stays three, for a
// total of 500000.
TEST(ListLayout, OnTheCharacterGridWidthsAreWholeCells) {
    FvLayer layer;
    layer.LayerMode = 2;
    layer.GridSpacingX = 100000;
    layer.GridSpacingY = 30000;
    auto list = TwoByTwo();
    list->Layer = &layer;
    // Scaled by 5: 250000 becomes 200000, 300000 stays.
    list->SetRect({0, 0, 550000, 60000});
    EXPECT_EQ(CellWidth(*list, 0, 0), 200000);
    EXPECT_EQ(CellWidth(*list, 1, 0), 300000);
    EXPECT_EQ(list->Width, 500000);
    // A quarter: 50000 and 75000 become one cell each.
    list->SetRect({0, 0, 125000, 60000});
    EXPECT_EQ(CellWidth(*list, 0, 0), 100000);
    EXPECT_EQ(CellWidth(*list, 1, 0), 100000);
}

// Moving the start and changing the width in one call lays the cells out again. Cells start at
// 5000 and 105000, and the 60000 column doubles to 120000. Only the list's two changes, codes 4
// and 13, are recorded.
TEST(ListLayout, MovingOrResizingLaysTheCellsOutAgain) {
    auto list = TwoByTwo();
    CPropertyMap changes;
    changes.SetValue(kPropCodeStartX, std::int32_t{5000});
    changes.SetValue(FvText::kPropCodeWidth, std::int32_t{220000});
    CChangeDataList records;
    list->ApplyChanges(changes, &records);
    EXPECT_EQ(list->GetCell(0, 0)->StartX, 5000);
    EXPECT_EQ(list->GetCell(1, 1)->StartX, 5000 + 100000);
    EXPECT_EQ(CellWidth(*list, 1, 1), 120000);
    EXPECT_EQ(list->Width, 220000);
    EXPECT_EQ(Recorded(records), (Codes{4, 13}));
}

// Scaling by 2/1 doubles the list's width to 220000 and sets its HanCharacterPitch to 2. The
// cells' stored width and font width keep their values.
TEST(ListLayout, ScaleChangesTheListNotItsCells) {
    auto list = TwoByTwo();
    const std::int32_t cell_width = list->GetCell(0, 0)->Width;
    const std::int32_t cell_font = list->GetCell(0, 0)->HanFontWidth;
    list->Scale({1, 1}, {2, 2});
    EXPECT_EQ(list->Width, 220000);
    EXPECT_EQ(list->HanCharacterPitch, 2);
    EXPECT_EQ(list->GetCell(0, 0)->Width, cell_width);
    EXPECT_EQ(list->GetCell(0, 0)->HanFontWidth, cell_font);
}

// Offset moves the list and every cell together. Cell (1, 1) at (50000, 30000) ends at (50010,
// 29980).
TEST(ListLayout, OffsetMovesTheGrid) {
    auto list = TwoByTwo();
    list->Offset({10, -20});
    EXPECT_EQ(list->StartX, 10);
    EXPECT_EQ(list->GetCell(1, 1)->StartX, 50010);
    EXPECT_EQ(list->GetCell(1, 1)->StartY, 29980);
}

// CloneForLayer copies the whole map, including the hidden column, into new cell objects bound to
// the target layer. The copy keeps URL and FieldNumber but has Expire 0 where the source had 5.
TEST(ListCopies, AClonedListHasClonesOfEveryCell) {
    FvLayer layer;
    auto list = MakeList(3, 2, 0, 0, false);
    list->SetColumns(2);
    list->Expire = 5;
    auto copy = list->CloneForLayer(&layer);
    // The clone comes back as a base object, so it is cast to reach Cells.
    const auto& c = static_cast<const FvList&>(*copy);
    EXPECT_EQ(c.Cells.GetCount(), 6u);  // the map, not the grid
    EXPECT_EQ(c.URL, list->URL);
    EXPECT_EQ(c.FieldNumber, 300);
    EXPECT_EQ(c.Expire, 0);
    EXPECT_EQ(c.Layer, &layer);
    // Each cloned cell is looked up by its key in the source: it must be a different object with
    // equal value and field number, and it must point at the new layer.
    c.Cells.ForEach([&](std::uint32_t key, const FvData& cell) {
        const FvData* source = list->Cells.Lookup(key);
        ASSERT_NE(source, nullptr);
        EXPECT_NE(&cell, source);
        EXPECT_EQ(cell.Value, source->Value);
        EXPECT_EQ(cell.FieldNumber, source->FieldNumber);
        EXPECT_EQ(cell.Layer, &layer);
    });
}

// The cell map iterates bucket by bucket, newest first within a bucket. (0, 17) was added after
// (0, 0) in the same bucket, so the order is 17, 0, 100.
TEST(ListCellMap, IteratesBucketByBucketNewestFirst) {
    ListCellMap map;
    // (column 0, row 0) and (0, 17) share bucket 0; (1, 0) lies in bucket 13.
    for (auto [c, r] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 17}}) {
        auto cell = std::make_unique<FvData>();
        // Field numbers of c * 100 + r make the visiting order readable as cell addresses.
        cell->FieldNumber = c * 100 + r;
        map.SetAt(ListCellMap::MakeKey(c, r), std::move(cell));
    }
    std::vector<std::int32_t> order;
    map.ForEach([&](std::uint32_t, const FvData& cell) { order.push_back(cell.FieldNumber); });
    EXPECT_EQ(order, (std::vector<std::int32_t>{17, 0, 100}));
    // Replacing keeps the place.
    auto replacement = std::make_unique<FvData>();
    replacement->FieldNumber = 999;
    // Replacing the cell under an existing key keeps its place in the iteration: 999 appears where
    // 0 was.
    map.SetAt(ListCellMap::MakeKey(0, 0), std::move(replacement));
    order.clear();
    map.ForEach([&](std::uint32_t, const FvData& cell) { order.push_back(cell.FieldNumber); });
    EXPECT_EQ(order, (std::vector<std::int32_t>{17, 999, 100}));
    // The key packs the column into the low 16 bits and the row into the high 16. ColumnOf returns
    // -1 for column -1, so the column reads back signed.
    EXPECT_EQ(ListCellMap::MakeKey(2, 3), 0x00030002u);
    EXPECT_EQ(ListCellMap::ColumnOf(ListCellMap::MakeKey(-1, 5)), -1);
}

// A list alone on a layer of a form in the given save mode.
struct ListForm {
    std::unique_ptr<FvFedObject> form = std::make_unique<FvFedObject>();
    FvList* list;
    // The constructor registers the model classes, gives the form its info and one layer, then
    // appends the list. It keeps a raw pointer to the list; the form owns it.
    explicit ListForm(std::unique_ptr<FvList> l) {
        RegisterModelClasses();
        form->SetFormInfo(std::make_unique<FvFormInfo>());
        FvLayer* layer = form->AppendLayer(std::make_unique<FvLayer>());
        list = static_cast<FvList*>(layer->AppendObject(std::move(l)));
    }
    std::string Save(std::int32_t save_mode) {
        // SaveMode is set before saving because it selects the format written.
        form->SaveMode = save_mode;
        const std::string bytes = testing::SaveForm(*form);
        // This engine writes its schema 20 even for the legacy format; an
        // older editor wrote 10.
        return save_mode == kSaveModeLegacy ? testing::WithClassSchema(bytes, 10) : bytes;
    }
    // The loaded form is kept in a member, so the returned reference lasts only as long as this
    // object and until the next Reload.
    const FvList& Reload(std::int32_t save_mode) {
        loaded = testing::LoadForm(Save(save_mode));
        return static_cast<const FvList&>(*loaded->Layers.at(0)->Objects.at(0));
    }
    std::unique_ptr<FvFedObject> loaded;
};

class ListForms : public ::testing::Test {
protected:
    void SetUp() override { RegisterModelClasses(); }
    testsupport::ScopedRegistry registry_;
};

// A current-mode save stores only the 2 x 2 grid, so the hidden column is gone after reload. A
// legacy save stores the whole map: six cells, with (2, 1) keeping field number 1021 and the
// list's layer.
TEST_F(ListForms, TaggedFormStoresTheGridLegacyFormTheMap) {
    ListForm current(MakeList(3, 2, 0, 0, false));
    current.list->SetColumns(2);
    const FvList& tagged = current.Reload(kSaveModeCurrent);
    EXPECT_EQ(tagged.Cells.GetCount(), 4u);
    EXPECT_EQ(tagged.GetCell(2, 0), nullptr);

    ListForm legacy(MakeList(3, 2, 0, 0, true));
    legacy.list->SetColumns(2);
    const FvList& old = legacy.Reload(kSaveModeLegacy);
    EXPECT_EQ(old.Cells.GetCount(), 6u);
    ASSERT_NE(old.GetCell(2, 1), nullptr);
    EXPECT_EQ(old.GetCell(2, 1)->FieldNumber, 1021);
    EXPECT_EQ(old.GetCell(2, 1)->Layer, old.Layer);
}

TEST_F(ListForms, LegacyCellsAreStoredInMapOrder) {
    // Eighteen rows in one column put rows 0 and 17 in the same bucket, and the later one leads
    // the stored map.
    ListForm legacy(MakeList(1, 18, 0, 0, true));  // rows 0 and 17 share a bucket
    const std::string bytes = legacy.Save(kSaveModeLegacy);
    // The count, then the key of (0, 17), which was added after (0, 0).
    const std::string count_and_first_key = Bytes().U16(18).U32(ListCellMap::MakeKey(0, 17)).str();
    EXPECT_NE(bytes.find(count_and_first_key), std::string::npos);
}

// A legacy form whose only list holds the given entries of a cell map.
std::string LegacyListWithEntries(std::uint16_t count, const std::string& entries) {
    auto list = std::make_unique<FvList>();
    testing::FillText(*list, 3, true);
    // The field number is a marker that lets the saved bytes be located, because it sits just
    // before the empty map's count.
    list->FieldNumber = 0x5A5A5A5A;
    ListForm legacy(std::move(list));
    std::string bytes = legacy.Save(kSaveModeLegacy);
    // The searched bytes end with the marker field number and the two-byte zero count of the cell
    // map.
    const std::string empty_map = Bytes().U32(10).U16(0).U16(0).I32(0x5A5A5A5A).U16(0).str();
    const std::size_t at = bytes.find(empty_map);
    EXPECT_NE(at, std::string::npos);
    // Only the final two bytes, the zero count, are replaced: by the chosen count followed by the
    // raw entries.
    if (at != std::string::npos) bytes.replace(at + empty_map.size() - 2, 2, Bytes().U16(count).str() + entries);
    return bytes;
}

// A map entry: the key and a whole legacy record of a cell (with its own
// class record, so that it reads anywhere in a stream).
std::string CellEntry(int column, int row, std::int32_t field_number, bool as_text = false) {
    // Each entry is written through its own legacy archive into a separate memory file, so it
    // carries its class record. Its schema is rewritten to 10, as in ListForm::Save.
    FvFedObject form;
    form.SaveMode = kSaveModeLegacy;
    FvLayer* layer = form.AppendLayer(std::make_unique<FvLayer>());
    // With as_text the record belongs to another class, and no field number is set.
    std::unique_ptr<FvText> cell = as_text ? std::make_unique<FvText>() : std::make_unique<FvData>();
    if (!as_text) static_cast<FvData&>(*cell).FieldNumber = field_number;
    cell->Layer = layer;
    MemoryFile file;
    CArchive ar(file, CArchive::Mode::store);
    ar.write_object(cell.get());
    // The archive is closed before the file's bytes are read, so everything written reaches the
    // view.
    ar.close();
    return Bytes().U32(ListCellMap::MakeKey(column, row)).str() +
           testing::WithClassSchema(std::string(file.view()), 10);
}

TEST_F(ListForms, LegacyCellMapsLoadEveryEntry) {
    // The list carries no column or row counts, yet both entries load, including (4, 9).
    auto loaded = testing::LoadForm(LegacyListWithEntries(2, CellEntry(0, 0, 41) + CellEntry(4, 9, 42)));
    ASSERT_NE(loaded, nullptr);
    const auto& list = static_cast<const FvList&>(*loaded->Layers[0]->Objects[0]);
    EXPECT_EQ(list.Cells.GetCount(), 2u);  // beyond the counts (0 × 0) too
    EXPECT_EQ(list.GetCell(4, 9)->FieldNumber, 42);
    EXPECT_EQ(list.GetCell(0, 0)->FieldNumber, 41);
}

// Loading refuses a duplicate key, a null record and a record of another class. It also refuses a
// count of 0xFFFE that the remaining bytes cannot supply.
TEST_F(ListForms, DamagedLegacyCellMapsAreRefused) {
    // Two cells under one key.
    EXPECT_THROW(testing::LoadForm(LegacyListWithEntries(2, CellEntry(0, 0, 1) + CellEntry(0, 0, 2))), CAppException);
    // A null record, and a record of another class.
    EXPECT_THROW(testing::LoadForm(LegacyListWithEntries(1, Bytes().U32(0).U16(0).str())), CAppException);
    EXPECT_THROW(testing::LoadForm(LegacyListWithEntries(1, CellEntry(0, 0, 1, true))), CArchiveException);
    // A count the rest of the file cannot hold.
    EXPECT_THROW(testing::LoadForm(LegacyListWithEntries(0xFFFE, CellEntry(0, 0, 1))), CArchiveException);
}

TEST(ListCounts, CountsNoEditorMakesAreRefusedOnLoad) {
    auto list = MakeList(2, 1, 0, 0, false);
    const std::string good = testing::StoreChunk(*list);
    // The counts follow the nested text chunk and the version word.
    const std::size_t text_length = static_cast<unsigned char>(good[12]) | static_cast<unsigned char>(good[13]) << 8 |
                                    static_cast<unsigned char>(good[14]) << 16;
    const std::size_t counts = 16 + text_length + 4;
    // This confirms the offset: it must hold the saved 2 columns and 1 row before any patching.
    ASSERT_EQ(good.substr(counts, 4), Bytes().U16(2).U16(1).str());
    for (auto [columns, rows] :
         {std::pair{251, 1}, std::pair{0xFFFF, 1}, std::pair{2, 300}, std::pair{0x7FFF, 0x7FFF}}) {
        std::string bytes = good;
        bytes.replace(counts, 4,
                      Bytes().U16(static_cast<std::uint16_t>(columns)).U16(static_cast<std::uint16_t>(rows)).str());
        FvList read;
        platform::archive::MemoryFile file(bytes);
        CArchive ar(file, CArchive::Mode::load);
        ASSERT_TRUE(FvObjectBase::ReadAndCheckTag(ar, kTagFvList));
        EXPECT_THROW(read.SerializeTagged(ar), CAppException) << columns << " x " << rows;
    }
    // A 250-column list, the widest allowed, stores and loads all 250 cells.
    auto widest = MakeList(250, 1, 0, 0, false);
    FvList read;
    testing::LoadChunk(read, testing::StoreChunk(*widest));
    EXPECT_EQ(read.Cells.GetCount(), 250u);
}

// A list one of whose cells was skipped when it was read: (1, 0) is empty.
std::unique_ptr<FvList> ListWithAHole() {
    auto list = MakeList(2, 2, 0, 0, false);
    std::string bytes = testing::StoreChunk(*list);
    // The second cell chunk (1, 0) gets another class's tag.
    const std::string data_tag = Bytes().U32(kTagFvData).str();
    const std::size_t cell0 = bytes.find(data_tag);
    const std::size_t length0 =
        static_cast<unsigned char>(bytes[cell0 + 4]) | static_cast<unsigned char>(bytes[cell0 + 5]) << 8;
    bytes.replace(cell0 + 8 + length0, 4, Bytes().U32(kTagFvBox).str());
    auto read = std::make_unique<FvList>();
    testing::LoadChunk(*read, bytes);
    return read;
}

// With (1, 0) missing the map holds three cells. Offset, layout and ForEachListCell pass over the
// hole; ForEachListCell visits exactly three cells. A store and reload keeps the gap.
TEST(ListMissingCells, ASkippedCellLeavesItsPositionEmpty) {
    auto list = ListWithAHole();
    EXPECT_EQ(list->Cells.GetCount(), 3u);
    EXPECT_EQ(list->GetCell(1, 0), nullptr);
    ASSERT_NE(list->GetCell(1, 1), nullptr);

    // Walking the grid passes the hole over; storing keeps it a hole.
    list->Offset({1, 1});
    // Doubling the width still scales (1, 1) to 120000, although its left neighbour in row 0 is
    // missing.
    list->SetRect({0, 0, 220000, 60000});
    EXPECT_EQ(CellWidth(*list, 1, 1), 120000);
    int visited = 0;
    list->ForEachListCell([&](FvObject&) { ++visited; });
    EXPECT_EQ(visited, 3);
    FvList again;
    testing::LoadChunk(again, testing::StoreChunk(*list));
    EXPECT_EQ(again.Cells.GetCount(), 3u);
    EXPECT_EQ(again.GetCell(1, 0), nullptr);
    EXPECT_EQ(again.GetCell(1, 1)->FieldNumber, 1011);

    // A new column copies from the cell at (0, 0) where there is no
    // neighbour.
    ASSERT_TRUE(list->SetColumns(3));
    EXPECT_EQ(list->GetCell(2, 0)->FieldNumber, list->GetCell(0, 0)->FieldNumber);
    EXPECT_EQ(list->GetCell(2, 1)->FieldNumber, 1011);
}

TEST(ListMissingCells, WithoutTheFirstCellNothingIsReadFromIt) {
    auto list = MakeList(2, 1, 0, 0, false);
    FvList without_first;
    without_first.CopyFrom(*list);
    // Rebuild the list without (0, 0).
    FvList holed;
    // The cell pointer is handed to SetCell from the source list, which must stay alive for these
    // checks.
    holed.SetCell(1, 0, list->GetCell(1, 0));
    holed.ListColumns = 2;
    holed.ListRows = 1;
    holed.Width = 110000;
    holed.Height = 30000;
    holed.SetTextFlag(FvText::kTextFrame, true);
    // With the frame flag on but no cell at (0, 0), GetRect(true) gives the list's plain extent.
    EXPECT_EQ(holed.GetRect(true), (Rect{0, 0, 110000, 30000}));  // no frame cell to ask
    EXPECT_EQ(holed.PrepareForLegacyFormat(kSaveModeLegacy), kLegacyConverted);
    // Preparing the legacy format splits the 110000 width evenly over two columns, putting (1, 0)
    // at 55000 with width 55000.
    EXPECT_EQ(holed.GetCell(1, 0)->StartX, 55000);
    EXPECT_EQ(holed.GetCell(1, 0)->Width, 55000);
    EXPECT_EQ(holed.GetCell(1, 0)->Format, "XXXXXX") << "a list without its first cell keeps the cells' masks";
}

TEST(ListMissingCells, ANewListGetsCellsWithItsOwnAttributes) {
    FvList list;
    list.StartX = 1000;
    list.StartY = 2000;
    list.Format = "XXXXXXXX";
    list.HanFontHeight = 1050;
    list.SetTextFlag(FvText::kTextFrame, true);
    // A new list with the frame flag and no size reports an empty rectangle at its start point.
    EXPECT_EQ(list.GetRect(true), (Rect{1000, 2000, 1000, 2000}));
    // Three columns with zero rows create no cells. Adding two rows then creates 3 x 2 = 6 cells
    // from the list's own attributes, each with width 0.
    ASSERT_TRUE(list.SetColumns(3));  // no rows yet: no cells
    EXPECT_TRUE(list.Cells.IsEmpty());
    ASSERT_TRUE(list.SetRows(2));
    ASSERT_EQ(list.Cells.GetCount(), 6u);
    const FvData& cell = *list.GetCell(2, 1);
    EXPECT_EQ(cell.Format, "XXXXXXXX");
    EXPECT_EQ(cell.HanFontHeight, 1050);
    EXPECT_EQ(cell.SeqNo, 18);
    EXPECT_EQ(cell.Width, 0);
    EXPECT_EQ(list.Width, 0);

    // The list has no size yet: the layout shares the target evenly.
    list.SetRect({1000, 2000, 1000 + 300001, 2000 + 90000});
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 2; ++r) {
            const Rect rect = list.GetCell(c, r)->GetRect(false);
            EXPECT_EQ(rect.left, 1000 + 100000 * c);
            EXPECT_EQ(rect.top, 2000 + 45000 * r);
            EXPECT_EQ(rect.Width(), 100000);
            EXPECT_EQ(rect.Height(), 45000);
        }
    }
    EXPECT_EQ(list.Width, 300000);
    EXPECT_EQ(list.Height, 90000);

    // On a grid without spacing the extents stay as computed.
    FvLayer layer;
    layer.LayerMode = 2;
    layer.GridSpacingX = 0;
    layer.GridSpacingY = 0;
    list.Layer = &layer;
    list.SetRect({0, 0, 600000, 180000});
    EXPECT_EQ(CellWidth(list, 2, 1), 200000);
}

// A list with no cells takes layout, offset, legacy preparation, a cell text spec and a height
// change without failing. The height applies, and the list stores and reloads with an empty map.
TEST(ListMissingCells, AnEmptyListSurvivesEveryOperation) {
    FvList list;
    EXPECT_EQ(list.GetRect(true), Rect{});
    list.SetRect({0, 0, 100, 100});
    list.Offset({5, 5});
    EXPECT_EQ(list.PrepareForLegacyFormat(kSaveModeLegacy), kLegacyConverted);
    list.ApplyChanges(CPropertyMap(FvText::kPropCodeCellText, std::string("0:0:x")), nullptr);
    list.ApplyChanges(CPropertyMap(FvText::kPropCodeHeight, std::int32_t{500}), nullptr);
    EXPECT_EQ(list.Height, 500);
    FvList again;
    testing::LoadChunk(again, testing::StoreChunk(list));
    EXPECT_TRUE(again.Cells.IsEmpty());
}

}  // namespace
}  // namespace fv
