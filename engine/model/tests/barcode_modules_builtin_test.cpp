<<<<<<< HEAD
// The QR binder bound to the engine's own encoder, as a host that carries
// the encoder does, with no module file anywhere: loading state and
// references, defaults, checks, and real symbols drawn through the binder,
// read back by zbarimg and zxing-cpp (a divided set joined, every part
// with the parity of the whole message).
=======
// The PDF417 binder bound to the engine's own encoder, as the viewer binds
// it, in a folder without any module file: it is loaded, new objects take
// the encoder's defaults, and PDF417 and macro PDF417 objects drawn through
// the binder's calls become real symbols that zxing-cpp reads.
>>>>>>> main

#include <gtest/gtest.h>

#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_layer.h"
<<<<<<< HEAD
#include "engine/model/symbols/barcode_modules_qr.h"
#include "engine/model/symbols/fv_qr.h"
#include "qr_test_support.h"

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
            if (symbol->DrawData.GetSize() > 0) EXPECT_EQ(CFvBarQRModule().Draw(*symbol, &sink, 600, 600, 100), 0);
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
        if (s.sequence_index > 0) EXPECT_EQ(s.sequence_count, parts);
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
=======
#include "engine/model/symbols/barcode_modules_pdf.h"
#include "engine/model/symbols/fv_macro_pdf.h"
#include "pdf417_test_image.h"
#include "platform/text/cp932.h"

namespace fv {
namespace {
using namespace pdf417_test;

constexpr std::int32_t kInch = 1440000;

class BuiltInPdf417 : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(CFvBarPdfModule::MarkLoaded(), 1); }
    void TearDown() override {
        while (CFvBarPdfModule::IsLoaded()) CFvBarPdfModule::Unload();
    }
};

TEST_F(BuiltInPdf417, LoadedWithoutAnyModuleFile) {
    EXPECT_TRUE(CFvBarPdfModule::IsLoaded());
    EXPECT_EQ(CFvBarPdfModule::GetModuleHandle(), nullptr) << "no file behind it";
    EXPECT_EQ(CFvBarPdfModule::Load(), 1) << "one more reference, and the version check's answer";
    CFvBarPdfModule::Unload();
    EXPECT_TRUE(CFvBarPdfModule::IsLoaded());
    EXPECT_EQ(CFvBarPdfModule().CheckParameter(3001, 8), 1);
    EXPECT_EQ(CFvBarPdfModule().CheckParameter(3001, 9), 0);
    // Released to the end, the binder looks for the module file again, which is not there.
    CFvBarPdfModule::Unload();
    EXPECT_FALSE(CFvBarPdfModule::IsLoaded());
    EXPECT_EQ(CFvBarPdfModule::Load(), 0);
    EXPECT_FALSE(CFvBarPdfModule::IsLoaded());
}

TEST_F(BuiltInPdf417, NewObjectsTakeTheEncodersDefaults) {
    FvPdf417 pdf;
    EXPECT_EQ(pdf.ModuleRows, 58);
    EXPECT_EQ(pdf.ModuleColumns, 16);
    EXPECT_EQ(pdf.FixedElement, 1) << "element mode 2";
    EXPECT_EQ(pdf.EccSelect, 1);
    EXPECT_EQ(pdf.EccPercent, 10);
    EXPECT_EQ(pdf.DummyLength, 300);
    EXPECT_EQ(pdf.RatioHeight, 2);
    EXPECT_EQ(pdf.AdjustType, 1);
}

// Draws one object as the renderer does: block from the object, drawing
// fields, Draw, Release. The painted symbol as an image.
GreyImage DrawObject(FvPdf417& pdf, int* result) {
    CFvBarPdfModule module;
    PdfParamBlock& block = pdf.ModuleWork.Block;
    CByteBuffer buffer;
    EXPECT_TRUE(module.FillBlockWithData(pdf, block, buffer));
    RectRecorder sink({300, 300});
    module.FillDrawBlock(block, &sink, 100, {300, 300});
    *result = module.Draw(&block);
    module.Release(&block);
    pdf.ModuleWork.Initialized = false;
    return RenderRects(sink.rects, 20);
}

TEST_F(BuiltInPdf417, ObjectsDrawnThroughTheBinderAreRealSymbols) {
    testsupport::TempDir dir("pdf417-builtin");
    KeepWhenAsked(dir);
    const std::string texts[] = {"ORDER 2024-0001 花束 ご注文ありがとうございます", "12345678901234567890123456789"};
    std::vector<std::filesystem::path> files;
    std::vector<std::string> data;
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        FvPdf417 pdf;
        data.push_back(platform::text::to_cp932(texts[i], platform::text::Unencodable::Substitute));
        pdf.Data = CByteBuffer(std::string_view(data.back()));
        pdf.StartX = kInch / 2;
        pdf.StartY = kInch / 2;
        pdf.Width = 2 * kInch;
        pdf.Height = kInch;
        pdf.Direction = i == 0 ? 1 : 2;
        int result = -99;
        const GreyImage image = DrawObject(pdf, &result);
        ASSERT_EQ(result, 0);
        EXPECT_GT(pdf.ModuleWork.Block.ElementWidth, 1) << "sized on the dummy data to fill two inches";
        files.push_back(dir / ("object-" + std::to_string(i) + ".png"));
        WritePng(files.back(), image);
    }
    const std::vector<Decoded> decoded = DecodePdf417(files);
    for (std::size_t i = 0; i < files.size(); ++i) {
        ASSERT_TRUE(decoded[i].found) << files[i];
        EXPECT_EQ(decoded[i].bytes, data[i]);
    }
    EXPECT_EQ(decoded[1].rotation, -90) << "Direction 2 turns the symbol";
}

// A macro symbol and two children in one layer, cutting the parent's data.
struct MacroForm {
    FvFedObject form;
    FvMacroPdf* macro;
    std::vector<FvPdf417*> children;

    MacroForm() {
        FvLayer* layer = form.AppendLayer(std::make_unique<FvLayer>());
        layer->PrintDpiX = layer->PrintDpiY = 300;
        auto parent = std::make_unique<FvMacroPdf>();
        parent->Name = "M";
        parent->ChildList = {"C1", "C2"};
        parent->BlockCount = 1;
        parent->Checksum = 1;
        parent->FileName = "DELIVERY.CSV";
        macro = static_cast<FvMacroPdf*>(layer->AppendObject(std::move(parent)));
        for (const char* name : {"C1", "C2"}) {
            auto pdf = std::make_unique<FvPdf417>();
            pdf->Name = name;
            pdf->ParentMacroPdf = "M";
            children.push_back(static_cast<FvPdf417*>(layer->AppendObject(std::move(pdf))));
        }
        for (FvPdf417* p : {static_cast<FvPdf417*>(macro), children[0], children[1]}) {
            p->DummyLength = 120;  // each symbol's share of the data
            p->Width = 2 * kInch;
        }
    }
};

TEST_F(BuiltInPdf417, MacroObjectsThroughTheBinder) {
    testsupport::TempDir dir("pdf417-builtin");
    KeepWhenAsked(dir);
    CFvBarPdfModule module;
    MacroForm set;
    std::string data;
    for (int i = 0; i < 300; ++i) data.push_back(static_cast<char>(i * 7 + 3));
    CByteBuffer buffer;

    // The automation's check: 360 bytes fit the three symbols, 361 do not.
    set.macro->Data = CByteBuffer(std::string(361, 'x'));
    EXPECT_FALSE(module.CheckMacroData(*set.macro, set.form, buffer));
    set.macro->Data = CByteBuffer(std::string_view(data));
    EXPECT_TRUE(module.CheckMacroData(*set.macro, set.form, buffer));

    // Drawing: encode the group once, then each symbol on its own sink.
    PdfParamBlock& parent = set.macro->ModuleWork.Block;
    ASSERT_TRUE(module.FillBlockWithData(*set.macro, parent, buffer));
    RectRecorder sinks[3];
    module.FillDrawBlock(parent, &sinks[0], 100, {300, 300});
    ASSERT_TRUE(module.PrepareMacroChildren(*set.macro, set.form, &sinks[1], 100));
    ASSERT_EQ(module.MacroEncode(&parent), 0);
    set.children[1]->ModuleWork.Block.Dc = &sinks[2];
    std::vector<std::filesystem::path> files;
    PdfParamBlock* blocks[] = {&parent, &set.children[0]->ModuleWork.Block, &set.children[1]->ModuleWork.Block};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(module.MacroDraw(blocks[i]), 0);
        files.push_back(dir / ("segment-" + std::to_string(i) + ".png"));
        WritePng(files.back(), RenderRects(sinks[i].rects, 20));
    }
    module.Release(&parent);
    set.macro->ModuleWork.Initialized = false;
    module.FreeMacroChildren(*set.macro, set.form);

    std::string joined;
    const std::vector<Decoded> decoded = DecodePdf417(files, &joined);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(decoded[i].found) << files[i];
        EXPECT_EQ(decoded[i].segmentNumber, i + 1);
        EXPECT_EQ(decoded[i].segmentCount, 3);
        EXPECT_EQ(decoded[i].fileId, decoded[0].fileId);
    }
    EXPECT_EQ(joined, data);
>>>>>>> main
}

}  // namespace
}  // namespace fv
