// The binding with both optional modules present: the QR module beside the
// program, the PDF417 module on the library path (stand-ins that record
// their calls). Loading and reference counts, defaults taken from the
// modules, the blocks built from the objects, the division of a divided QR
// set, and the data checks.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/symbols/barcode_modules_pdf.h"
#include "engine/model/symbols/barcode_modules_qr.h"
#include "engine/model/symbols/fv_macro_pdf.h"
#include "engine/model/symbols/fv_qr.h"
#include "fake_barcode_module.h"
#include "platform/system/file_version_info.h"
#include "testsupport/testsupport.h"

FV_MODULE_VERSION_INFO("FileVersion=1.2.3.4")

namespace fv {
namespace {

// Every test starts with both modules unloaded (not failed), whatever ran
// before it in this process.
class BarcodeModules : public ::testing::Test {
protected:
    // A test may hold several references (it may call Load twice), so each module is unloaded
    // until IsLoaded turns false, not just once.
    void SetUp() override {
        while (CFvBarQRModule::IsLoaded()) CFvBarQRModule::Unload();
        while (CFvBarPdfModule::IsLoaded()) CFvBarPdfModule::Unload();
    }
    // Running the same loop afterwards leaves no reference behind for the next test, whatever this
    // one loaded or where it stopped.
    void TearDown() override { SetUp(); }

    // Reads the fake QR module's call record through the C function it exports. The record lives
    // inside the loaded module and is found through the module's handle, so the QR module must be
    // loaded first.
    static ::FakeQRCalls& QRCalls() {
        auto probe = reinterpret_cast<FakeQRCallsProc>(::dlsym(CFvBarQRModule::GetModuleHandle(), "FakeQRModuleCalls"));
        return *probe();
    }
    // The same for the PDF417 module. Its initialized count shows how many blocks were initialised
    // and not yet released.
    static ::FakePdfCalls& PdfCalls() {
        auto probe =
            reinterpret_cast<FakePdfCallsProc>(::dlsym(CFvBarPdfModule::GetModuleHandle(), "FakePdfModuleCalls"));
        return *probe();
    }
};

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

TEST_F(BarcodeModules, LoadCountsReferencesAndUnloadFreesAtZero) {
    EXPECT_EQ(CFvBarQRModule::Load(), 1) << "the first load answers the new reference count";
    EXPECT_TRUE(CFvBarQRModule::IsLoaded());
    EXPECT_EQ(CFvBarQRModule::Load(), 0) << "a further reference answers 0";
    CFvBarQRModule::Unload();
    EXPECT_TRUE(CFvBarQRModule::IsLoaded());
    CFvBarQRModule::Unload();
    EXPECT_FALSE(CFvBarQRModule::IsLoaded());
    // RTLD_NOLOAD only finds a library that is already resident, so a null answer proves the last
    // Unload really freed it.
    EXPECT_EQ(::dlopen("libFvBarQR.so", RTLD_NOW | RTLD_NOLOAD), nullptr) << "freed at the last reference";
    EXPECT_EQ(CFvBarQRModule::Load(), 1) << "an unloaded module loads again";

    // The PDF417 binder answers the module's version check whenever it is loaded.
    EXPECT_EQ(CFvBarPdfModule::Load(), 1);
    // Unlike the QR binder, a second Load still answers 1, which is the fake's FvPdfVersionCheck
    // result and not a reference count.
    EXPECT_EQ(CFvBarPdfModule::Load(), 1);
    EXPECT_TRUE(CFvBarPdfModule::IsLoaded());
}

TEST_F(BarcodeModules, ModulesAreFoundBesideTheProgramAndOnTheLibraryPath) {
    ASSERT_EQ(CFvBarQRModule::Load(), 1);
    ASSERT_EQ(CFvBarPdfModule::Load(), 1);
    const std::string qr = CFileVersionInfo::GetModuleFileName(CFvBarQRModule::GetModuleHandle());
    const std::string pdf = CFileVersionInfo::GetModuleFileName(CFvBarPdfModule::GetModuleHandle());
    // The QR module is opened from the folder named by BESIDE_FOLDER, so the whole file name is
    // compared.
    EXPECT_EQ(qr, std::string(BESIDE_FOLDER) + "/libFvBarQR.so");
    // The PDF417 module is found through the library search path, so only the end of its name is
    // checked.
    EXPECT_NE(pdf.find("library_path/libFvBarPdf.so"), std::string::npos) << pdf;
}

TEST_F(BarcodeModules, ModuleVersionIsTheBoundModulesElseTheProgramsOwn) {
    // No module is bound yet, so the answer is the program's own version from the top of this
    // file.
    EXPECT_EQ(CFvBarPdfModule().GetModuleVersion(), "1.2.3.4");
    ASSERT_EQ(CFvBarPdfModule::Load(), 1);
    // After Load, the version comes from the fake module's own FV_MODULE_VERSION_INFO.
    EXPECT_EQ(CFvBarPdfModule().GetModuleVersion(), "9.9.9.9");
}

TEST_F(BarcodeModules, NewObjectsTakeTheModulesDefaults) {
    {
        FvQR unbound;
        // EccLevel 2 is the built-in fallback. The fake module's default is 3, so the two can be
        // told apart.
        EXPECT_EQ(unbound.EccLevel, 2) << "not loaded yet: the fallback";
    }
    ASSERT_EQ(CFvBarQRModule::Load(), 1);
    FvQR qr;
    EXPECT_EQ(qr.Model, 0);
    EXPECT_EQ(qr.EccLevel, 3);
    EXPECT_EQ(qr.Mask, 4);
    EXPECT_EQ(qr.Version, 7);
    // FillColor, FixedCell, the cell sizes and corrections, AdjustType and Direction come from the
    // draw block of the fake's FvQRDefaultStruct (Color, CellMode, ResolutionMode and so on).
    // Model, EccLevel, Mask and Version come from its parameter block.
    EXPECT_EQ(qr.FillColor, 0x123456u);
    EXPECT_EQ(qr.FixedCell, 1);
    EXPECT_EQ(qr.CellWidth, 7);
    EXPECT_EQ(qr.CellHeight, 8);
    EXPECT_EQ(qr.CorrectWidth, 1);
    EXPECT_EQ(qr.CorrectHeight, 2);
    EXPECT_EQ(qr.AdjustType, 4);
    EXPECT_EQ(qr.Direction, 3);
    EXPECT_EQ(qr.DummyLength, 300) << "not a module parameter";

    // The PDF417 constructor loads the module itself and hands its block back.
    FvPdf417 pdf;
    // Nothing in this test loaded the PDF417 module; the constructor did, and the loop in TearDown
    // unloads that reference too.
    ASSERT_TRUE(CFvBarPdfModule::IsLoaded());
    EXPECT_EQ(pdf.ModuleRows, 40);
    EXPECT_EQ(pdf.ModuleColumns, 12);
    EXPECT_EQ(pdf.AdjustType, 4);
    EXPECT_EQ(pdf.FixedElement, 1) << "the block holds FixedElement + 1";
    EXPECT_EQ(pdf.EccSelect, 2);
    EXPECT_EQ(pdf.EccLevel, 5);
    EXPECT_EQ(pdf.Direction, 3) << "rotation 512";
    // DummyDataType takes the block's DummyKind, which is 2 in the fake.
    EXPECT_EQ(pdf.DummyDataType, 2);
    EXPECT_EQ(pdf.DummyLength, 120);
    EXPECT_EQ(pdf.RatioHeight, 3);
    EXPECT_EQ(pdf.FieldFlag, 1);
    EXPECT_EQ(pdf.Data.GetSize(), 0u);
    // FvPdfInitialize raised the count to 1 for the constructor's block and FvPdfRelease lowered
    // it again, so 0 shows the block was not kept.
    EXPECT_EQ(PdfCalls().initialized, 0) << "the defaults' block was released";
}

TEST_F(BarcodeModules, QRDrawSizesCellsOnTheDummyDataThenDrawsThePiece) {
    ASSERT_EQ(CFvBarQRModule::Load(), 1);
    FvQR qr;
    qr.StartX = 1000;
    qr.StartY = 2000;
    qr.Width = qr.Height = 300000;
    qr.FillColor = 0x0000FF;
    qr.Direction = 2;
    qr.FixedCell = 2;
    qr.AdjustType = 1;
    // With FixedCell 2 and DummyCalcSize set, the binding first sizes the cells on dummy data;
    // DummyInput 1 makes it generate that data.
    qr.DummyCalcSize = 1;
    qr.DummyInput = 1;
    qr.DummyDataType = 2;
    qr.DummyLength = 25;
    qr.DrawData = CByteBuffer(std::string_view("payload"));
    // DivideIndex 2 of DivideTotal 3 turns on structured append as part 2 of 3, which is checked
    // at the end.
    qr.DivideIndex = 2;
    qr.DivideTotal = 3;
    int dc = 0;
    // Draw takes the device context, the two resolutions and the scale, and answers the module's
    // result, which is 0 from the fake.
    EXPECT_EQ(CFvBarQRModule().Draw(qr, &dc, 600, 600, 50), 0);

    ::FakeQRCalls& calls = QRCalls();
    // One sizing call, then one draw. The fake's FvQRDummyCalcSize answers CellMode 1 with cells
    // of 3 by 3, and those values reach FvQRDraw.
    EXPECT_EQ(calls.dummy_calc_calls, 1);
    // DummyDataType 2 with DummyLength 25 yields 25 digits that run from 0 to 9 and start over.
    EXPECT_EQ(calls.last_dummy_data, "0123456789012345678901234");
    EXPECT_EQ(calls.last_dummy_draw.CellMode, 2) << "sized from width and height";
    EXPECT_EQ(calls.draw_calls, 1);
    EXPECT_EQ(calls.last_data, "payload");
    EXPECT_EQ(calls.last_draw.CellMode, 1) << "the cell size the dummy data fixed";
    EXPECT_EQ(calls.last_draw.CellWidth, 3);
    EXPECT_EQ(calls.last_draw.Dc, &dc);
    EXPECT_EQ(calls.last_draw.DpiX, 600);
    EXPECT_EQ(calls.last_draw.Scale, 50);
    EXPECT_EQ(calls.last_draw.Color, 0x0000FFu);
    EXPECT_EQ(calls.last_draw.X, 1000);
    EXPECT_EQ(calls.last_draw.Y, 2000);
    EXPECT_EQ(calls.last_draw.Width, 300000);
    // AdjustType 1 is passed on as the draw block's ResolutionMode.
    EXPECT_EQ(calls.last_draw.ResolutionMode, 1);
    EXPECT_EQ(calls.last_draw.Direction, 2);
    EXPECT_EQ(calls.last_param.StructuredAppend, 1);
    EXPECT_EQ(calls.last_param.PartNumber, 2);
    EXPECT_EQ(calls.last_param.PartCount, 3);

    // A fixed cell size needs no dummy data; the dummy text stands in when
    // nothing is generated.
    qr.FixedCell = 1;
    CFvBarQRModule().Draw(qr, &dc, 600, 600, 100);
    // FixedCell 1 skips the sizing pass, so dummy_calc_calls stays at 1 while the draw still runs.
    EXPECT_EQ(calls.dummy_calc_calls, 1);
    qr.FixedCell = 2;
    qr.DummyInput = 0;
    qr.DummyData = "あいう";
    CFvBarQRModule().Draw(qr, &dc, 600, 600, 100);
    // With DummyInput 0, the object's DummyData text is sized instead. It is handed over as the
    // multibyte bytes the binding converts it to.
    EXPECT_EQ(calls.last_dummy_data, "\x82\xa0\x82\xa2\x82\xa4");
}

// A parent and two children of 100 bytes' capacity each, in one layer.
struct DividedSet {
    FvFedObject form;
    FvQR* parent;
    FvQR* first;
    FvQR* second;

    DividedSet() {
        FvLayer* layer = form.AppendLayer(std::make_unique<FvLayer>());
        auto make = [&](const char* name) {
            auto qr = std::make_unique<FvQR>();
            qr->Name = name;
            qr->DummyInput = 1;
            // DummyLength 100 gives each symbol the 100-byte share that the automatic division
            // test cuts by.
            qr->DummyLength = 100;
            return static_cast<FvQR*>(layer->AppendObject(std::move(qr)));
        };
        // The children come first in the layer: they are found by name.
        first = make("QR-2");
        second = make("QR-3");
        parent = make("QR-1");
        // Only the parent lists its children; each child names the parent back through ParentQR.
        parent->ChildList = {"QR-2", "QR-3"};
        first->Divide = second->Divide = 0;
        first->ParentQR = second->ParentQR = "QR-1";
    }
};

TEST_F(BarcodeModules, AutomaticDivisionCutsTheParentsDataOverTheSet) {
    struct Case {
        std::size_t length;
        std::size_t pieces[3];
        int total;
    };
    // Traced: 250 bytes give pieces of 100, 100 and 50. 150 bytes fill the parent and half of
    // QR-2, leaving QR-3 out of a set of 2. 350 bytes fill all three symbols, and the last 50 get
    // no symbol.
    for (const Case& c : {Case{300, {100, 100, 100}, 3}, Case{250, {100, 100, 50}, 3}, Case{150, {100, 50, 0}, 2},
                          Case{350, {100, 100, 100}, 3}}) {
        SCOPED_TRACE(c.length);
        DividedSet set;
        set.parent->Data = CByteBuffer(Repeat('d', c.length));
        // No module is loaded here: the cut needs only the objects and the form.
        CFvBarQRModule().DivideDataAuto(*set.parent, set.form);
        FvQR* symbols[] = {set.parent, set.first, set.second};
        int expected_index = 0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(symbols[i]->DrawData.GetSize(), c.pieces[i]);
            // Indices count only the symbols that got a piece, in the order parent, QR-2, QR-3. A
            // symbol without a piece gets index and total 0.
            EXPECT_EQ(symbols[i]->DivideIndex, c.pieces[i] > 0 ? ++expected_index : 0);
            EXPECT_EQ(symbols[i]->DivideTotal, c.pieces[i] > 0 ? c.total : 0);
        }
    }
}

TEST_F(BarcodeModules, DividedDataCheckRefusesWhatDoesNotFitTheSet) {
    ASSERT_EQ(CFvBarQRModule::Load(), 1);
    DividedSet set;
    CFvBarQRModule module;
    CByteBuffer fits(Repeat('d', 300));
    CByteBuffer too_long(Repeat('d', 350));
    // 300 bytes cut into three pieces of 100, and each piece is accepted by the fake
    // FvQRCheckData, whose limit is 100 bytes.
    EXPECT_TRUE(module.CheckDividedData(*set.parent, fits, set.form));
    EXPECT_FALSE(module.CheckDividedData(*set.parent, too_long, set.form)) << "50 bytes left after the last symbol";
    EXPECT_EQ(QRCalls().last_param.StructuredAppend, 1) << "each piece is checked as part 1 of 1";
    EXPECT_EQ(QRCalls().last_param.PartCount, 1);
    EXPECT_EQ(set.parent->DrawData.GetSize(), 0u) << "the check works on copies";

    set.second->Name = "renamed";
    // Renaming QR-3 breaks the lookup by name from the parent's ChildList, so the check fails even
    // though the data would fit.
    EXPECT_FALSE(module.CheckDividedData(*set.parent, fits, set.form)) << "a child that is missing";
}

TEST_F(BarcodeModules, OneByOneDivisionKeepsEachSymbolsDataUnlessTheParentHasNone) {
    DividedSet set;
    set.parent->DataDivide = kQRDivideOneByOne;
    set.parent->Data = CByteBuffer(std::string_view("parent"));
    set.second->Data = CByteBuffer(std::string_view("second"));
    // No module is loaded; one-by-one division only hands out each symbol's own Data.
    CFvBarQRModule().DivideDataOneByOne(*set.parent, set.form);
    EXPECT_EQ(set.parent->DrawData.View(), "parent");
    EXPECT_EQ(set.parent->DivideIndex, 1);
    // QR-2 has no data, so it is left out: it keeps index 0, and QR-3 becomes part 2 of 2.
    EXPECT_EQ(set.first->DrawData.GetSize(), 0u);
    EXPECT_EQ(set.first->DivideIndex, 0);
    EXPECT_EQ(set.second->DrawData.View(), "second");
    EXPECT_EQ(set.second->DivideIndex, 2);
    EXPECT_EQ(set.second->DivideTotal, 2);

    // With the parent empty, nothing in the set gets data, not even QR-3's own: every piece, index
    // and total is cleared.
    set.parent->Data = CByteBuffer();
    CFvBarQRModule().DivideDataOneByOne(*set.parent, set.form);
    for (const FvQR* symbol : {set.parent, set.first, set.second}) {
        EXPECT_EQ(symbol->DrawData.GetSize(), 0u);
        EXPECT_EQ(symbol->DivideIndex, 0);
        EXPECT_EQ(symbol->DivideTotal, 0);
    }
}

TEST_F(BarcodeModules, ObjectDataCheckRereadsTheFileItNames) {
    ASSERT_EQ(CFvBarQRModule::Load(), 1);
    testsupport::TempDir dir;
    testsupport::write_file(dir / "data.bin", Repeat('x', 80));
    testsupport::write_file(dir / "big.bin", Repeat('x', 180));
    FvQR qr;
    // kQRDataFile makes the buffer hold the name of a file to read, not the data itself.
    qr.DataType = kQRDataFile;
    CFvBarQRModule module;
    CByteBuffer name((dir / "data.bin").string());
    EXPECT_TRUE(module.CheckObjectData(qr, name, true));
    EXPECT_EQ(name.GetSize(), 80u) << "the file's contents replace the name";
    CByteBuffer big((dir / "big.bin").string());
    // 180 bytes exceed the fake module's 100-byte limit.
    EXPECT_FALSE(module.CheckObjectData(qr, big, true));
    CByteBuffer missing((dir / "none.bin").string());
    // A file that cannot be read also fails the check.
    EXPECT_FALSE(module.CheckObjectData(qr, missing, true));
    EXPECT_EQ(QRCalls().last_param.StructuredAppend, 0) << "a single symbol";
    // CheckParameter forwards to the module's FvQRCheckParameter. The fake answers 1 only for code
    // 3101 with a value from 0 to 3.
    EXPECT_EQ(module.CheckParameter(3101, 3), 1);
    EXPECT_EQ(module.CheckParameter(3101, 4), 0);
}

TEST_F(BarcodeModules, PdfBlockIsFilledFromTheObjectAndReadBack) {
    ASSERT_EQ(CFvBarPdfModule::Load(), 1);
    FvMacroPdf macro;
    macro.StartX = 10;
    macro.Width = 500;
    macro.BarcodeColor = 0xABCDEF;
    // FixedElement 0 is written as ElementMode 1, because the block holds the object's value plus
    // one.
    macro.FixedElement = 0;
    macro.Direction = kDirectionQuarter;
    macro.DummyData = "ダミー";
    macro.SenderID = "送信元";
    macro.FileID = "F1";
    macro.DataDivide = 0;
    macro.ChildList = {"a", "b"};
    macro.Data = CByteBuffer(std::string_view("xyz"));
    PdfParamBlock block{};
    CFvBarPdfModule module;
    module.FillParamBlock(block, macro);
    EXPECT_EQ(block.Left, 10);
    EXPECT_EQ(block.Width, 500);
    EXPECT_EQ(block.Color, 0xABCDEFu);
    EXPECT_EQ(block.ElementMode, 1);
    // kDirectionQuarter is written as rotation 768; the loop below maps rotations back to
    // directions.
    EXPECT_EQ(block.Rotation, 768);
    // Macro is 1 for this macro symbol, and ChildCount counts the names in ChildList.
    EXPECT_EQ(block.Macro, 1);
    EXPECT_EQ(block.ChildCount, 2);
    // DataDivide 0 is written as DivideAuto 1.
    EXPECT_EQ(block.DivideAuto, 1);
    EXPECT_EQ(block.DataLength, 3);
    // Text fields hold the converted multibyte bytes; plain ASCII such as F1 passes through
    // unchanged.
    EXPECT_STREQ(block.DummyText, "\x83\x5f\x83\x7e\x81\x5b");
    EXPECT_STREQ(block.SenderID, "\x91\x97\x90\x4d\x8c\xb3");
    EXPECT_STREQ(block.FileID, "F1");

    // StoreParamBlock maps rotations 0, 256, 512 and 768 to Direction 1, 4, 3 and 2. Any other
    // value, such as 100, falls back to 1.
    for (const auto& [rotation, direction] : {std::pair{0, 1}, {256, 4}, {512, 3}, {768, 2}, {100, 1}}) {
        block.Rotation = rotation;
        FvMacroPdf back;
        CFvBarPdfModule::StoreParamBlock(back, block);
        EXPECT_EQ(back.Direction, direction) << rotation;
        // ElementMode 1 reads back as FixedElement 0, and the texts convert back to their original
        // form.
        EXPECT_EQ(back.FixedElement, 0);
        EXPECT_EQ(back.DummyData, "ダミー");
        EXPECT_EQ(back.SenderID, "送信元");
        EXPECT_EQ(back.Data.GetSize(), 3u) << "as many bytes as the block names, none copied";
    }
}

// A macro symbol and two children in a form.
struct MacroSet {
    FvFedObject form;
    FvMacroPdf* macro;
    FvPdf417* first;
    FvPdf417* second;

    MacroSet() {
        FvLayer* layer = form.AppendLayer(std::make_unique<FvLayer>());
        auto child = [&](const char* name) {
            auto pdf = std::make_unique<FvPdf417>();
            pdf->Name = name;
            // Each child's DummyData is its own name, so the fake's child_names (taken from
            // DummyText) shows which block belonged to which child, and in what order.
            pdf->DummyData = name;
            pdf->ParentMacroPdf = "M";
            return static_cast<FvPdf417*>(layer->AppendObject(std::move(pdf)));
        };
        auto parent = std::make_unique<FvMacroPdf>();
        parent->Name = "M";
        parent->ChildList = {"C1", "C2"};
        // Unlike the QR set, the parent comes first in the layer.
        macro = static_cast<FvMacroPdf*>(layer->AppendObject(std::move(parent)));
        first = child("C1");
        second = child("C2");
    }
};

TEST_F(BarcodeModules, MacroDataCheckEncodesTheGroupAndReleasesEveryBlock) {
    ASSERT_EQ(CFvBarPdfModule::Load(), 1);
    CFvBarPdfModule module;
    {
        MacroSet set;
        set.macro->Data = CByteBuffer(Repeat('m', 250));
        CByteBuffer buffer;
        // With DataDivide not set, the 250 bytes go to the module in the parent's block, so each
        // child block arrives with DataLength 0.
        EXPECT_TRUE(module.CheckMacroData(*set.macro, set.form, buffer));
        ::FakePdfCalls& calls = PdfCalls();
        EXPECT_EQ(calls.macro_encode_calls, 1);
        EXPECT_EQ(calls.child_names, (std::vector<std::string>{"C1", "C2"}));
        EXPECT_EQ(calls.child_data_lengths, (std::vector<int>{0, 0})) << "the module cuts the parent's data";
        EXPECT_NE(calls.last_block.TimestampValue, 0) << "stamped when checked";
        EXPECT_EQ(calls.initialized, 0) << "every block released";

        set.macro->Data = CByteBuffer(Repeat('m', 301));
        // 301 bytes exceed the fake's limit of 100 per symbol in the group, which is 300 for a
        // parent and two children.
        EXPECT_FALSE(module.CheckMacroData(*set.macro, set.form, buffer));

        // Dividing one by one, each child brings its own data.
        set.macro->DataDivide = 1;
        set.macro->Data = CByteBuffer(Repeat('m', 50));
        set.second->Data = CByteBuffer(Repeat('s', 7));
        EXPECT_TRUE(module.CheckMacroData(*set.macro, set.form, buffer));
        // C1 brings no data and C2 brings its 7 bytes.
        EXPECT_EQ(calls.child_data_lengths, (std::vector<int>{0, 7}));

        set.second->Name = "gone";
        EXPECT_FALSE(module.CheckMacroData(*set.macro, set.form, buffer)) << "a missing child";
        // Even when a child is missing, the blocks already initialised are released.
        EXPECT_EQ(calls.initialized, 0);
    }
    // The count is still 0 after the set and its objects are destroyed.
    EXPECT_EQ(PdfCalls().initialized, 0);
    // The fake's FvPdfCheckParameter accepts code 3018 only with values up to 1000.
    EXPECT_EQ(module.CheckParameter(3018, 1000), 1);
    EXPECT_EQ(module.CheckParameter(3018, 1001), 0);
}

}  // namespace
}  // namespace fv
