// The parameter block: refusals, the width list taken from a barcode
// object's bar-size table, and the drawing through a bar sink.

#include <array>
#include <functional>

#include <gtest/gtest.h>

#include "barcode1d_test_image.h"
#include "engine/barcode/oned/barcode1d.h"

namespace fv {
namespace {

using barcode_test::MakeBlock;

// Each case spoils one field of an otherwise accepted block. Every entry point must then return
// kBadBlock and write neither bars nor text. The types tried here are exactly those whose width
// count is 0 in WidthCountsByType.
TEST(Barcode1dBlock, RefusedBlocksGiveMinusFourFromEveryEntry) {
    struct Case {
        const char* what;
        std::function<void(BarcodeEncodeBlock&)> spoil;
    };
    const Case cases[] = {
        {"direction 0", [](auto& b) { b.direction = 0; }},
        {"direction 5", [](auto& b) { b.direction = 5; }},
        {"dpiX 0", [](auto& b) { b.dpiX = 0; }},
        {"dpiY negative", [](auto& b) { b.dpiY = -300; }},
        {"type 0", [](auto& b) { b.encoderType = 0; }},
        {"type 7", [](auto& b) { b.encoderType = 7; }},
        {"type 8", [](auto& b) { b.encoderType = 8; }},
        {"type 9", [](auto& b) { b.encoderType = 9; }},
        {"type 10", [](auto& b) { b.encoderType = 10; }},
        {"type 14", [](auto& b) { b.encoderType = 14; }},
        {"type 17", [](auto& b) { b.encoderType = 17; }},
        {"check digit 2", [](auto& b) { b.checkDigit = 2; }},
        {"adjust 0", [](auto& b) { b.adjustMode = 0; }},
        {"adjust 5", [](auto& b) { b.adjustMode = 5; }},
        {"easy without widths", [](auto& b) { b.adjustMode = kBarcodeAdjustEasy; }},
        {"easy with three widths",
         [](auto& b) {
             b.adjustMode = kBarcodeAdjustEasy;
             b.widths = {0, 1, 2};
         }},
        {"detail without widths", [](auto& b) { b.adjustMode = kBarcodeAdjustDetail; }},
        {"detail Code 39 with four widths",
         [](auto& b) {
             b.adjustMode = kBarcodeAdjustDetail;
             b.widths = {2, 2, 5, 5};
         }},
        {"detail Code 39 with eight widths",
         [](auto& b) {
             b.adjustMode = kBarcodeAdjustDetail;
             b.widths = {2, 2, 5, 5, 6, 0, 0, 0};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same Code 39 block passes the check in AcceptedBlocks, so only the spoiled field can
        // cause the refusal.
        BarcodeEncodeBlock block = MakeBlock(kBarcodeCode39, "ABC");
        c.spoil(block);
        EXPECT_EQ(CheckBarcodeBlock(block), BarcodeError::kBadBlock);
        EXPECT_EQ(CountBarcodeBars(block), BarcodeError::kBadBlock);
        EXPECT_EQ(FitBarcodeWidth(block), BarcodeError::kBadBlock);
        EXPECT_EQ(LayoutBarcodeBars(block), BarcodeError::kBadBlock);
        EXPECT_EQ(DrawBarcode1D(block), BarcodeError::kBadBlock);
        EXPECT_TRUE(block.bars.empty());
        EXPECT_TRUE(block.text.empty());
    }
}

// The width list is checked only in the fitted modes: Easy takes two entries, and Detail takes
// five for Code 39 but four for kBarcodeCustomer.
TEST(Barcode1dBlock, AcceptedBlocks) {
    BarcodeEncodeBlock block = MakeBlock(kBarcodeCode39, "ABC");
    EXPECT_EQ(CheckBarcodeBlock(block), kBarcodeOk);
    block.adjustMode = kBarcodeAdjustResolution;
    block.widths = {9, 9, 9};  // not read in the fitted modes
    EXPECT_EQ(CheckBarcodeBlock(block), kBarcodeOk);
    block.adjustMode = kBarcodeAdjustEasy;
    block.widths = {0, 0};
    EXPECT_EQ(CheckBarcodeBlock(block), kBarcodeOk);
    block.adjustMode = kBarcodeAdjustDetail;
    block.widths = {2, 2, 5, 5, 6};
    EXPECT_EQ(CheckBarcodeBlock(block), kBarcodeOk);
    block.encoderType = kBarcodeCustomer;
    EXPECT_EQ(CheckBarcodeBlock(block), BarcodeError::kBadBlock);  // the postal code takes four
    block.widths.pop_back();
    EXPECT_EQ(CheckBarcodeBlock(block), kBarcodeOk);
}

// Covers types 1 to 17. A type is an encoder type exactly when its width count is above 0.
TEST(Barcode1dBlock, WidthCountsByType) {
    const std::array<std::pair<std::int32_t, std::int32_t>, 17> table = {{
        {1, 5},
        {2, 8},
        {3, 8},
        {4, 4},
        {5, 5},
        {6, 4},
        {7, 0},
        {8, 0},
        {9, 0},
        {10, 0},
        {11, 8},
        {12, 8},
        {13, 8},
        {14, 0},
        {15, 8},
        {16, 5},
        {17, 0},
    }};
    for (const auto& [type, count] : table) {
        EXPECT_EQ(BarcodeWidthCount(type), count) << type;
        EXPECT_EQ(IsBarcodeEncoderType(type), count > 0) << type;
    }
}

// A form file can carry any bar-size count; the list never reads past the
// object's eight-entry table.
TEST(Barcode1dBlock, WidthListNeverReadsPastTheBarSizeTable) {
    const std::array<std::int32_t, 8> table = {1, 2, 3, 4, 5, 6, 7, 8};
    // Easy takes the two leading values whatever the count. Detail copies the first `count` table
    // entries, capped at 8, and a negative count gives none. The other modes take no list.
    EXPECT_EQ(MakeBarcodeWidthList(kBarcodeAdjustEasy, -1, 3, 5, table), (std::vector<std::int32_t>{-1, 3}));
    EXPECT_EQ(MakeBarcodeWidthList(kBarcodeAdjustDetail, 0, 1, 5, table), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(MakeBarcodeWidthList(kBarcodeAdjustDetail, 0, 1, 8, table).size(), 8u);
    EXPECT_EQ(MakeBarcodeWidthList(kBarcodeAdjustDetail, 0, 1, 1000000, table).size(), 8u);
    EXPECT_EQ(MakeBarcodeWidthList(kBarcodeAdjustDetail, 0, 1, -5, table).size(), 0u);
    EXPECT_TRUE(MakeBarcodeWidthList(kBarcodeAdjustDefault, 4, 4, 5, table).empty());
    EXPECT_TRUE(MakeBarcodeWidthList(kBarcodeAdjustResolution, 4, 4, 5, table).empty());

    // A clamped list of a larger count is refused by the block check, not read past.
    BarcodeEncodeBlock block = MakeBlock(kBarcodeCode39, "ABC");
    block.adjustMode = kBarcodeAdjustDetail;
    // A count of 300 is clamped to eight widths, and Code 39 in Detail needs five, so the block is
    // refused.
    block.widths = MakeBarcodeWidthList(kBarcodeAdjustDetail, 0, 1, 300, table);
    EXPECT_EQ(CountBarcodeBars(block), BarcodeError::kBadBlock);
}

// Results turn into numbers only where they leave the engine.
TEST(Barcode1dBlock, NumericCodesOfResults) {
    // A count passes through as itself and success is 0, while errors become negative codes.
    // kBadBlock must still differ from a count of 0.
    EXPECT_EQ(BarcodeResultCode(BarcodeResult::Count(67)), 67);
    EXPECT_EQ(BarcodeResultCode(kBarcodeOk), 0);
    EXPECT_EQ(BarcodeResultCode(BarcodeError::kBadLength), -1);
    EXPECT_EQ(BarcodeResultCode(BarcodeError::kBadCharacter), -2);
    EXPECT_EQ(BarcodeResultCode(BarcodeError::kBadBlock), -4);
    EXPECT_NE(BarcodeResult(BarcodeError::kBadBlock), BarcodeResult::Count(0));
}

// Keeps each bar in order, so the drawn bars can be compared with those FitBarcodeWidth leaves in
// a block.
class RecordingSink : public BarSink {
public:
    void FillBar(const Rect& bar) override { bars.push_back(bar); }
    std::vector<Rect> bars;
};

TEST(Barcode1dBlock, DrawingHandsTheFittedBarsToTheSink) {
    BarcodeEncodeBlock block = MakeBlock(kBarcodeJan13, "490123456789");
    RecordingSink sink;
    // 30 bars is EAN-13's layout: two in each of the three guards and two for each of the twelve
    // coded digits. The check digit 4 comes from the weights 1,3,1,3… over 490123456789, which sum
    // to 126; 130 - 126 = 4.
    EXPECT_EQ(DrawBarcode1D(block, sink), BarcodeResult::Count(30));
    EXPECT_EQ(block.text, "4901234567894");

    BarcodeEncodeBlock fitted = MakeBlock(kBarcodeJan13, "490123456789");
    ASSERT_EQ(FitBarcodeWidth(fitted), kBarcodeOk);
    EXPECT_EQ(sink.bars, fitted.bars);
    EXPECT_EQ(block.measuredWidth, fitted.measuredWidth);
    EXPECT_EQ(block.width, fitted.width);

    // Refused data draws nothing.
    BarcodeEncodeBlock bad = MakeBlock(kBarcodeJan13, "49012345678X");
    RecordingSink none;
    // The letter makes the data fail as a bad character before any bar reaches the sink.
    EXPECT_EQ(DrawBarcode1D(bad, none), BarcodeError::kBadCharacter);
    EXPECT_TRUE(none.bars.empty());
}

// The dispatch that a barcode object runs for its text: 300 dpi, one layout.
TEST(Barcode1dBlock, DispatchGivesCountTextAndBars) {
    BarcodeEncodeBlock block = MakeBlock(kBarcodeCode39, "ABC");
    block.checkDigit = 1;
    // Code 39 draws five bars per character, and "*ABCX*" has six. The check character is the sum
    // of A, B and C (10+11+12 = 33) mod 43, which is X.
    EXPECT_EQ(DrawBarcode1D(block), BarcodeResult::Count(6 * 5));
    EXPECT_EQ(block.text, "*ABCX*");
    EXPECT_EQ(block.bars.size(), 30u);
    EXPECT_GT(block.measuredWidth, 0);

    BarcodeEncodeBlock postal = MakeBlock(kBarcodeCustomer, "1540023");
    // The postal code draws 67 bars and leaves the text empty.
    EXPECT_EQ(DrawBarcode1D(postal), BarcodeResult::Count(67));
    EXPECT_EQ(postal.text, "");
}

}  // namespace
}  // namespace fv
