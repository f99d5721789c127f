// Compaction into codewords, the symbol size and error-correction choice,
// the pattern text, and the sizes the encoder writes back.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/barcode/pdf417/pdf417_compaction.h"
#include "engine/barcode/pdf417/pdf417_context.h"
#include "engine/barcode/pdf417/pdf417_encoder.h"
#include "engine/barcode/pdf417/pdf417_entry_points.h"
#include "engine/barcode/pdf417/pdf417_units.h"
#include "pdf417_test_image.h"

namespace fv {
namespace {
using namespace pdf417_test;
using Codewords = std::vector<std::uint16_t>;

Codewords Compact(std::string_view data, int budget = 1000) {
    Codewords out;
    const std::size_t taken =
        CompactPdfData({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}, budget, out);
    EXPECT_EQ(taken, data.size());
    return out;
}

bool Contains(const Codewords& c, std::uint16_t value) { return std::find(c.begin(), c.end(), value) != c.end(); }

TEST(Pdf417Compaction, RunsFollowTheSwitchingRules) {
    // Upper-case text needs no latch: pairs from the first codeword on.
    EXPECT_EQ(Compact("ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
              (Codewords{1, 63, 125, 187, 249, 311, 373, 435, 497, 559, 621, 683, 745}));
    // Thirteen digits stay text; fourteen become a numeric run.
    EXPECT_FALSE(Contains(Compact("AB1234567890123CD"), kPdfNumericLatch));
    const Codewords fourteen = Compact("AB12345678901234CD");
    EXPECT_TRUE(Contains(fourteen, kPdfNumericLatch));
    EXPECT_EQ(fourteen.back() / 30, 2) << "then text again after 900";
    // A byte between letters is shifted; text goes on without 900.
    const Codewords shifted = Compact("ABCDEFGH\x80IJKLMNOP");
    const auto shift = std::find(shifted.begin(), shifted.end(), kPdfByteShift);
    ASSERT_NE(shift, shifted.end());
    EXPECT_EQ(*(shift + 1), 0x80);
    EXPECT_FALSE(Contains(shifted, kPdfTextLatch));
    // Byte runs: 924 for a multiple of six bytes, 901 otherwise.
    EXPECT_EQ(Compact("\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b").front(), kPdfByteLatch6);
    EXPECT_EQ(Compact("\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8a").front(), kPdfByteLatch);
    EXPECT_EQ(Compact("\x80\x81\x82\x83\x84\x85"), (Codewords{924, 215, 318, 502, 193, 33}));
    EXPECT_EQ(Compact("\x80\x81\x82"), (Codewords{901, 0x80, 0x81, 0x82}));
    // The standard's numeric example.
    EXPECT_EQ(Compact("000213298174000"), (Codewords{902, 1, 624, 434, 632, 282, 200}));
}

TEST(Pdf417Compaction, TextSubModes) {
    struct Case {
        const char* text;
        Codewords expected;
    };
    const Case cases[] = {
        // Lower case latches (27); a lone upper-case letter in it is shifted (27), one with four more
        // latches (28, 28).
        {"abCde", {27 * 30 + 0, 1 * 30 + 27, 2 * 30 + 3, 4 * 30 + 29}},
        {"abCDEFG", {27 * 30 + 0, 1 * 30 + 28, 28 * 30 + 2, 3 * 30 + 4, 5 * 30 + 6}},
        // One punctuation character is shifted (29); four in a row latch (28, 25).
        {"A;B", {0 * 30 + 29, 0 * 30 + 1}},
        {"A;<>@B", {0 * 30 + 28, 25 * 30 + 0, 1 * 30 + 2, 3 * 30 + 29, 1 * 30 + 29}},
        // A character of both tables counts as punctuation from alpha.
        {"A.B", {0 * 30 + 29, 17 * 30 + 1}},
        // Digits latch to mixed, where "." is mixed.
        {"A1.2", {0 * 30 + 28, 1 * 30 + 17, 2 * 30 + 29}},
        // An odd count in punctuation ends with 29, which latches back to alpha.
        {"A;<>@", {0 * 30 + 28, 25 * 30 + 0, 1 * 30 + 2, 3 * 30 + 29}},
    };
    for (const Case& c : cases) EXPECT_EQ(Compact(c.text), c.expected) << c.text;
}

TEST(Pdf417Compaction, NeverTakesMoreThanItsBudget) {
    std::mt19937 random(3);
    for (int i = 0; i < 500; ++i) {
        std::string data(std::uniform_int_distribution<std::size_t>(1, 300)(random), '\0');
        const int kind = i % 4;
        for (char& c : data) {
            c = static_cast<char>(kind == 0   ? std::uniform_int_distribution<int>('0', '9')(random)
                                  : kind == 1 ? std::uniform_int_distribution<int>(32, 126)(random)
                                              : std::uniform_int_distribution<int>(0, 255)(random));
        }
        const int budget = std::uniform_int_distribution<int>(0, 200)(random);
        Codewords out{0};
        const std::size_t taken =
            CompactPdfData({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}, budget, out);
        EXPECT_LE(static_cast<int>(out.size()) - 1, budget);
        EXPECT_LE(taken, data.size());
        for (std::size_t k = 1; k < out.size(); ++k) EXPECT_LT(out[k], 929);
    }
    // What a partial numeric group or byte group holds fits in its codewords.
    for (int k = 1; k <= 60; ++k) {
        Codewords numeric;
        CompactPdfNumeric(std::string(static_cast<std::size_t>(PdfDigitsFitting(k)), '9'), numeric);
        EXPECT_LE(static_cast<int>(numeric.size()), k);
        numeric.clear();
        CompactPdfNumeric(std::string(static_cast<std::size_t>(PdfDigitsFitting(k)) + 1, '9'), numeric);
        EXPECT_GT(static_cast<int>(numeric.size()), k);
    }
}

// Encodes the record's data into the thread's job.
int Encode(FvPdfParam& p) { return EncodePdfRecord(*CurrentPdfThreadContext(), p); }

TEST(Pdf417Sizing, DefaultsGrowInColumnsUntilTheAspectIsMet) {
    int previous_columns = 0;
    for (const int length : {20, 100, 300, 800, 1500}) {
        const std::string text(static_cast<std::size_t>(length), 'A');
        FvPdfParam p = MakeRecord(text);
        p.ElementMode = 2;  // the default: ratio 1 : 2, aspect 2 : 1
        p.Width = 2880000;
        ASSERT_EQ(FvPdfGetBarSize(&p), 0) << length;
        EXPECT_GE(p.InfoColumns, previous_columns) << length;
        previous_columns = p.InfoColumns;
        // Rows two modules high: height ÷ width near a half.
        const double aspect = 2.0 * p.InfoRows / (17 * p.InfoColumns + 69);
        if (p.InfoColumns < 30) {
            EXPECT_NEAR(aspect, 0.5, 0.2) << length;
        }
    }
    EXPECT_GT(previous_columns, 10);
}

TEST(Pdf417Sizing, ErrorCorrectionLevelFromPercentageAndSparePads) {
    struct Case {
        const char* data;
        int columns;
        int level;
    };
    // Three rows: "ABCDEF" is three codewords and the descriptor, two of level 0 fill six exactly;
    // "AB" leaves two pads, which buy level 1.
    for (const Case c : {Case{"ABCDEF", 2, 0}, Case{"AB", 2, 1}}) {
        const std::string data = c.data;
        FvPdfParam p = MakeRecord(data);
        p.FixedModule = 0;
        p.ModuleRows = 3;
        p.ModuleColumns = c.columns;
        p.EccPercent = 0;
        ASSERT_EQ(FvPdfGetBarSize(&p), 0) << c.data;
        EXPECT_EQ(p.InfoEccLevel, c.level) << c.data;
        EXPECT_EQ(p.InfoPadCodewords, 0);
    }
    // 90 rows by 30 columns hold more than 928 codewords.
    const std::string data = "X";
    FvPdfParam p = MakeRecord(data);
    p.FixedModule = 0;
    p.ModuleRows = 90;
    p.ModuleColumns = 30;
    EXPECT_EQ(FvPdfGetBarSize(&p), -3);
    // With FixedModule the automatic flags leave the counts to the encoder.
    p.FixedModule = 1;
    EXPECT_EQ(FvPdfGetBarSize(&p), 0);
}

TEST(Pdf417Sizing, PatternTextAndInfoOfNormalAndTruncatedSymbols) {
    const std::string data = "PATTERN TEXT 0123456789";
    for (const int truncate : {0, 1}) {
        FvPdfParam p = MakeRecord(data);
        p.Truncate = truncate;
        ASSERT_EQ(Encode(p), 0);
        const PdfJob& job = CurrentPdfThreadContext()->job;
        const int per_row = p.InfoColumns + (truncate ? 1 : 2);
        EXPECT_EQ(p.InfoPatternSize, p.InfoRows * (8 * per_row + (truncate ? 10 : 18)) + 1);
        EXPECT_EQ(static_cast<std::size_t>(p.InfoPatternSize), job.text.size() + 1);
        EXPECT_EQ(job.modules, 17 * p.InfoColumns + (truncate ? 35 : 69));
        EXPECT_EQ(p.InfoKind, truncate);
        EXPECT_EQ(p.InfoPixelWidth, 3 * job.modules);
        EXPECT_EQ(job.text.substr(0, 8), "81111113");
        const std::string first_line = job.text.substr(0, job.text.find('\n'));
        EXPECT_EQ(first_line.substr(first_line.size() - (truncate ? 1 : 9)), truncate ? "1" : "711311121");
        EXPECT_EQ(p.InfoDataCodewords + 1 + p.InfoPadCodewords + p.InfoEccCodewords, p.InfoRows * p.InfoColumns);
    }
}

TEST(Pdf417Sizing, TurnedSymbolsWriteRowsLastFirstAndBackwards) {
    const std::string data = "TURNED SYMBOL";
    FvPdfParam p = MakeRecord(data);
    ASSERT_EQ(Encode(p), 0);
    const std::string upright = CurrentPdfThreadContext()->job.text;
    for (const int rotation : {256, 768, 512}) {
        p.Rotation = rotation;
        ASSERT_EQ(Encode(p), 0);
        std::string expected = upright;
        if (rotation != 512) {
            expected.pop_back();  // the last line feed
            std::reverse(expected.begin(), expected.end());
            expected.push_back('\n');
        }
        EXPECT_EQ(CurrentPdfThreadContext()->job.text, expected) << rotation;
    }
}

TEST(Pdf417Sizing, ElementSizesFromWidthAndFromDummyData) {
    // ElementMode 2: the module width fills Width at the sizing resolution.
    const std::string data(60, 'Q');
    FvPdfParam p = MakeRecord(data);
    p.ElementMode = 2;
    p.Width = 1440000;  // one inch at 300 dpi
    ASSERT_EQ(FvPdfGetBarSize(&p), 0);
    const int modules = p.InfoPixelWidth / 3;  // the element width before this encoding was 3
    EXPECT_EQ(p.ElementWidth, 300 / modules);
    EXPECT_EQ(p.ElementHeight, 2 * p.ElementWidth) << "ratio 1 : 2";
    EXPECT_EQ(PdfFormToPixels(p.SymbolWidth, 300), p.ElementWidth * modules);
    EXPECT_EQ(PdfFormToPixels(p.SymbolHeight, 300), p.ElementHeight * p.InfoRows);

    // Sized on the same dummy data, 10 and 200 bytes get the same module size.
    std::vector<std::pair<int, int>> sizes;
    for (const int length : {10, 200}) {
        const std::string real(static_cast<std::size_t>(length), 'z');
        FvPdfParam q = MakeRecord(real);
        q.ElementMode = 2;
        q.Width = 2 * 1440000;
        RectRecorder sink;
        q.Dc = &sink;
        ASSERT_EQ(FvPdfDraw(&q), 0);
        sizes.emplace_back(q.ElementWidth, q.ElementHeight);
        FvPdfRelease(&q);
    }
    EXPECT_EQ(sizes[0], sizes[1]);
}

TEST(Pdf417Sizing, ResolutionOfTheSizing) {
    const std::string data(60, 'R');
    FvPdfParam p = MakeRecord(data);
    p.ElementMode = 2;
    p.Width = 1440000;
    p.DpiX = 600;
    ASSERT_EQ(FvPdfGetBarSize(&p), 0);
    const int modules = p.InfoPixelWidth / 3;  // the element width before was 3
    const int at600 = 600 / modules;
    const int at300 = 300 / modules;
    EXPECT_EQ(p.ElementWidth, at600);
    // Turned symbols take the vertical resolution along their modules.
    p.Rotation = 256;
    p.DpiY = 300;
    ASSERT_EQ(FvPdfGetBarSize(&p), 0);
    EXPECT_EQ(p.ElementWidth, at300);
    // An unset resolution sizes at 300 dpi rather than dividing by zero.
    p.Rotation = 0;
    p.DpiX = 0;
    p.DpiY = -5;
    ASSERT_EQ(FvPdfGetBarSize(&p), 0);
    EXPECT_EQ(p.ElementWidth, at300);
    EXPECT_EQ(PdfFormToPixels(p.SymbolHeight, 300), p.ElementHeight * p.InfoRows);
    // Without AdjustType 1 the sink's resolution counts.
    p.AdjustType = 4;
    RectRecorder sink({600, 600});
    p.Dc = &sink;
    ASSERT_EQ(FvPdfGetBarSize(&p), 0);
    EXPECT_EQ(p.ElementWidth, at600);
}

TEST(Pdf417Units, ConversionsBetweenFormUnitsAndPixels) {
    EXPECT_EQ(PdfFormToPixels(1440000, 300), 300);
    EXPECT_EQ(PdfFormToPixels(2400, 300), 1) << "half a pixel rounds away from zero";
    EXPECT_EQ(PdfFormToPixels(-2400, 300), -1);
    EXPECT_EQ(PdfFormToPixels(2399, 300), 0);
    std::mt19937 random(1);
    for (int i = 0; i < 2000; ++i) {
        const int dpi = std::uniform_int_distribution<int>(1, 2400)(random);
        const int pixels = std::uniform_int_distribution<int>(0, 1400 * dpi)(random);  // within 32 bits
        EXPECT_EQ(PdfFormToPixels(PdfPixelsToForm(pixels, dpi), dpi), pixels) << pixels << " at " << dpi;
    }
}

}  // namespace
}  // namespace fv
