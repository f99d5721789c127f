// The PDF417 binder bound to the engine's own encoder, as the viewer binds
// it, in a folder without any module file: it is loaded, new objects take
// the encoder's defaults, and PDF417 and macro PDF417 objects drawn through
// the binder's calls become real symbols that zxing-cpp reads.

#include <gtest/gtest.h>

#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_layer.h"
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
}

}  // namespace
}  // namespace fv
