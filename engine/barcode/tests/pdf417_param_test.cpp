// The parameter record: its documented offsets in both layouts, the
// conversion between them, the per-thread layout, the defaults, the record
// check and the property check.

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "engine/barcode/pdf417/pdf417_entry_points.h"
#include "engine/barcode/pdf417/pdf417_param.h"
#include "pdf417_test_image.h"

namespace fv {
namespace {
using namespace pdf417_test;

// Offsets are in bytes within the documented record, one entry per field in record order.
struct Documented {
    const char* name;
    int offset;
    int legacy;  // -1: not in the older layout
};

// The record as its documentation lays it out.
constexpr Documented kDocumented[] = {
    {"Size", 0, 0},
    {"Dc", 4, 4},
    {"DpiX", 8, 8},
    {"DpiY", 12, 12},
    {"Color", 16, 16},
    {"Scale", 20, 20},
    {"Left", 24, 24},
    {"Top", 28, 28},
    {"Width", 32, 32},
    {"Height", 36, 36},
    {"SymbolWidth", 40, 40},
    {"SymbolHeight", 44, 44},
    {"Data", 48, 48},
    {"DataLength", 52, 52},
    {"DummyPattern", 56, 56},
    {"DummyKind", 60, 60},
    {"DummyLength", 64, 64},
    {"DummyBuffer", 68, 68},
    {"DummyText", 72, -1},
    {"DummyCalcSize", 76, -1},
    {"FixedModule", 80, 72},
    {"ModuleRows", 84, 76},
    {"ModuleColumns", 88, 80},
    {"ModuleAspect", 92, 84},
    {"AdjustType", 96, 88},
    {"ElementMode", 100, 92},
    {"ElementWidth", 104, 96},
    {"ElementHeight", 108, 100},
    {"AspectWidth", 112, 104},
    {"AspectHeight", 116, 108},
    {"CorrectWidth", 120, 112},
    {"CorrectHeight", 124, 116},
    {"EccSelect", 128, 120},
    {"EccLevel", 132, 124},
    {"EccPercent", 136, 128},
    {"Flip", 140, 132},
    {"Rotation", 144, 136},
    {"Invert", 148, 140},
    {"Truncate", 152, 144},
    {"Macro", 156, 148},
    {"AutoRows", 160, 152},
    {"AutoColumns", 164, 156},
    {"BlockCount", 168, -1},
    {"TimestampValue", 172, -1},
    {"Timestamp", 176, -1},
    {"SenderID", 180, -1},
    {"AddressID", 184, -1},
    {"FileSize", 188, -1},
    {"Checksum", 192, -1},
    {"FileID", 196, -1},
    {"FileName", 200, -1},
    {"ChildCount", 204, -1},
    {"Children", 208, -1},
    {"MacroPattern", 212, -1},
    {"MacroModules", 216, -1},
    {"MacroRows", 220, -1},
    {"MacroRowChars", 224, -1},
    {"DivideAuto", 228, -1},
    {"InfoRows", 232, 192},
    {"InfoColumns", 234, 194},
    {"InfoPixelWidth", 236, 196},
    {"InfoPixelHeight", 238, 198},
    {"InfoKind", 240, 200},
    {"InfoEccLevel", 244, 204},
    {"InfoPadCodewords", 246, 206},
    {"InfoMacroCodewords", 248, 208},
    {"InfoDataCodewords", 250, 210},
    {"InfoEccCodewords", 252, 212},
    {"Reserved254", 254, 214},
    {"InfoPatternSize", 256, 216},
    {"RatioWidth", 260, 220},
    {"RatioHeight", 264, 224},
};

TEST(Pdf417Param, FieldTableKeepsTheDocumentedOffsetsOfBothLayouts) {
    // The table is expected to have as many entries as kDocumented, in the same order.
    const auto fields = PdfParamFields();
    ASSERT_EQ(fields.size(), std::size(kDocumented));
    int next = 0;
    int next_legacy = 0;
    std::size_t native = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const PdfParamField& f = fields[i];
        SCOPED_TRACE(f.name);
        EXPECT_STREQ(f.name, kDocumented[i].name);
        EXPECT_EQ(f.offset, kDocumented[i].offset);
        EXPECT_EQ(f.legacyOffset, kDocumented[i].legacy);
        EXPECT_EQ(f.offset, next) << "no gap, no overlap";
        // The next field must begin where this one ends. For example, InfoKind at 240 is four
        // bytes wide, so InfoEccLevel follows at 244.
        next = f.offset + DocumentedFieldSize(f.kind);
        if (f.legacyOffset >= 0) {
            // The 32 bytes 160-191 of the older record are neither read nor written.
            EXPECT_EQ(f.legacyOffset, next_legacy == 160 ? 192 : next_legacy);
            // After AutoColumns ends at 160, the next legacy field, InfoRows, must be at 192.
            next_legacy = f.legacyOffset + DocumentedFieldSize(f.kind);
        }
        EXPECT_GE(f.native, native) << "the native record keeps the order";
        native = f.native;
    }
    // The current layout ends after RatioHeight at 264 + 4 = 268, and the older one at 224 + 4 =
    // 228.
    EXPECT_EQ(next, kPdfParamDocumentedSize);
    EXPECT_EQ(next_legacy, kPdfParamLegacyDocumentedSize);
}

TEST(Pdf417Param, LegacyRecordConvertsFieldByFieldAndBack) {
    FvPdfParamLegacy legacy;
    // The filler shows which bytes the conversion writes: any byte still 0x5A afterwards was never
    // touched.
    std::memset(&legacy, 0x5A, sizeof legacy);
    legacy.ModuleRows = 33;
    legacy.AutoColumns = 7;
    legacy.InfoRows = 12;
    legacy.RatioHeight = 4;
    FvPdfParam current;
    LegacyToCurrent(legacy, current);
    EXPECT_EQ(current.ModuleRows, 33);
    EXPECT_EQ(current.AutoColumns, 7);
    EXPECT_EQ(current.InfoRows, 12);
    EXPECT_EQ(current.RatioHeight, 4);
    // Fields that exist only in the current layout get their defaults: no dummy text,
    // DummyCalcSize 1 and zeroed macro fields.
    EXPECT_EQ(current.DummyText, nullptr);
    EXPECT_EQ(current.DummyCalcSize, 1);
    EXPECT_EQ(current.BlockCount, 0) << "macro fields stay 0";
    EXPECT_EQ(current.MacroPattern, nullptr);

    current.ElementWidth = 9;
    current.InfoPatternSize = 1234;
    current.FileID = "X";
    // FileID has no place in the older record, and the unused block keeps its filler bytes.
    CurrentToLegacy(current, legacy);
    EXPECT_EQ(legacy.ElementWidth, 9);
    EXPECT_EQ(legacy.InfoPatternSize, 1234);
    for (const std::uint8_t b : legacy.Unused160) EXPECT_EQ(b, 0x5A);
}

TEST(Pdf417Param, ThreadWithoutVersionCheckUsesTheOlderLayout) {
    // A thread of its own: the layout is the thread's.
    std::thread([] {
        const std::string data = "legacy layout";
        FvPdfParamLegacy legacy;
        std::memset(&legacy, 0xC3, sizeof legacy);
        // The older record goes through the same entry points. The layout is chosen per thread,
        // not by the pointer type.
        auto* record = reinterpret_cast<FvPdfParam*>(&legacy);
        ASSERT_EQ(FvPdfInitialize(record), 0);
        // The defaults land at the older offsets: 58 rows, ratio height 2, element mode 2.
        EXPECT_EQ(legacy.ModuleRows, 58);
        EXPECT_EQ(legacy.RatioHeight, 2);
        EXPECT_EQ(legacy.ElementMode, 2);
        legacy.Data = reinterpret_cast<const std::uint8_t*>(data.data());
        legacy.DataLength = static_cast<std::int32_t>(data.size());
        legacy.ElementMode = 1;
        legacy.ElementWidth = 3;
        legacy.ElementHeight = 9;
        RectRecorder sink;
        legacy.Dc = &sink;
        ASSERT_EQ(FvPdfDraw(record), 0);
        EXPECT_FALSE(sink.rects.empty());
        EXPECT_GT(legacy.InfoRows, 0) << "outputs at the older offsets";
        EXPECT_GT(legacy.InfoPatternSize, 0);
        EXPECT_GT(legacy.SymbolWidth, 0);
        for (const std::uint8_t b : legacy.Unused160) EXPECT_EQ(b, 0xC3) << "bytes 160-191 untouched";
        // Dummy text exists only in the current layout: DummyPattern 0 means letters.
        legacy.DummyPattern = 0;
        legacy.DummyLength = 30;
        ASSERT_EQ(FvPdfMakeDummy(record), 0);
        // Thirty letters run from A to Z and then start again at A.
        EXPECT_STREQ(legacy.DummyBuffer, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD");
        EXPECT_EQ(FvPdfRelease(record), 0);
        // Release frees the dummy buffer and clears the pointer.
        EXPECT_EQ(legacy.DummyBuffer, nullptr);
    }).join();
}

TEST(Pdf417Param, InitializeWritesTheDefaultsAndLeavesTheOutputsAlone) {
    // The version check keeps returning 1, however often it is called.
    EXPECT_EQ(FvPdfVersionCheck(), 1);
    EXPECT_EQ(FvPdfVersionCheck(), 1) << "however often";
    FvPdfParam p;
    std::memset(&p, 0x11, sizeof p);
    // Both pointers are nulled, while every other byte keeps the 0x11 filler so that any field
    // Initialize skips can be seen.
    p.DummyBuffer = nullptr;
    p.MacroPattern = nullptr;
    ASSERT_EQ(FvPdfInitialize(&p), 0);
    EXPECT_EQ(p.Size, static_cast<std::int32_t>(sizeof(FvPdfParam)));
    // Each entry holds the field minus its expected default, so one loop reports any wrong default
    // by name.
    const std::pair<const char*, std::int32_t> defaults[] = {
        {"DpiX", p.DpiX - 300},
        {"Scale", p.Scale - 100},
        {"ModuleRows", p.ModuleRows - 58},
        {"ModuleColumns", p.ModuleColumns - 16},
        {"AdjustType", p.AdjustType - 1},
        {"ElementMode", p.ElementMode - 2},
        {"ElementWidth", p.ElementWidth - 5},
        {"ElementHeight", p.ElementHeight - 10},
        {"AspectWidth", p.AspectWidth - 2},
        {"AspectHeight", p.AspectHeight - 1},
        {"EccSelect", p.EccSelect - 1},
        {"EccLevel", p.EccLevel - 3},
        {"EccPercent", p.EccPercent - 10},
        {"DummyPattern", p.DummyPattern - 1},
        {"DummyKind", p.DummyKind - 1},
        {"DummyLength", p.DummyLength - 300},
        {"DummyCalcSize", p.DummyCalcSize - 1},
        {"FixedModule", p.FixedModule - 1},
        {"AutoRows", p.AutoRows - 1},
        {"AutoColumns", p.AutoColumns - 1},
        {"DivideAuto", p.DivideAuto - 1},
        {"RatioWidth", p.RatioWidth - 1},
        {"RatioHeight", p.RatioHeight - 2},
        {"DataLength", p.DataLength},
        {"Rotation", p.Rotation},
        {"BlockCount", p.BlockCount},
    };
    for (const auto& [name, difference] : defaults) EXPECT_EQ(difference, 0) << name;
    EXPECT_EQ(p.Dc, nullptr);
    EXPECT_EQ(p.Data, nullptr);
    EXPECT_EQ(p.FileID, nullptr);
    // Untouched.
    EXPECT_EQ(p.Width, 0x11111111);
    EXPECT_EQ(p.Height, 0x11111111);
    EXPECT_EQ(p.SymbolWidth, 0x11111111);
    EXPECT_EQ(p.SymbolHeight, 0x11111111);
    EXPECT_EQ(p.TimestampValue, 0x11111111);
    EXPECT_EQ(p.InfoRows, 0x1111);
    EXPECT_EQ(p.InfoPatternSize, 0x11111111);
}

TEST(Pdf417Param, RecordCheckRefusesEachRuleAndTheEntryPointsAnswerIt) {
    const std::string data = "CHECK";
    struct Case {
        const char* rule;
        void (*breaks)(FvPdfParam&);
    };
    const Case cases[] = {
        {"scale 0", [](FvPdfParam& p) { p.Scale = 0; }},
        {"no data", [](FvPdfParam& p) { p.DataLength = 0; }},
        {"data length without data", [](FvPdfParam& p) { p.Data = nullptr; }},
        {"2 rows", [](FvPdfParam& p) { p.ModuleRows = 2; }},
        {"91 rows", [](FvPdfParam& p) { p.ModuleRows = 91; }},
        {"0 columns", [](FvPdfParam& p) { p.ModuleColumns = 0; }},
        {"31 columns", [](FvPdfParam& p) { p.ModuleColumns = 31; }},
        {"ratio width 0", [](FvPdfParam& p) { p.RatioWidth = 0; }},
        {"ratio height 26", [](FvPdfParam& p) { p.RatioHeight = 26; }},
        {"element mode 3", [](FvPdfParam& p) { p.ElementMode = 3; }},
        {"negative width correction", [](FvPdfParam& p) { p.CorrectWidth = -1; }},
        {"negative height correction", [](FvPdfParam& p) { p.CorrectHeight = -1; }},
        {"level 9", [](FvPdfParam& p) { p.EccSelect = 2, p.EccLevel = 9; }},
        {"ecc select 3", [](FvPdfParam& p) { p.EccSelect = 3; }},
        {"rotation 90", [](FvPdfParam& p) { p.Rotation = 90; }},
    };
    // Each case breaks one rule on an otherwise valid record, and both entry points must refuse it
    // with -1.
    for (const Case& c : cases) {
        FvPdfParam p = MakeRecord(data);
        c.breaks(p);
        EXPECT_EQ(FvPdfGetBarSize(&p), -1) << c.rule;
        EXPECT_EQ(FvPdfDraw(&p), -1) << c.rule;
    }
    // A null record is refused by both Draw and Initialize.
    EXPECT_EQ(FvPdfDraw(nullptr), -1);
    EXPECT_EQ(FvPdfInitialize(nullptr), -1);

    FvPdfParam p = MakeRecord(data);
    // The check and the encoding pass and fill the Info fields; only painting fails, because Dc is
    // null.
    EXPECT_EQ(FvPdfDraw(&p), -5) << "encoded, but nowhere to paint";
    EXPECT_GT(p.InfoRows, 0);
    // Level 9 by percentage is not a rule of the check: EccLevel is not read then.
    p.EccLevel = 9;
    EXPECT_EQ(FvPdfGetBarSize(&p), 0);
    // Percentages are checked by the encoding; -100 would divide by zero.
    for (const int percent : {401, -1, -100}) {
        p.EccPercent = percent;
        // A percentage outside the accepted range fails in the encoding with -3 instead of in the
        // check.
        EXPECT_EQ(FvPdfGetBarSize(&p), -3) << percent;
    }
}

TEST(Pdf417Param, CheckParameterByPropertyCode) {
    struct Case {
        int code, value, valid;
    };
    const Case cases[] = {
        {3001, 8, 1},    {3001, 9, 0},    {3005, 1, 0} /* not a checked code */,
        {3000, 0, 0},    {3000, 2, 1},    {3002, 400, 1},
        {3002, 401, 0},  {3003, 3, 1},    {3006, 30, 1},
        {3006, 31, 0},   {3007, 2, 0},    {3007, 90, 1},
        {3012, 99, 1},   {3013, 11, 0},   {3015, 10, 1},
        {3016, 0, 1},    {3017, 100, 0},  {3018, 1, 1},
        {3018, 2710, 1}, {3018, 2711, 0}, {3018, 0, 0},
        {3020, 1, 1},    {3034, 25, 1},   {3035, 26, 0},
        {3038, 50, 1},   {3038, 51, 0},   {3039, 200, 1},
        {3042, 201, 0},  {3043, 0, 1},    {3049, 2, 0},
        {9999, 0, 0},
    };
    // The function returns 1 for a valid value and 0 otherwise. For 3018, for example, 1 and 2710
    // pass while 0 and 2711 fail. Codes the function does not check, such as 3005 and 9999, also
    // give 0.
    for (const Case& c : cases) EXPECT_EQ(FvPdfCheckParameter(c.code, c.value), c.valid) << c.code << " " << c.value;
}

}  // namespace
}  // namespace fv
