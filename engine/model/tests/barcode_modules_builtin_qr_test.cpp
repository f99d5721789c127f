// The QR binder bound to the engine's own encoder, as a host that carries
// the encoder does, with no module file anywhere: loading state and
// references, defaults, checks, and real symbols drawn through the binder,
// read back by zbarimg and zxing-cpp (a divided set joined, every part
// with the parity of the whole message).

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "engine/barcode/qr/qr_encoder.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/symbols/barcode_modules_qr.h"
#include "engine/model/symbols/fv_qr.h"
#include "qr_test_support.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

class BuiltInQRModule : public ::testing::Test {
protected:
    void SetUp() override {
        while (CFvBarQRModule::IsLoaded()) CFvBarQRModule::Unload();
        CFvBarQRModule::MarkLoaded();
    }
    void TearDown() override {
        while (CFvBarQRModule::IsLoaded()) CFvBarQRModule::Unload();
    }
};

constexpr std::int32_t kPerPixel = 2400;  // form units of one pixel at 600 dpi

// The narrowest module painted: the cell width when corrections are 0.
int CellOf(const qr_test::RasterSink& sink) {
    int cell = 1 << 30;
    for (const Rect& r : sink.modules) cell = std::min(cell, r.Width());
    return cell;
}

TEST_F(BuiltInQRModule, BoundWithoutAModuleFileAndCountedLikeALoad) {
    EXPECT_TRUE(CFvBarQRModule::IsLoaded());
    EXPECT_EQ(CFvBarQRModule::GetModuleHandle(), nullptr) << "no file";
    EXPECT_EQ(CFvBarQRModule::Load(), 0) << "already loaded: one more reference";
    CFvBarQRModule::MarkLoaded();
    CFvBarQRModule::Unload();
    CFvBarQRModule::Unload();
    EXPECT_TRUE(CFvBarQRModule::IsLoaded());
    CFvBarQRModule::Unload();
    EXPECT_FALSE(CFvBarQRModule::IsLoaded()) << "released at the last reference";
}

TEST_F(BuiltInQRModule, DefaultsAndChecksComeFromTheEncoder) {
    FvQR qr;
    EXPECT_EQ(qr.Model, 1);
    EXPECT_EQ(qr.EccLevel, 2);
    EXPECT_EQ(qr.Mask, -1);
    EXPECT_EQ(qr.FixedCell, 2);
    EXPECT_EQ(qr.CellWidth, 5);
    EXPECT_EQ(qr.AdjustType, 1);
    EXPECT_EQ(qr.Direction, 1);

    CFvBarQRModule module;
    EXPECT_EQ(module.CheckParameter(3101, 3), 1);
    EXPECT_EQ(module.CheckParameter(3112, 100), 0);
    qr.Version = 1;
    CByteBuffer fits(std::string(10, 'x'));
    CByteBuffer too_long(std::string(100, 'x'));
    EXPECT_TRUE(module.CheckObjectData(qr, fits, false));
    EXPECT_FALSE(module.CheckObjectData(qr, too_long, false)) << "version 1 holds no 100 bytes";
}

TEST_F(BuiltInQRModule, DummyDataFixTheModuleSizeWhateverTheData) {
    FvQR qr;
    qr.StartX = qr.StartY = 40 * kPerPixel;
    qr.Width = qr.Height = 1440000;  // one inch
    qr.FixedCell = 2;
    qr.DummyCalcSize = 1;
    qr.DummyInput = 1;
    qr.DummyDataType = 1;
    qr.DummyLength = 120;
    std::vector<int> cells;
    for (const std::size_t length : {10u, 100u}) {
        SCOPED_TRACE(length);
        std::string data;
        for (std::size_t i = 0; i < length; ++i) data += static_cast<char>('A' + i % 26);
        qr.DrawData = CByteBuffer(data);
        qr_test::RasterSink sink(700, 700);
        EXPECT_EQ(CFvBarQRModule().Draw(qr, &sink, 600, 600, 100), 0);
        cells.push_back(CellOf(sink));
        const auto read = qr_test::ZbarRead(sink.raster);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, data);
    }
    // 120 letters take version 7 at level Q: 45 modules of 13.3 pixels.
    EXPECT_EQ(cells, (std::vector<int>{13, 13}));
}

// Draws `qr` in this (child) process with room for 256 MB more than it
// holds now; exits with 0 when the result is `expected`.
[[noreturn]] void DrawUnderMemoryCap(FvQR& qr, int expected) {
    testsupport::limit_memory_to_current_plus(std::size_t{256} << 20);
    qr_test::RasterSink sink(100, 100);
    std::_Exit(CFvBarQRModule().Draw(qr, &sink, 600, 600, 100) == expected ? 0 : 1);
}

// A dummy longer than any symbol takes is refused as too long whatever its
// length, without being made: a length of 2^31 - 1 is refused as one of
// 7,367 is, within 256 MB.
TEST_F(BuiltInQRModule, ADummyLongerThanAnySymbolTakesIsRefusedWithoutBeingMade) {
    FvQR qr;
    qr.Width = qr.Height = 1440000;
    qr.FixedCell = 2;
    qr.DummyCalcSize = 1;
    qr.DummyInput = 1;
    qr.DummyLength = kQRMaxDataLength + 1;
    qr.DrawData = CByteBuffer(std::string("ORVANE"));
    qr_test::RasterSink sink(100, 100);
    const int too_long = CFvBarQRModule().Draw(qr, &sink, 600, 600, 100);
    EXPECT_NE(too_long, 0);
    qr.DummyLength = INT32_MAX;
    EXPECT_EXIT(DrawUnderMemoryCap(qr, too_long), ::testing::ExitedWithCode(0), "");
}

// A parent and two children of 40 bytes' capacity each, side by side.
struct DividedSet {
    FvFedObject form;
    std::vector<FvQR*> symbols;

    DividedSet() {
        FvLayer* layer = form.AppendLayer(std::make_unique<FvLayer>());
        for (int i = 0; i < 3; ++i) {
            auto qr = std::make_unique<FvQR>();
            qr->Name = "QR-" + std::to_string(i + 1);
            qr->DummyInput = 1;
            qr->DummyLength = 40;
            qr->FixedCell = 1;
            qr->CellWidth = qr->CellHeight = 4;
            qr->StartX = (40 + 160 * i) * kPerPixel;
            qr->StartY = 40 * kPerPixel;
            symbols.push_back(static_cast<FvQR*>(layer->AppendObject(std::move(qr))));
        }
        symbols[0]->ChildList = {"QR-2", "QR-3"};
        symbols[1]->Divide = symbols[2]->Divide = 0;
        symbols[1]->ParentQR = symbols[2]->ParentQR = "QR-1";
    }

    qr_test::Raster Draw() {
        qr_test::RasterSink sink(560, 240);
        for (FvQR* symbol : symbols)
            if (symbol->DrawData.GetSize() > 0) {
                EXPECT_EQ(CFvBarQRModule().Draw(*symbol, &sink, 600, 600, 100), 0);
            }
        return sink.raster;
    }
};

std::uint8_t ParityOf(const std::string& data) {
    std::uint8_t parity = 0;
    for (const char c : data) parity ^= static_cast<std::uint8_t>(c);
    return parity;
}

void ExpectJoinedSet(const qr_test::Raster& raster, const std::string& whole, int parts) {
    const auto joined = qr_test::ZbarRead(raster);
    ASSERT_TRUE(joined.has_value());
    EXPECT_EQ(*joined, whole);
    const std::vector<qr_test::ZXingSymbol> read = qr_test::ZXingRead(raster);
    ASSERT_EQ(read.size(), static_cast<std::size_t>(parts + 1)) << "the parts and the set zxing-cpp joined";
    for (const qr_test::ZXingSymbol& s : read) {
        EXPECT_EQ(std::stoi(s.sequence_id), ParityOf(whole)) << "part " << s.sequence_index;
        if (s.sequence_index > 0) {
            EXPECT_EQ(s.sequence_count, parts);
        }
    }
}

TEST_F(BuiltInQRModule, AnAutomaticallyDividedSetCarriesTheParityOfTheWholeMessage) {
    DividedSet set;
    const std::string whole =
        "Deliver 20240501 to Ginza 1-2-3, Chuo-ku, Tokyo; roses 12, lilies 6; card: Happy birthday!";
    ASSERT_GT(whole.size(), 80u);
    set.symbols[0]->Data = CByteBuffer(whole);
    CFvBarQRModule().DivideDataAuto(*set.symbols[0], set.form);
    for (const FvQR* symbol : set.symbols) EXPECT_EQ(symbol->DivideParity, ParityOf(whole));
    ExpectJoinedSet(set.Draw(), whole, 3);
}

TEST_F(BuiltInQRModule, ASetDividedOneByOneCarriesTheParityOfAllItsPieces) {
    DividedSet set;
    set.symbols[0]->DataDivide = kQRDivideOneByOne;
    set.symbols[0]->Data = CByteBuffer(std::string_view("first piece / "));
    set.symbols[2]->Data = CByteBuffer(std::string_view("third symbol, second piece"));
    CFvBarQRModule().DivideDataOneByOne(*set.symbols[0], set.form);
    EXPECT_EQ(set.symbols[2]->DivideIndex, 2);
    ExpectJoinedSet(set.Draw(), "first piece / third symbol, second piece", 2);
}

}  // namespace
}  // namespace fv
