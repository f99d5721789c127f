// The binding without the optional modules: loading fails for good and
// quietly, new objects keep their built-in defaults, the pass-through calls
// answer without calling anything, and the module version is the
// program's. Also the dummy data on which QR cells are sized.

#include <gtest/gtest.h>

#include "engine/barcode/barcode_modules_dummy_data.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/symbols/barcode_modules_pdf.h"
#include "engine/model/symbols/barcode_modules_qr.h"
#include "engine/model/symbols/fv_pdf417.h"
#include "engine/model/symbols/fv_qr.h"
#include "platform/system/file_version_info.h"

// Gives the test program the file version that the PDF binder reports as the module version when
// no module is present.
FV_MODULE_VERSION_INFO("FileVersion=1.2.3.4")

namespace fv {
namespace {

TEST(BarcodeModulesAbsent, LoadFailsOnceAndForAll) {
    // A new PDF417 object asks for its module itself.
    FvPdf417 first;
    // Constructing FvPdf417 above already made the PDF module's load attempt, so the next Load
    // reports that earlier failure with 1, while the QR module's first attempt returns 0.
    EXPECT_FALSE(CFvBarPdfModule::IsLoaded());
    EXPECT_EQ(CFvBarPdfModule::Load(), 1) << "failed before";
    EXPECT_EQ(CFvBarQRModule::Load(), 0) << "the first load fails now";
    EXPECT_EQ(CFvBarQRModule::Load(), 1) << "and is not tried again";
    EXPECT_FALSE(CFvBarQRModule::IsLoaded());
    CFvBarQRModule::Unload();  // nothing to unload
    EXPECT_EQ(CFvBarQRModule::GetModuleHandle(), nullptr);
}

TEST(BarcodeModulesAbsent, ObjectsKeepTheirBuiltInDefaults) {
    FvQR qr;
    EXPECT_EQ(qr.Model, 1);
    EXPECT_EQ(qr.EccLevel, 2);
    EXPECT_EQ(qr.Mask, -1);
    EXPECT_EQ(qr.Version, 0);
    EXPECT_EQ(qr.FixedCell, 2);
    EXPECT_EQ(qr.CellWidth, 5);
    EXPECT_EQ(qr.CellHeight, 5);
    EXPECT_EQ(qr.AdjustType, 1);
    EXPECT_EQ(qr.Direction, 1);
    EXPECT_EQ(qr.DummyLength, 300);
    // SeqNo is the FvObject identifier, so it is checked among the QR defaults.
    EXPECT_EQ(qr.SeqNo, 1) << "a QR object keeps the FvObject identifier";

    FvPdf417 pdf;
    EXPECT_EQ(pdf.ModuleRows, 58);
    EXPECT_EQ(pdf.ModuleColumns, 16);
    EXPECT_EQ(pdf.FixedElement, 1);
    EXPECT_EQ(pdf.ElementWidth, 5);
    EXPECT_EQ(pdf.ElementHeight, 10);
    EXPECT_EQ(pdf.EccLevel, 3);
    EXPECT_EQ(pdf.RatioHeight, 2);
    EXPECT_EQ(pdf.FieldFlag, 1);
}

TEST(BarcodeModulesAbsent, CallsAnswerWithoutTheModule) {
    FvFedObject form;
    FvLayer* layer = form.AppendLayer(std::make_unique<FvLayer>());
    auto* qr = static_cast<FvQR*>(layer->AppendObject(std::make_unique<FvQR>()));
    qr->DrawData = CByteBuffer(std::string_view("data"));
    // The binders are used with neither module loaded, after the failed loads made in the first
    // test.
    CFvBarQRModule module;
    QRParamBlock param{};
    QRDrawBlock draw{};
    // Calls that need the module return the missing-module code, and the check calls answer 0 or
    // false instead of accepting the value or the data.
    EXPECT_EQ(module.DefaultStruct(&param, &draw), CFvBarQRModule::kQRModuleMissing);
    EXPECT_EQ(module.Draw(*qr, nullptr, 600, 600, 100), CFvBarQRModule::kQRModuleMissing);
    EXPECT_EQ(module.CheckParameter(3101, 1), 0);
    CByteBuffer data(std::string_view("abc"));
    EXPECT_FALSE(module.CheckObjectData(*qr, data, false));

    CFvBarPdfModule pdf;
    PdfParamBlock block{};
    EXPECT_EQ(pdf.Initialize(&block), CFvBarPdfModule::kPdfModuleMissing);
    EXPECT_EQ(pdf.CheckParameter(3018, 1), 0);
    EXPECT_EQ(pdf.GetModuleVersion(), "1.2.3.4") << "the program's own version";
}

// Each kind repeats its own pattern cut to the requested length: kind 2 cycles the digits, kinds 1
// and 9 give letters, kinds 3 and 4 repeat fixed byte runs, and a zero or negative length gives no
// data.
TEST(QRDummyData, RepeatsTheKindsPatternToTheLength) {
    struct Case {
        int kind;
        int length;
        std::string expected;
    };
    for (const Case& c : {Case{2, 25, "0123456789012345678901234"}, Case{1, 30, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"},
                          Case{9, 3, "ABC"}, Case{3, 12, "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x10\x01\x02"},
                          Case{4, 5, "\x82\xa0\x82\xa2\x82"}, Case{2, 0, ""}, Case{2, -4, ""}}) {
        CQRDummyData dummy;
        dummy.Generate(c.kind, c.length);
        // A null GetData is taken as no data, which gives the empty expected string for the zero
        // and negative lengths.
        const std::string got = dummy.GetData() != nullptr
                                    ? std::string(reinterpret_cast<const char*>(dummy.GetData()), dummy.GetLength())
                                    : std::string();
        EXPECT_EQ(got, c.expected) << "kind " << c.kind << " length " << c.length;
        EXPECT_EQ(dummy.GetLength(), static_cast<int>(c.expected.size()));
    }
}

}  // namespace
}  // namespace fv
