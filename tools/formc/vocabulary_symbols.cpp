// Barcodes, QR symbols (with divided sets), PDF417 and macro PDF417. The
// defaults of the two-dimensional symbols are the built-in ones, never a
// barcode module's.

#include "engine/model/symbols/fv_barcode.h"
#include "engine/model/symbols/fv_macro_pdf.h"
#include "engine/model/symbols/fv_pdf417.h"
#include "engine/model/symbols/fv_qr.h"
#include "tools/formc/vocabulary_parts.h"

namespace formc {
namespace {

using namespace fv;

// Uses C's own URL and Expire members (inherited or declared), unlike the PDF417 helper, which
// names FvPdf417's.
template <class C>
void AddExpiry(KindBuilder<C>& k) {
    k.Text("URL", &C::URL).Int("Expire", &C::Expire, 0);
}

ElementKind QRKind() {
    KindBuilder<FvQR> k("FvQR");
    AddObjectAttributes(k);
    // A QR symbol takes the shared object attributes but no pen and fill, and has its own
    // FillColor.
    k.Int("FieldFlag", &FvQR::FieldFlag, 1)
        .Int("FieldNumber", &FvQR::FieldNumber, 0)
        .Int("Width", &FvQR::Width, 0)
        .Int("Height", &FvQR::Height, 0)
        .Color("FillColor", &FvQR::FillColor, 0)
        .Int("Direction", &FvQR::Direction, 1)
        .Int("Divide", &FvQR::Divide, 1)
        .Int("Model", &FvQR::Model, 1)
        .Int("EccLevel", &FvQR::EccLevel, 2)
        .Int("Mask", &FvQR::Mask, -1)
        .Int("Version", &FvQR::Version, 0)
        .Int("DataType", &FvQR::DataType, 0)
        .Int("DummyInput", &FvQR::DummyInput, 1)
        .Int("DummyDataType", &FvQR::DummyDataType, 1)
        .Text("DummyData", &FvQR::DummyData)
        .Int("DummyLength", &FvQR::DummyLength, 300)
        .Int("AdjustType", &FvQR::AdjustType, 1)
        .Int("Reserved", &FvQR::Reserved, 0)
        .Int("CellWidth", &FvQR::CellWidth, 5)
        .Int("CellHeight", &FvQR::CellHeight, 5)
        .Int("CorrectWidth", &FvQR::CorrectWidth, 0)
        .Int("CorrectHeight", &FvQR::CorrectHeight, 0)
        .Int("FixedCell", &FvQR::FixedCell, 2)
        .Int("DummyCalcSize", &FvQR::DummyCalcSize, 1)
        .Int("DataDivide", &FvQR::DataDivide, 0)
        .Text("ParentQR", &FvQR::ParentQR);
    // URL and Expire follow the attributes above, then the data as child content.
    AddExpiry(k);
    // Data is written as plain text when it reads back unchanged, otherwise in hex. Each <Child>
    // text must have a code-page-932 form.
    k.Bytes("Data", &FvQR::Data).TextList("Child", &FvQR::ChildList);
    return k.Build();
}

// Shared by PDF417 and macro PDF417. The member pointers are FvPdf417's, so C must be FvPdf417 or
// derive from it.
template <class C>
void AddPdf417Attributes(KindBuilder<C>& k) {
    AddObjectAttributes(k);
    k.Int("FieldFlag", &FvPdf417::FieldFlag, 1)
        .Int("FieldNumber", &FvPdf417::FieldNumber, 0)
        .Int("Width", &FvPdf417::Width, 0)
        .Int("Height", &FvPdf417::Height, 0)
        .Color("BarcodeColor", &FvPdf417::BarcodeColor, 0)
        .Int("Direction", &FvPdf417::Direction, 1)
        .Int("DummyInput", &FvPdf417::DummyInput, 1)
        .Int("DummyDataType", &FvPdf417::DummyDataType, 1)
        .Text("DummyData", &FvPdf417::DummyData)
        .Int("DummyLength", &FvPdf417::DummyLength, 300)
        .Int("DummyCalcSize", &FvPdf417::DummyCalcSize, 1)
        .Int("FixedModule", &FvPdf417::FixedModule, 1)
        .Int("AutoRows", &FvPdf417::AutoRows, 1)
        .Int("ModuleRows", &FvPdf417::ModuleRows, 58)
        .Int("AutoCols", &FvPdf417::AutoCols, 1)
        .Int("ModuleColumns", &FvPdf417::ModuleColumns, 16)
        .Int("AdjustType", &FvPdf417::AdjustType, 1)
        .Int("Reserved", &FvPdf417::Reserved, 0)
        .Int("FixedElement", &FvPdf417::FixedElement, 1)
        .Int("ElementWidth", &FvPdf417::ElementWidth, 5)
        .Int("ElementHeight", &FvPdf417::ElementHeight, 10)
        .Int("AspectWidth", &FvPdf417::AspectWidth, 2)
        .Int("AspectHeight", &FvPdf417::AspectHeight, 1)
        .Int("CorrectWidth", &FvPdf417::CorrectWidth, 0)
        .Int("CorrectHeight", &FvPdf417::CorrectHeight, 0)
        .Int("EccSelect", &FvPdf417::EccSelect, 1)
        .Int("EccLevel", &FvPdf417::EccLevel, 3)
        .Int("EccPercent", &FvPdf417::EccPercent, 10)
        .Int("Flip", &FvPdf417::Flip, 0)
        .Int("Invert", &FvPdf417::Invert, 0)
        .Int("Truncate", &FvPdf417::Truncate, 0)
        .Int("GroupFlag", &FvPdf417::GroupFlag, 0)
        .Int("RatioWidth", &FvPdf417::RatioWidth, 1)
        .Int("RatioHeight", &FvPdf417::RatioHeight, 2)
        .Text("ParentMacroPdf", &FvPdf417::ParentMacroPdf);
    k.Text("URL", &FvPdf417::URL).Int("Expire", &FvPdf417::Expire, 0);
    // The data is child content with the same text-or-hex choice as a QR symbol's.
    k.Bytes("Data", &FvPdf417::Data);
}

ElementKind Pdf417Kind() {
    KindBuilder<FvPdf417> k("FvPdf417");
    AddPdf417Attributes(k);
    return k.Build();
}

ElementKind MacroPdfKind() {
    KindBuilder<FvMacroPdf> k("FvMacroPdf");
    AddPdf417Attributes(k);
    // A macro PDF417 adds its file and sender fields and a child list after all the PDF417
    // attributes and data.
    k.Text("FileID", &FvMacroPdf::FileID)
        .Text("FileName", &FvMacroPdf::FileName)
        .Int("FileSize", &FvMacroPdf::FileSize, 0)
        .Int("Timestamp", &FvMacroPdf::Timestamp, 0)
        .Text("SenderID", &FvMacroPdf::SenderID)
        .Text("AddressID", &FvMacroPdf::AddressID)
        .Int("Checksum", &FvMacroPdf::Checksum, 0)
        .Int("BlockCount", &FvMacroPdf::BlockCount, 0)
        .Int("DataDivide", &FvMacroPdf::DataDivide, 0)
        .TextList("Child", &FvMacroPdf::ChildList);
    return k.Build();
}

// The bar-size table as its entries in use, separated by commas.
std::string BarSizesText(const FvBarcode& barcode) {
    std::string text;
    // Stops at BarSizeCount or at the table's size, whichever comes first. A count of 0 gives
    // empty text, and a count of 3 over {2,4,6,…} gives "2,4,6".
    for (std::int32_t i = 0; i < barcode.BarSizeCount && i < static_cast<std::int32_t>(barcode.BarSize.size()); ++i)
        text += (i > 0 ? "," : "") + IntegerText(barcode.BarSize[i]);
    return text;
}

void SetBarSizes(FvBarcode& barcode, std::string_view text) {
    // The whole table is cleared first, so entries left from an earlier value never survive.
    barcode.BarSize.fill(0);
    barcode.BarSizeCount = 0;
    // Empty text means no bar sizes and a count of 0.
    if (text.empty()) return;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        // The capacity is checked before each store, so one entry more than the table holds is an
        // error rather than a write past its end.
        if (barcode.BarSizeCount == static_cast<std::int32_t>(barcode.BarSize.size()))
            throw FormError("at most " + std::to_string(barcode.BarSize.size()) + " bar sizes");
        barcode.BarSize[barcode.BarSizeCount++] =
            static_cast<std::int32_t>(ParseInteger(text.substr(start, comma - start), INT32_MIN, INT32_MAX));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
}

ElementKind BarcodeKind() {
    KindBuilder<FvBarcode> k("FvBarcode");
    AddObjectAttributes(k);
    k.Int("FieldFlag", &FvBarcode::FieldFlag, 1)
        .Int("Width", &FvBarcode::Width, 0)
        .Int("Height", &FvBarcode::Height, 0)
        .Int("BarcodeType", &FvBarcode::BarcodeType, kBarcodeCode39)
        .Color("BarcodeColor", &FvBarcode::BarcodeColor, 0)
        .Int("CheckDigit", &FvBarcode::CheckDigit, 1)
        .Int("Direction", &FvBarcode::Direction, 1)
        .Int("AdjustType", &FvBarcode::AdjustType, kBarcodeAdjustResolution)
        .Int("BarWidth", &FvBarcode::BarWidth, 1)
        .Int("BarAdjust", &FvBarcode::BarAdjust, 0)
        .Int("SupposeLength", &FvBarcode::SupposeLength, 10)
        .Add("BarSize", "0,0,0,0,0", BarSizesText, SetBarSizes)
        .Int("FieldNumber", &FvBarcode::FieldNumber, 0)
        .Int("StandardSize", &FvBarcode::StandardSize, 1)
        .Text("URL", &FvBarcode::URL)
        .Int("Expire", &FvBarcode::Expire, 0)
        .RawBytes("Data", &FvBarcode::Data);
    return k.Build();
}

}  // namespace

// Kinds are appended in this order, which is also the order FindObjectKind searches.
void AddSymbolKinds(std::vector<ElementKind>& kinds) {
    kinds.push_back(BarcodeKind());
    kinds.push_back(QRKind());
    kinds.push_back(Pdf417Kind());
    kinds.push_back(MacroPdfKind());
}

}  // namespace formc
