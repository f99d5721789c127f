// The QR module's entry points: defaults, checks and result codes, the
// module size from dummy data, painting through them, the layout of the
// blocks beside the 32-bit interface.

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "engine/barcode/qr/qr_block_layout.h"
#include "engine/barcode/qr/qr_entry_points.h"
#include "qr_test_support.h"

namespace fv {
namespace {

// Holds the two interface blocks together with the string that param.Data points into. SetData
// keeps the pointer and the length in step with that string.
struct Blocks {
    QRParamBlock param{};
    QRDrawBlock draw{};
    std::string data;

    // Defaults are applied first; then the data fields are set, since the defaults leave them null
    // and 0.
    explicit Blocks(std::string bytes = "HELLO 123") : data(std::move(bytes)) {
        FvQRDefaultStruct(&param, &draw);
        SetData(data);
    }
    void SetData(const std::string& bytes) {
        data = bytes;
        param.Data = reinterpret_cast<const std::uint8_t*>(data.data());
        param.DataLength = static_cast<std::int32_t>(data.size());
    }
};

// Both blocks are first filled with 0x5A, so every expected value must have been written by
// FvQRDefaultStruct. A null pointer for either block is passed over, and the call still returns 0.
TEST(QREntryPoints, DefaultsFillTheBlocksGiven) {
    QRDrawBlock draw;
    std::memset(&draw, 0x5A, sizeof draw);
    EXPECT_EQ(FvQRDefaultStruct(nullptr, &draw), 0);
    EXPECT_EQ(draw.Dc, nullptr);
    EXPECT_EQ(draw.DpiX, 600);
    EXPECT_EQ(draw.DpiY, 600);
    EXPECT_EQ(draw.Scale, 100);
    EXPECT_EQ(draw.Color, 0u);
    EXPECT_EQ(draw.X, 0);
    EXPECT_EQ(draw.SymbolWidth, 0);
    EXPECT_EQ(draw.CellMode, 2);
    EXPECT_EQ(draw.CellWidth, 5);
    EXPECT_EQ(draw.CellHeight, 5);
    EXPECT_EQ(draw.CorrectWidth, 0);
    EXPECT_EQ(draw.ResolutionMode, 1);
    EXPECT_EQ(draw.Direction, 1);

    QRParamBlock param;
    std::memset(&param, 0x5A, sizeof param);
    EXPECT_EQ(FvQRDefaultStruct(&param, nullptr), 0);
    EXPECT_EQ(param.Model, 1);
    EXPECT_EQ(param.EccLevel, 2);
    EXPECT_EQ(param.Mask, -1);
    EXPECT_EQ(param.Version, 0);
    EXPECT_EQ(param.StructuredAppend, 0);
    EXPECT_EQ(param.SetParity, 0);
    EXPECT_EQ(param.DataLength, 0);
    EXPECT_EQ(param.Data, nullptr);
    EXPECT_EQ(FvQRDefaultStruct(nullptr, nullptr), 0);
}

// Each case changes one thing in a valid set of blocks and expects the same code from the check,
// from drawing and from the size calculation. Codes: 0 for success; 4 for a bad parameter, null or
// zero-length data; 2 for a length below 0 or above 7366; 12 when no allowed version holds the
// data.
TEST(QREntryPoints, ParameterChecksAndResults) {
    struct Case {
        const char* name;
        void (*change)(Blocks&);
        int code;
    };
    const Case cases[] = {
        {"valid", [](Blocks&) {}, 0},
        {"model 1, version 15", [](Blocks& b) { b.param.Model = 0, b.param.Version = 15; }, 4},
        {"model 1, version 14", [](Blocks& b) { b.param.Model = 0, b.param.Version = 14; }, 0},
        {"model 2, version 41", [](Blocks& b) { b.param.Version = 41; }, 4},
        {"model 2", [](Blocks& b) { b.param.Model = 2; }, 4},
        {"level 4", [](Blocks& b) { b.param.EccLevel = 4; }, 4},
        {"mask -2", [](Blocks& b) { b.param.Mask = -2; }, 4},
        {"mask 9", [](Blocks& b) { b.param.Mask = 9; }, 4},
        {"mask 8", [](Blocks& b) { b.param.Mask = 8; }, 0},
        {"part 3 of 2", [](Blocks& b) { b.param.StructuredAppend = 1, b.param.PartNumber = 3, b.param.PartCount = 2; },
         4},
        {"part 0 of 2", [](Blocks& b) { b.param.StructuredAppend = 1, b.param.PartNumber = 0, b.param.PartCount = 2; },
         4},
        {"part 16 of 17",
         [](Blocks& b) { b.param.StructuredAppend = 1, b.param.PartNumber = 16, b.param.PartCount = 17; }, 4},
        {"part 16 of 16",
         [](Blocks& b) { b.param.StructuredAppend = 1, b.param.PartNumber = 16, b.param.PartCount = 16; }, 0},
        {"parts unchecked without the flag", [](Blocks& b) { b.param.PartNumber = 3, b.param.PartCount = 2; }, 0},
        {"no data address", [](Blocks& b) { b.param.Data = nullptr; }, 4},
        {"length 0", [](Blocks& b) { b.param.DataLength = 0; }, 4},
        {"length -1", [](Blocks& b) { b.param.DataLength = -1; }, 2},
        {"length 7367", [](Blocks& b) { b.SetData(std::string(7367, '1')); }, 2},
        {"length 7366 digits", [](Blocks& b) { b.SetData(std::string(7366, '1')); }, 12},
        {"version 1 with 100 bytes", [](Blocks& b) { b.param.Version = 1, b.SetData(std::string(100, 'x')); }, 12},
    };
    // A fresh Blocks for each case keeps changes from carrying over into the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Blocks b;
        c.change(b);
        EXPECT_EQ(FvQRCheckData(&b.param), c.code);
        // A 400 × 400 raster that counts how often the device state is saved.
        qr_test::RasterSink sink(400, 400);
        b.draw.Dc = &sink;
        EXPECT_EQ(FvQRDraw(&b.param, &b.draw), c.code);
        if (c.code != 0) {
            EXPECT_EQ(sink.saves, 0) << "a failure before painting leaves the device untouched";
            EXPECT_EQ(sink.raster.BlackCount(), 0);
        }
        // The size calculation runs without a device and must still give the same code.
        b.draw.Dc = nullptr;
        EXPECT_EQ(FvQRDummyCalcSize(&b.param, &b.draw), c.code);
    }
    // Null blocks give 4 from the draw and the check alike.
    EXPECT_EQ(FvQRDraw(nullptr, nullptr), 4);
    EXPECT_EQ(FvQRCheckData(nullptr), 4);
}

// Without a device, valid data still answers 4. Data too long for version 1 answers 12, which
// shows the encoding is checked before the device.
TEST(QREntryPoints, DrawWithoutADeviceEncodesAndAnswersFour) {
    Blocks b;
    EXPECT_EQ(FvQRDraw(&b.param, &b.draw), 4);
    b.param.Version = 1;
    b.SetData(std::string(100, 'x'));
    EXPECT_EQ(FvQRDraw(&b.param, &b.draw), 12) << "the encoding is done first";
}

TEST(QREntryPoints, DrawPaintsASymbolTheReadersRead) {
    Blocks b("https://example.com/order/20240501-0042");
    qr_test::RasterSink sink(300, 300);
    b.draw.Dc = &sink;
    b.draw.CellMode = 1;
    b.draw.CellWidth = b.draw.CellHeight = 4;
    // Position units are 1/1,440,000 inch: at 600 dpi one pixel is 2400 units, and 72000 / 2400 =
    // 30.
    b.draw.X = b.draw.Y = 72000;  // 30 pixels at 600 dpi
    ASSERT_EQ(FvQRDraw(&b.param, &b.draw), 0);
    // One save, matched by a restore; depth 0 shows the state is back where it was.
    EXPECT_EQ(sink.saves, 1);
    EXPECT_EQ(sink.depth, 0) << "the device's state is brought back";
    const auto read = qr_test::ZbarRead(sink.raster);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, b.data);
}

TEST(QREntryPoints, DummyCalcSizeFitsTheCellsToTheArea) {
    Blocks b("ABC");
    b.draw.Width = b.draw.Height = 1440000;  // one inch; version 1 has 21 modules
    // The call switches to cell mode 1 and fits the cells to the area: one inch is 600 pixels, and
    // 600 / 21 = 28.57, kept as 28.
    ASSERT_EQ(FvQRDummyCalcSize(&b.param, &b.draw), 0);
    EXPECT_EQ(b.draw.CellMode, 1);
    EXPECT_EQ(b.draw.CellWidth, 28);
    EXPECT_EQ(b.draw.CellHeight, 28);

    // Resolution 0 stands for 600; another resolution mode asks the device.
    b.draw.DpiX = 0;
    // Half an inch at 600 dpi is 300 pixels, and 300 / 21 gives 14 for the height; the width stays
    // at 28.
    b.draw.Height = 720000;
    ASSERT_EQ(FvQRDummyCalcSize(&b.param, &b.draw), 0);
    EXPECT_EQ(b.draw.CellWidth, 28);
    EXPECT_EQ(b.draw.CellHeight, 14);
    // A device reporting 300 by 150 dpi; with resolution mode 4 the call takes its resolution from
    // it. That gives one inch as 300 / 21 = 14 across and 150 / 21 = 7 down.
    qr_test::RasterSink sink(10, 10, 300, 150);
    b.draw.Dc = &sink;
    b.draw.ResolutionMode = 4;
    b.draw.Height = 1440000;
    ASSERT_EQ(FvQRDummyCalcSize(&b.param, &b.draw), 0);
    EXPECT_EQ(b.draw.CellWidth, 14);
    EXPECT_EQ(b.draw.CellHeight, 7);
    EXPECT_EQ(sink.saves, 0) << "nothing is painted";

    // More data at the same area: smaller cells (40 bytes at level Q take
    // version 4, 33 modules: 1,440,000 / 33 form units are 18.18 pixels).
    b.draw.ResolutionMode = 1;
    // Back to fixed resolution with 600 dpi, so only the larger version changes the cell size.
    b.draw.DpiX = 600;
    b.SetData(std::string(40, 'x'));
    ASSERT_EQ(FvQRDummyCalcSize(&b.param, &b.draw), 0);
    EXPECT_EQ(b.draw.CellWidth, 18);
}

TEST(QREntryPoints, CheckParameterJudgesTheModulesProperties) {
    struct Case {
        int code, value, valid;
    };
    // Each row is a code, a value and the expected answer. Accepted ranges: 3101 takes 0 to 3,
    // 3105 takes 0 to 1, and 3112 takes 0 to 99. 3113 takes 99 but not -1, and 3119 takes 1 but
    // not 2. The codes 3100, 3103 and 0 always answer 0.
    const Case cases[] = {
        {3101, 0, 1},  {3101, 3, 1}, {3101, 4, 0},  {3101, -1, 0},  {3105, 0, 1},  {3105, 1, 1},
        {3105, 2, 0},  {3112, 0, 1}, {3112, 99, 1}, {3112, 100, 0}, {3112, -1, 0}, {3113, 99, 1},
        {3113, -1, 0}, {3119, 1, 1}, {3119, 2, 0},  {3100, 1, 0},   {3103, 5, 0},  {0, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FvQRCheckParameter(c.code, c.value), c.valid) << c.code << " " << c.value;
}

// The module's table must point at the very functions exported above.
TEST(QREntryPoints, TheBuiltInTableHoldsTheEntryPoints) {
    const QRModuleEntries& table = BuiltInQRModule();
    EXPECT_EQ(table.draw, &FvQRDraw);
    EXPECT_EQ(table.check_data, &FvQRCheckData);
    EXPECT_EQ(table.dummy_calc_size, &FvQRDummyCalcSize);
    EXPECT_EQ(table.default_struct, &FvQRDefaultStruct);
    EXPECT_EQ(table.check_parameter, &FvQRCheckParameter);
}

// The int32 fields keep their order and width; each pointer widens to
// native size and moves every field after it on by the difference; the
// size is rounded up to a pointer's alignment.
TEST(QREntryPoints, BlockLayoutFollowsTheThirtyTwoBitOffsets) {
    // Checked the same way for both blocks, each against its 32-bit size and its native size.
    for (const auto& [fields, size32, native_size] :
         {std::tuple{std::span<const QRBlockField>(kQRParamFields), kQRParamSize32, sizeof(QRParamBlock)},
          std::tuple{std::span<const QRBlockField>(kQRDrawFields), kQRDrawSize32, sizeof(QRDrawBlock)}}) {
        // Counts the pointer fields already passed, since each one shifts every native offset
        // after it.
        int pointers = 0;
        int expected32 = 0;
        for (const QRBlockField& f : fields) {
            SCOPED_TRACE(std::string(f.name));
            EXPECT_EQ(f.offset32, expected32) << "fields of four bytes, in order";
            // A field's native offset follows from its 32-bit offset and the number of pointers
            // before it.
            EXPECT_EQ(f.native, NativeOffset(f.offset32, pointers));
            expected32 += 4;
            if (f.pointer) ++pointers;
        }
        EXPECT_EQ(expected32, size32);
        EXPECT_EQ(native_size, NativeSize(size32, pointers));
    }
    EXPECT_EQ(sizeof(QRParamBlock), 48u);
    EXPECT_EQ(sizeof(QRDrawBlock), 80u);
    // With 8-byte pointers, the four extra bytes come from a pointer widened before CellMode.
    EXPECT_EQ(offsetof(QRDrawBlock, CellMode), 48u) << "44 in the 32-bit interface";
}

}  // namespace
}  // namespace fv
