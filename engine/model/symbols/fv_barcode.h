#pragma once
// FvBarcode: a one-dimensional barcode of a form, usually a field whose data
// the host supplies per page. It holds the symbology, the bar geometry
// settings (adjust mode, easy widths, the detail bar-size table), the data
// and the link to fetched data; the renderer's encoders (barcode1d.h) turn
// it into bars through the block that GetEncodeParams fills.
//
// Record: the FvObject part (a nested chunk when tagged), a version (22, or
// 10 in the legacy save mode; absent below object schema 10, then 10),
// FieldFlag, Width, Height, BarcodeType, BarcodeColor, CheckDigit,
// Direction, AdjustType, BarWidth, BarAdjust, SupposeLength, BarSizeCount
// and that many bar sizes, FieldNumber and StandardSize (below object schema
// 10 only from schemas 1 and 2 on); from version 21 on the data length and
// bytes; from version 22 on URL and the 8 bytes of Expire.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/barcode/oned/barcode1d.h"
#include "engine/model/symbols/fv_symbol_object.h"

namespace fv {

class FvBarcode : public FvSymbolObject {
    FV_DECLARE_SERIAL(FvBarcode)
public:
    // The property codes of barcodes (class-scoped: other objects give some
    // of these numbers other names).
    enum PropertyCode : std::uint16_t {
        kPropCodeBarcodeColor = 7,
        kPropCodeWidth = 13,
        kPropCodeHeight = 14,
        kPropCodeBarcodeType = 28,
        kPropCodeCheckDigit = 29,
        kPropCodeDirection = 31,
        kPropCodeAdjustType = 92,
        kPropCodeTurnKeepingAnchor = 93,  // a new Direction; the rectangle keeps its top-left corner
        kPropCodeSupposeLength = 94,
        kPropCodeBarWidth = 105,
        kPropCodeBarAdjust = 106,
        kPropCodeStandardSize = 107,
        kPropCodeBarSizeCount = 108,
        kPropCodeBarSizeFirst = 109,  // 109-116: BarSize elements 0-7
        kPropCodeBarSizeLast = 116,
        kPropCodeFieldNumber = 122,
        kPropCodeURL = 200,
        kPropCodeURLOption = 201,  // counts as a property; nothing reads or writes it
        kPropCodeData = 3050,
    };

    // How the automation layer last supplied the data.
    enum DataKindCode : std::int32_t {
        kDataKindNone = 0,
        kDataKindString = 8,
        kDataKindBytes = 0x2011,
    };

    static constexpr std::size_t kBarSizeTableSize = 8;
    // The standard bar span of the customer barcode: 3.6 mm.
    static constexpr std::int32_t kStandardCustomerHeight = 204094;

    FvBarcode();
    ~FvBarcode() override;

    void Serialize(CArchive& ar) override;
    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvBarcode; }
    int GetObjectType() const override { return kObjectTypeBarcode; }
    void ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) override;
    void AssignDefaultName(FvFedObject& form) override;
    int GetEditFlags() const override { return 96; }
    std::uint32_t GetForeColor() const override { return BarcodeColor; }
    std::unique_ptr<FvObject> Clone() const override;
    bool HasProperty(std::uint16_t code) const override;
    bool GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const override;
    // Legacy mode: Code 128, UPC-E, UPC-A, EAN-128 and Code 39 full ASCII
    // cannot be kept.
    int PrepareForLegacyFormat(int mode) override;

    // Every member but DummyData, DataKind and Expire, then the FvObject part.
    void CopyFrom(const FvBarcode& source);

    // The element-width count of a symbology (kept for a value that is no
    // symbology) and a bar-size table of zeros. BarcodeType is the caller's.
    void SetType(std::int32_t type);
    // An index of the detail widths of the current symbology.
    bool IsValidWidthIndex(std::int32_t index) const;
    // The encoder block for drawing or for the text, at that resolution. A
    // customer barcode of standard size first takes the standard height.
    void GetEncodeParams(BarcodeEncodeBlock& block, std::int32_t dpi_x, std::int32_t dpi_y);
    // The text printed under the bars of `data` (encoded at 300 × 300 dpi):
    // 0, or the numeric code of the encoder's refusal (BarcodeResultCode: -4
    // for refused parameters), as the automation answers it.
    int GetText(std::string& text, std::string_view data);

    std::uint32_t GetDataLength() const { return static_cast<std::uint32_t>(Data.size()); }

    // FieldFlag, FieldNumber, Width (along the reading direction), Height
    // (the bar length), Direction, URL and Expire are FvSymbolObject's.
    std::int32_t BarcodeType = kBarcodeCode39;           // 28, encoder type code
    std::uint32_t BarcodeColor = 0;                      // 7, 0x00BBGGRR
    std::int32_t CheckDigit = 1;                         // 29
    std::int32_t AdjustType = kBarcodeAdjustResolution;  // 92
    std::int32_t BarWidth = 1;                           // 105, second value of the easy widths
    std::int32_t BarAdjust = 0;                          // 106, first value of the easy widths
    std::int32_t SupposeLength = 10;                     // 94, sample digits drawn when there is no data
    // 108: entries of BarSize in use, never more than the table holds.
    std::int32_t BarSizeCount = 5;
    std::array<std::int32_t, kBarSizeTableSize> BarSize{};  // 109-116, detail widths in pixels
    std::string DummyData;                                  // sample data; neither stored nor copied
    std::int32_t StandardSize = 1;                          // 107
    // 3050: the data bytes (a NUL byte always follows them in memory); empty
    // is no data.
    std::string Data;
    std::int32_t DataKind = kDataKindNone;  // neither stored nor copied

private:
    void SerializeBarSizes(CArchive& ar);
    void SerializeData(CArchive& ar);
    void ApplyDataChange(const PropertyValue& value, CChangeDataList* records);
};

}  // namespace fv
