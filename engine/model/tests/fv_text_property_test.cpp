// Property codes of texts and fields: which codes each class offers and
// answers, the composite codes (both fonts, font size, character ratio,
// turning with the anchor) and what they record, flags, values, clones,
// the rotated update rectangle, scaling and the comma form of masks.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/objects/fv_text_field.h"

namespace fv {
namespace {

using Codes = std::vector<std::uint16_t>;

// Lists the codes of the change records in the order the list holds them, so tests compare both
// which codes changed and their order.
Codes Recorded(const CChangeDataList& list) {
    Codes codes;
    for (const auto& record : list.Records()) codes.push_back(record->code);
    return codes;
}

// Probes every code from 0 to 3999 with HasProperty and keeps those offered, in ascending order,
// ready to compare with Ranges.
Codes Offered(const FvObject& object) {
    Codes codes;
    for (int code = 0; code < 4000; ++code)
        if (object.HasProperty(static_cast<std::uint16_t>(code))) codes.push_back(static_cast<std::uint16_t>(code));
    return codes;
}

// Expands inclusive pairs: {7, 14} gives the eight codes 7 to 14, and {31, 31} gives only 31.
Codes Ranges(std::initializer_list<std::pair<int, int>> ranges) {
    Codes codes;
    for (const auto& [first, last] : ranges)
        for (int c = first; c <= last; ++c) codes.push_back(static_cast<std::uint16_t>(c));
    return codes;
}

// True when GetPropertyPtr answers the code at all; the value and type it fills in are ignored.
bool Answers(const FvObject& object, std::uint16_t code) {
    const void* value = nullptr;
    int type = 0;
    return object.GetPropertyPtr(code, value, type);
}

template <class T>
T Answered(const FvObject& object, std::uint16_t code, int expected_type) {
    // The type starts at -1 so a call that fills in nothing fails the type check, and a null value
    // yields T{} so the test goes on instead of dereferencing null.
    const void* value = nullptr;
    int type = -1;
    EXPECT_TRUE(object.GetPropertyPtr(code, value, type)) << code;
    EXPECT_EQ(type, expected_type) << code;
    return value != nullptr ? *static_cast<const T*>(value) : T{};
}

// Each list is the exact set of offered codes, so adding or dropping a code in any of the four
// classes fails here.
TEST(TextProperties, EachClassOffersItsCodes) {
    EXPECT_EQ(Offered(FvText()), Ranges({{1, 5},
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
                                         {1000, 1000}}));
    EXPECT_EQ(Offered(FvData()), Ranges({{1, 5},
                                         {7, 14},
                                         {20, 26},
                                         {31, 31},
                                         {35, 38},
                                         {41, 41},
                                         {44, 46},
                                         {48, 52},
                                         {54, 59},
                                         {87, 91},
                                         {93, 93},
                                         {96, 100},
                                         {104, 104},
                                         {122, 122},
                                         {128, 130},
                                         {200, 200},
                                         {214, 214},
                                         {1000, 1001}}));
    // Unlike the data field, the text field offers 37 without 36 or 38, and 87 to 90 without 91.
    EXPECT_EQ(Offered(FvTextField()), Ranges({{1, 5},
                                              {7, 14},
                                              {20, 26},
                                              {31, 31},
                                              {35, 35},
                                              {37, 37},
                                              {41, 59},
                                              {87, 90},
                                              {93, 93},
                                              {98, 100},
                                              {122, 122},
                                              {128, 130},
                                              {200, 200},
                                              {214, 214},
                                              {1000, 1001}}));
    // The list alone offers 123 to 125, and it offers 36 but not 35.
    EXPECT_EQ(Offered(FvList()), Ranges({{1, 5},
                                         {7, 14},
                                         {20, 26},
                                         {31, 31},
                                         {36, 36},
                                         {41, 41},
                                         {44, 46},
                                         {48, 52},
                                         {54, 59},
                                         {87, 91},
                                         {93, 93},
                                         {96, 100},
                                         {123, 125},
                                         {128, 130},
                                         {200, 200},
                                         {214, 214},
                                         {1000, 1000}}));
}

TEST(TextProperties, AnswersAndRefusals) {
    FvData data;
    data.Format = "ZZ9";
    data.LinePitch = 7;
    data.Value = "12";
    data.ShrinkToFit = 5;
    data.SetTextFlag(FvText::kTextComma, true);
    // The mask (38) and the value (1001) are answered as strings.
    EXPECT_EQ(Answered<std::string>(data, 38, kPropString), "ZZ9");
    EXPECT_EQ(Answered<std::string>(data, 1001, kPropString), "12");
    EXPECT_EQ(Answered<std::int32_t>(data, 104, kPropLong), 1);
    EXPECT_EQ(Answered<std::int32_t>(data, 214, kPropLong), 1);  // a BOOL answers TRUE, not its bits
    EXPECT_EQ(Answered<std::int32_t>(data, 48, kPropLong), 1);   // DefaultPitch is set on a new text
    EXPECT_EQ(Answered<std::string>(data, 6, kPropString), "");  // asked of FvObject
    // These four codes are the gaps in FvData's offered ranges, and they are refused when asked as
    // well.
    for (std::uint16_t code : {42, 43, 47, 53}) EXPECT_FALSE(Answers(data, code)) << code;

    FvTextField field;
    // None of these five codes is among the text field's offered codes; 53 and 1001 are.
    for (std::uint16_t code : {36, 38, 96, 97, 104}) EXPECT_FALSE(Answers(field, code)) << code;
    EXPECT_TRUE(Answers(field, 53));
    EXPECT_TRUE(Answers(field, 1001));

    FvText text;
    for (std::uint16_t code : {36, 38, 96, 97, 104, 122, 200, 1001}) EXPECT_FALSE(Answers(text, code)) << code;
    // Code 8 is answered with type kPropLong.
    EXPECT_EQ(Answered<std::int32_t>(text, 8, kPropLong), 0);  // a 32-bit member, answered as a long

    FvList list;
    list.ListColumns = 3;
    // ListColumns is answered with type kPropShort, not as a long.
    EXPECT_EQ(Answered<std::int16_t>(list, 123, kPropShort), 3);
    EXPECT_EQ(Answered<std::int32_t>(list, 91, kPropLong), 0);
    // Offering and answering are checked apart: the list offers 31 yet refuses to answer it.
    for (std::uint16_t code : {31, 35, 42, 43, 47, 53, 1001}) EXPECT_FALSE(Answers(list, code)) << code;
}

TEST(TextProperties, FontSizeSetsPitchesOnlyWithDefaultPitch) {
    struct Case {
        bool field;  // data field rather than text field
        bool default_pitch;
        std::int32_t zen_pitch, han_pitch, line_pitch;
        Codes recorded;
    };
    // With DefaultPitch, a size of 1050 gives a zen pitch of 210000, half that for han, a line
    // pitch equal to the zen pitch, and records 51 to 53 after the four font codes. Without
    // DefaultPitch, a data field still sets and records the line pitch (53), while a text field
    // keeps all three pitches.
    for (const Case& c : {Case{true, true, 210000, 105000, 210000, {56, 57, 58, 59, 51, 52, 53}},
                          Case{true, false, 1, 2, 210000, {56, 57, 58, 59, 53}},
                          Case{false, true, 210000, 105000, 210000, {56, 57, 58, 59, 51, 52, 53}},
                          Case{false, false, 1, 2, 3, {56, 57, 58, 59}}}) {
        // Both kinds are held as FvText, so the call below goes through the base class.
        std::unique_ptr<FvText> object =
            c.field ? std::unique_ptr<FvText>(new FvData) : std::unique_ptr<FvText>(new FvTextField);
        object->SetTextFlag(FvText::kTextDefaultPitch, c.default_pitch);
        // Pitches of 1, 2 and 3 mark the values that a case should leave alone.
        object->ZenCharacterPitch = 1, object->HanCharacterPitch = 2, object->LinePitch = 3;
        // Nonzero widths show that a font-size change resets both widths to 0.
        object->HanFontWidth = object->ZenFontWidth = 99;
        CChangeDataList records;
        object->ApplyChanges(CPropertyMap(FvText::kPropCodeFontSize, std::int32_t{1050}), &records);
        EXPECT_EQ(object->HanFontHeight, 1050);
        EXPECT_EQ(object->ZenFontHeight, 1050);
        EXPECT_EQ(object->HanFontWidth, 0);
        EXPECT_EQ(object->ZenFontWidth, 0);
        EXPECT_EQ(object->ZenCharacterPitch, c.zen_pitch);
        EXPECT_EQ(object->HanCharacterPitch, c.han_pitch);
        EXPECT_EQ(object->LinePitch, c.line_pitch) << c.field << c.default_pitch;
        EXPECT_EQ(Recorded(records), c.recorded) << c.field << c.default_pitch;
    }
    // A fixed text behaves as the text field.
    FvText text;
    text.LinePitch = 3;
    text.SetTextFlag(FvText::kTextDefaultPitch, false);
    // ApplyChanges accepts a null record list.
    text.ApplyChanges(CPropertyMap(FvText::kPropCodeFontSize, std::int32_t{1050}), nullptr);
    EXPECT_EQ(text.LinePitch, 3);
}

TEST(TextProperties, BothFontsAtOnceAreRecordedOneByOne) {
    FvText text;
    CChangeDataList records;
    // One font-number code sets both fonts but records two separate codes, 55 and then 54.
    text.ApplyChanges(CPropertyMap(FvText::kPropCodeFontNo, std::int32_t{4}), &records);
    EXPECT_EQ(text.HanFontNo, 4);
    EXPECT_EQ(text.ZenFontNo, 4);
    EXPECT_EQ(Recorded(records), (Codes{55, 54}));
}

TEST(TextProperties, CharacterRatioFollowsTheLayersGrid) {
    FvLayer layer;
    // The layer's grid drives the sizes. A 210000 grid step gives a han width of 945 and a han
    // pitch of 210000; a 360000 step gives a font height of 1620 and a line pitch of 360000.
    layer.GridSpacingX = 210000;
    layer.GridSpacingY = 360000;
    struct Case {
        std::int32_t ratio;
        std::int32_t zen_width, zen_height, zen_pitch;
    };
    // Ratio 0 makes the zen font twice the han width: 1890, with a pitch of 420000. Ratio 1 makes
    // it one and a half times: 945 × 1.5 = 1417.5 gives 1417, and the pitch is 315000. Ratio -1
    // leaves the zen values at 9.
    for (const Case& c : {Case{0, 1890, 1620, 420000}, Case{1, 1417, 1620, 315000}, Case{-1, 9, 9, 9}}) {
        for (bool data_field : {false, true}) {
            // The same steps must hold for a plain text and for a data field.
            std::unique_ptr<FvText> text =
                data_field ? std::unique_ptr<FvText>(new FvData) : std::make_unique<FvText>();
            text->Layer = &layer;
            // Zen values of 9 let the -1 case show that they stay untouched.
            text->ZenFontWidth = text->ZenFontHeight = text->ZenCharacterPitch = 9;
            // A starting ratio of 5 means every case changes the ratio.
            text->CharacterRatio = 5;
            CChangeDataList records;
            text->ApplyChanges(CPropertyMap(FvText::kPropCodeCharacterRatio, c.ratio), &records);
            EXPECT_EQ(text->CharacterRatio, c.ratio);
            EXPECT_EQ(text->HanFontWidth, 945) << c.ratio;
            EXPECT_EQ(text->HanFontHeight, 1620) << c.ratio;
            EXPECT_EQ(text->HanCharacterPitch, 210000);
            EXPECT_EQ(text->LinePitch, 360000);
            EXPECT_EQ(text->ZenFontWidth, c.zen_width) << c.ratio;
            EXPECT_EQ(text->ZenFontHeight, c.zen_height) << c.ratio;
            EXPECT_EQ(text->ZenCharacterPitch, c.zen_pitch) << c.ratio;
            // Ratio -1 records only the ratio, the han font and the pitches; the other ratios add
            // the zen codes 58, 59 and 51.
            EXPECT_EQ(Recorded(records),
                      c.ratio == -1 ? (Codes{91, 56, 57, 52, 53}) : (Codes{91, 56, 57, 52, 53, 58, 59, 51}));
        }
    }
    // A text field takes the ratio alone; a text outside any layer too.
    FvTextField field;
    field.Layer = &layer;
    // The field stores ratio 1 but keeps a han width of 0, even though it has a layer.
    field.ApplyChanges(CPropertyMap(FvText::kPropCodeCharacterRatio, std::int32_t{1}), nullptr);
    EXPECT_EQ(field.CharacterRatio, 1);
    EXPECT_EQ(field.HanFontWidth, 0);
    FvText loose;
    // Without a layer there is no grid, so the pitch stays 0.
    loose.ApplyChanges(CPropertyMap(FvText::kPropCodeCharacterRatio, std::int32_t{1}), nullptr);
    EXPECT_EQ(loose.CharacterRatio, 1);
    EXPECT_EQ(loose.HanCharacterPitch, 0);
}

TEST(TextProperties, TurningKeepsTheTopLeftCorner) {
    FvText text;
    text.Width = 100000;
    text.Height = 20000;
    CChangeDataList records;
    // Turning the 100000 × 20000 text to direction 2 makes it 20000 wide and 100000 high as drawn.
    // StartX moves to 20000, the new drawn width, so the rectangle still starts at (0, 0).
    text.ApplyChanges(CPropertyMap(FvText::kPropCodeTurnKeepingAnchor, std::int32_t{2}), &records);
    EXPECT_EQ(text.Direction, 2);
    EXPECT_EQ(text.StartX, 20000);
    EXPECT_EQ(text.StartY, 0);
    EXPECT_EQ(text.GetRect(false), (Rect{0, 0, 20000, 100000}));
    EXPECT_EQ(Recorded(records), (Codes{93, 4}));  // StartY stays: the top does not move
}

TEST(TextProperties, FlagsTakeBitZeroAndEqualValuesRecordNothing) {
    FvTextField field;
    CChangeDataList records;
    CPropertyMap changes;
    changes.SetValue(FvText::kPropCodeWordwrap, std::int32_t{3});      // bit 0 set
    changes.SetValue(FvText::kPropCodeKinsoku, std::int32_t{2});       // bit 0 clear: the value differs, the flag stays
    changes.SetValue(FvText::kPropCodeAutoLineFeed, std::int32_t{1});  // already set
    changes.SetValue(FvText::kPropCodeValue, std::string("本文"));
    // AutoLineFeed was already set, so it records nothing.
    field.ApplyChanges(changes, &records);
    EXPECT_TRUE(field.HasTextFlag(FvText::kTextWordwrap));
    EXPECT_FALSE(field.HasTextFlag(FvText::kTextKinsoku));
    EXPECT_TRUE(field.HasTextFlag(FvText::kTextAutoLineFeed));
    EXPECT_EQ(field.Value, "本文");
    // The map's order: 47, 43, 42 share a bucket, newest first.
    EXPECT_EQ(Recorded(records), (Codes{43, 42, 1001}));

    // A data field ignores the line-breaking codes; a fixed text ignores
    // the value and the mask.
    FvData data;
    FvText text;
    // The data field applies the value but not the wordwrap flag from the same map.
    data.ApplyChanges(changes, nullptr);
    // The plain text ignores the mask, so its Format stays empty.
    text.ApplyChanges(CPropertyMap(FvText::kPropCodeFormat, std::string("ZZ9")), nullptr);
    EXPECT_FALSE(data.HasTextFlag(FvText::kTextWordwrap));
    EXPECT_EQ(data.Value, "本文");
    EXPECT_EQ(text.Format, "");
}

TEST(TextProperties, TextFieldAppliesTheMaskCodesItDoesNotOffer) {
    FvTextField field;
    CPropertyMap changes;
    changes.SetValue(FvText::kPropCodeFormat, std::string("XXX"));
    changes.SetValue(FvText::kPropCodeReplaceCharacter, std::string("#"));
    changes.SetValue(FvText::kPropCodeBeforeString, std::string("前"));
    changes.SetValue(FvText::kPropCodeAfterString, std::string("後"));
    changes.SetValue(FvText::kPropCodeComma, std::int32_t{1});
    // The text field does not offer 38, yet it applies the mask, replacement, prefix, suffix and
    // comma codes.
    field.ApplyChanges(changes, nullptr);
    EXPECT_EQ(field.Format, "XXX");
    EXPECT_EQ(field.ReplaceCharacter, "#");
    EXPECT_EQ(field.BeforeString, "前");
    EXPECT_EQ(field.AfterString, "後");
    EXPECT_TRUE(field.HasTextFlag(FvText::kTextComma));
}

TEST(TextProperties, SetValueTellsWhetherTheValueChanged) {
    FvData data;
    // SetValue returns true only when the value changes; setting "" after "abc" counts as a
    // change.
    EXPECT_TRUE(data.SetValue("abc"));
    EXPECT_FALSE(data.SetValue("abc"));
    EXPECT_TRUE(data.SetValue(""));
    FvText text;
    // A plain text and a list take no value and report false.
    EXPECT_FALSE(text.SetValue("abc"));
    FvList list;
    EXPECT_FALSE(list.SetValue("abc"));
    // A new data field has field number 0; a plain text, which is no field, reports -1.
    EXPECT_EQ(data.GetFieldNumber(), 0);
    EXPECT_EQ(text.GetFieldNumber(), -1);
    EXPECT_TRUE(data.IsField());
    EXPECT_FALSE(text.IsField());
}

TEST(TextProperties, ClonesCopyEverythingButExpiryAndWorkingValues) {
    FvData data;
    data.FieldNumber = 8;
    data.Value = "値";
    data.URL = "u";
    data.Expire = 123;
    data.SavedFormat = "ZZ9";
    data.WorkingValue1 = 5;
    data.SetTextFlag(FvText::kTextKinsoku, true);
    // Clone returns a base pointer; its dynamic type is FvData.
    auto copy = data.Clone();
    const auto& c = dynamic_cast<const FvData&>(*copy);
    EXPECT_EQ(c.FieldNumber, 8);
    EXPECT_EQ(c.Value, "値");
    EXPECT_EQ(c.URL, "u");
    // The expiry is reset to 0 in the copy.
    EXPECT_EQ(c.Expire, 0);
    EXPECT_EQ(c.SavedFormat, "ZZ9");
    // WorkingValue1 returns to -1, the default of a new object, rather than being copied.
    EXPECT_EQ(c.WorkingValue1, -1);
    EXPECT_EQ(c.TextFlags, data.TextFlags);
    EXPECT_EQ(FvTextField().Clone()->GetObjectType(), kObjectTypeTextField);
    EXPECT_EQ(FvText().Clone()->GetObjectType(), kObjectTypeText);
}

TEST(TextProperties, NewObjectsHaveTheirDefaults) {
    FvText text;
    EXPECT_EQ(text.SeqNo, 2);
    EXPECT_EQ(text.EndCap, 512);
    EXPECT_EQ(text.Join, 8192);
    EXPECT_EQ(text.Direction, 1);
    EXPECT_EQ(text.LineStyle, 1);
    EXPECT_EQ(text.LineWidth, 15000);
    EXPECT_EQ(text.TextFlags, FvText::kTextDefaultPitch | FvText::kTextAutoLineFeed);
    EXPECT_EQ(text.WorkingValue1, -1);
    EXPECT_EQ(FvData().SeqNo, 18);
    EXPECT_EQ(FvTextField().SeqNo, 22);
    EXPECT_EQ(FvList().SeqNo, 3);
    EXPECT_EQ(FvText().GetEditFlags(), 60);
    EXPECT_EQ(FvList().GetEditFlags(), 28);
    // The rectangle constructor sets the size from the corners: 110 − 10 = 100 wide, 70 − 20 = 50
    // high.
    FvText immediate(Rect{10, 20, 110, 70}, "即");
    EXPECT_EQ(immediate.Width, 100);
    EXPECT_EQ(immediate.Height, 50);
    EXPECT_EQ(immediate.Text, "即");
}

TEST(TextGeometry, UpdateRectOfTurnedTexts) {
    FvText text;
    text.StartX = 200000;
    text.StartY = 100000;
    text.Width = 100000;
    text.Height = 20000;
    text.Direction = 2;
    // For direction 2, StartX is the right edge: the left edge is 200000 − 20000 (the height) =
    // 180000, and the bottom is 100000 + 100000 (the width) = 200000.
    const Rect directed{180000, 100000, 200000, 200000};
    EXPECT_EQ(text.GetRect(false), directed);
    // With the flag set, the update rectangle is the directed one. Without it, the 100000 × 20000
    // box is centred on the directed centre (190000, 150000), giving 140000 to 240000 across and
    // 140000 to 160000 down.
    EXPECT_EQ(text.GetUpdateRect(true), directed);
    // Without the flag the unturned box is centred on the directed one.
    EXPECT_EQ(text.GetUpdateRect(false), (Rect{140000, 140000, 240000, 160000}));

    text.Direction = -4500;  // 45 degrees, freely
    const Rect r = text.GetUpdateRect(true);
    // The bounding box of the box turned by 45 degrees about the centre of
    // its unturned rectangle (200000 + 50000, 100000 + 10000).
    const double half = (100000 + 20000) * std::numbers::sqrt2 / 4;
    // half = 120000 × 1.41421 / 4 ≈ 42426, so the left edge is about 207574. The tolerance of 2
    // allows for rounding to whole units.
    EXPECT_NEAR(r.left, 250000 - half, 2);
    EXPECT_NEAR(r.right, 250000 + half, 2);
    EXPECT_NEAR(r.top, 110000 - half, 2);
    EXPECT_NEAR(r.bottom, 110000 + half, 2);

    // A frame widens the update rectangle by half the line width plus one: 10000 / 2 + 1 = 5001 on
    // each side.
    text.SetTextFlag(FvText::kTextFrame, true);
    text.LineWidth = 10000;
    const Rect framed = text.GetUpdateRect(true);
    EXPECT_EQ(framed.left, r.left - 5001);
    EXPECT_EQ(framed.bottom, r.bottom + 5001);
    // A point 10 units inside the top-left corner of the bounding box hits the turned text.
    EXPECT_TRUE(text.HitTest({r.left + 10, r.top + 10, r.left + 10, r.top + 10}));
}

TEST(TextGeometry, ScaleFollowsTheNewCell) {
    FvText text;
    text.StartX = 1000;
    text.Width = 30000;
    text.Height = 10000;
    text.CharacterRatio = 0;
    // An old cell of 144000 × 240000 and a new one of 288000 × 480000 double both axes, so StartX
    // goes from 1000 to 2000 and the size from 30000 × 10000 to 60000 × 20000.
    text.Scale({144000, 240000}, {288000, 480000});
    EXPECT_EQ(text.StartX, 2000);
    EXPECT_EQ(text.Width, 60000);
    EXPECT_EQ(text.Height, 20000);
    // Scaling clears DefaultPitch.
    EXPECT_FALSE(text.HasTextFlag(FvText::kTextDefaultPitch));
    // The han font becomes 1440 × 2400 and the pitches match the new cell. With ratio 0, the zen
    // width and pitch are twice the han ones: 2880 and 576000.
    EXPECT_EQ(text.HanFontWidth, 1440);
    EXPECT_EQ(text.HanFontHeight, 2400);
    EXPECT_EQ(text.HanCharacterPitch, 288000);
    EXPECT_EQ(text.LinePitch, 480000);
    EXPECT_EQ(text.ZenFontWidth, 2880);
    EXPECT_EQ(text.ZenFontHeight, 2400);
    EXPECT_EQ(text.ZenCharacterPitch, 576000);

    text.CharacterRatio = 1;
    // The sizes come from the new cell alone: even with an old cell of 1 × 1, ratio 1 gives 1.5 ×
    // 1440 = 2160 and 1.5 × 288001 = 432001.5, which becomes 432001.
    text.Scale({1, 1}, {288001, 480000});
    EXPECT_EQ(text.ZenFontWidth, 2160);
    EXPECT_EQ(text.ZenCharacterPitch, 432001);
}

TEST(TextGeometry, InsertMaskCommas) {
    FvData field;
    field.SetTextFlag(FvText::kTextComma, true);
    // Commas go every three digit positions to the left of the point: "ZZZ9" has four positions,
    // so one comma follows the first.
    EXPECT_EQ(field.InsertMaskCommas("ZZZ9"), "Z,ZZ9");
    EXPECT_EQ(field.InsertMaskCommas("9999999.99"), "9,999,999.99");
    EXPECT_EQ(field.InsertMaskCommas("999999"), "999,999");
    // Masks of '*' or 'A' get no commas; 'Z', '9' and 'B' do.
    EXPECT_EQ(field.InsertMaskCommas("***.**"), "***.**");
    EXPECT_EQ(field.InsertMaskCommas("BBBB.BB"), "B,BBB.BB");
    EXPECT_EQ(field.InsertMaskCommas("AAAAA"), "AAAAA");
    EXPECT_EQ(field.InsertMaskCommas(""), "");
    field.SetTextFlag(FvText::kTextComma, false);
    // With the flag cleared, the mask comes back unchanged.
    EXPECT_EQ(field.InsertMaskCommas("ZZZ9"), "ZZZ9");
}

}  // namespace
}  // namespace fv
