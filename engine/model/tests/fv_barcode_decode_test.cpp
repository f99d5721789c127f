// Barcode objects set up as the automation layer sets them, carried through
// a form file and back, then encoded from their own block and painted in
// all four directions: zbarimg, written by nobody here, must read the data
// and check digits back.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "barcode1d_test_image.h"
#include "engine/model/symbols/fv_barcode.h"
#include "form_test_support.h"

namespace fv {
namespace {

using barcode_test::Mm;

struct Symbol {
    std::int32_t type;
    std::int32_t check;
    std::string data;
    std::string decoded;
};

const Symbol kSymbols[] = {
    // zbar gives Code 39 with its check character, without the asterisks.
    {kBarcodeCode39, 1, "ORVANE-1", "CODE-39:ORVANE-1."},
    {kBarcodeCode39FullAscii, 0, "Ab-1/z", "CODE-39:A+B-1/O+Z"},
    {kBarcodeNw7, 0, "A0123456789B", "Codabar:A0123456789B"},
    {kBarcodeItf, 0, "12345", "I2/5:123457"},
    {kBarcodeJan13, 1, "490123456789", "EAN-13:4901234567894"},
    {kBarcodeJan8, 1, "4901234", "EAN-8:49012347"},
    {kBarcodeUpcA, 1, "03600029145", "UPC-A:036000291452"},
    {kBarcodeUpcE, 1, "0123456", "UPC-E:01234565"},
    {kBarcodeCode128, 1, "Hello World 12345678", "CODE-128:Hello World 12345678"},
    {kBarcodeEan128, 1, "0104912345123459", "CODE-128/GS1:0104912345123459"},
};

// A form with one barcode per symbology and direction, each filled through
// its property codes.
std::unique_ptr<FvFedObject> MakeBarcodeForm() {
    auto form = testing::MakeSampleForm(false);
    FvLayer& layer = *form->Layers[1];
    for (std::int32_t direction = 1; direction <= 4; ++direction) {
        for (const Symbol& s : kSymbols) {
            auto* b = static_cast<FvBarcode*>(layer.AppendObject(std::make_unique<FvBarcode>()));
            CPropertyMap changes;
            changes.SetValue(FvBarcode::kPropCodeBarcodeType, s.type);
            changes.SetValue(FvBarcode::kPropCodeCheckDigit, s.check);
            changes.SetValue(kPropCodeStartX, Mm(100));
            changes.SetValue(kPropCodeStartY, Mm(100));
            changes.SetValue(FvBarcode::kPropCodeWidth, Mm(60));
            changes.SetValue(FvBarcode::kPropCodeHeight, Mm(12));
            changes.SetValue(FvBarcode::kPropCodeDirection, direction);
            changes.SetValue(FvBarcode::kPropCodeData, CByteBuffer(s.data));
            b->ApplyChanges(changes, nullptr);
        }
    }
    form->RebuildObjectMap(true);
    return form;
}

std::string Decode(FvBarcode& barcode) {
    BarcodeEncodeBlock block;
    barcode.GetEncodeParams(block, 300, 300);
    block.data = barcode.Data;
    return barcode_test::FitAndDecode(block);
}

TEST(BarcodeDecode, EverySymbologyReadsBackAfterAFormRoundTrip) {
    auto form = MakeBarcodeForm();
    auto loaded = testing::LoadForm(testing::SaveForm(*form));
    ASSERT_TRUE(loaded);
    std::size_t n = 0;
    for (const auto& object : loaded->Layers[1]->Objects) {
        auto* barcode = dynamic_cast<FvBarcode*>(object.get());
        if (barcode == nullptr) continue;
        const Symbol& s = kSymbols[n % std::size(kSymbols)];
        SCOPED_TRACE(s.data + " direction " + std::to_string(barcode->Direction));
        EXPECT_EQ(barcode->Direction, static_cast<std::int32_t>(1 + n / std::size(kSymbols)));
        EXPECT_EQ(Decode(*barcode), s.decoded);
        std::string text;
        EXPECT_EQ(barcode->GetText(text, barcode->Data), 0);
        ++n;
    }
    EXPECT_EQ(n, 4 * std::size(kSymbols));
}

// The standard customer barcode spans 3.6 mm across its bars whatever
// height the object was given: 42 pixels at 300 dpi.
TEST(BarcodeDecode, StandardCustomerBarcodeSpansThreePointSixMillimetres) {
    for (std::int32_t direction = 1; direction <= 4; ++direction) {
        SCOPED_TRACE(direction);
        FvBarcode b;
        b.BarcodeType = kBarcodeCustomer;
        b.StartX = b.StartY = Mm(50);
        b.Width = Mm(60);
        b.Height = Mm(20);
        b.Direction = direction;
        b.Data = "1600014-1-1-101";
        BarcodeEncodeBlock block;
        b.GetEncodeParams(block, 300, 300);
        block.data = b.Data;
        ASSERT_GT(CountBarcodeBars(block).count(), 0);
        ASSERT_EQ(FitBarcodeWidth(block), kBarcodeOk);
        EXPECT_EQ(block.bars.size(), 67u);  // start 2, 21 symbols of 3, stop 2
        const bool along_x = direction == 1 || direction == 3;
        int low = INT_MAX, high = INT_MIN;
        for (const Rect& r : block.bars) {
            low = std::min(low, along_x ? r.top : r.left);
            high = std::max(high, along_x ? r.bottom : r.right);
        }
        EXPECT_EQ(high - low, 204094 / 4800);
    }
}

}  // namespace
}  // namespace fv
