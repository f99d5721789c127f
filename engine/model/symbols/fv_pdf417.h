#pragma once
// FvPdf417: a two-dimensional PDF417 symbol of a form. It holds the
// symbol's parameters (error correction, module and element geometry,
// aspect ratios, rows and columns), its data or the name of a file that
// holds them, and the design-time dummy data. Encoding and drawing belong to
// the optional PDF417 module (CFvBarPdfModule), which fills its parameter
// block from these members; a new object takes the module's defaults when
// the module is there.
//
// Record: the FvObject part (a nested chunk when tagged), a version (10 in
// the legacy save mode, else 21; absent below object schema 10, then 21),
// FieldFlag, FieldNumber, Width, Height, BarcodeColor, the Data length and
// bytes, DummyInput, DummyDataType, DummyData, FixedModule, AutoRows,
// ModuleRows, AutoCols, ModuleColumns, AdjustType, Reserved, FixedElement,
// ElementWidth, ElementHeight, AspectWidth, AspectHeight, CorrectWidth,
// CorrectHeight, EccSelect, EccLevel, EccPercent, Flip, Direction, Invert,
// Truncate, GroupFlag, with GroupFlag the group of ReservedWord as an object
// record; from version 11 on RatioWidth, RatioHeight, DummyLength; from
// version 12 on ParentMacroPdf and DummyCalcSize; from version 21 on URL
// and Expire. Older versions load with their conversions (AdjustType up to
// version 11, the ratios from Reserved up to version 10).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/barcode/barcode_modules_blocks.h"
#include "engine/model/core/byte_buffer.h"
#include "engine/model/symbols/fv_symbol_object.h"

namespace fv {

enum Pdf417PropertyCode : std::uint16_t {
    kPropCodePdfBarcodeColor = 7,
    kPropCodePdfWidth = 13,
    kPropCodePdfHeight = 14,
    kPropCodePdfDirection = 31,
    kPropCodePdfTurn = 93,  // a new direction keeping the anchor
    kPropCodePdfFieldNumber = 122,
    kPropCodePdfURL = 200,
    kPropCodePdfEccSelect = 3000,
    kPropCodePdfEccLevel = 3001,
    kPropCodePdfEccPercent = 3002,
    kPropCodePdfFlip = 3003,
    kPropCodePdfInvert = 3004,
    kPropCodePdfTruncate = 3005,
    kPropCodePdfModuleColumns = 3006,
    kPropCodePdfModuleRows = 3007,
    kPropCodePdfReserved = 3008,
    kPropCodePdfFixedModule = 3009,
    kPropCodePdfAdjustType = 3010,
    kPropCodePdfFixedElement = 3011,
    kPropCodePdfElementWidth = 3012,
    kPropCodePdfElementHeight = 3013,
    kPropCodePdfAspectWidth = 3014,
    kPropCodePdfAspectHeight = 3015,
    kPropCodePdfCorrectWidth = 3016,
    kPropCodePdfCorrectHeight = 3017,
    kPropCodePdfDataLength = 3018,
    kPropCodePdfData = 3019,
    kPropCodePdfDataType = 3020,
    kPropCodePdfDummyInput = 3021,
    kPropCodePdfAutoRows = 3022,
    kPropCodePdfAutoCols = 3023,
    kPropCodePdfGroupFlag = 3024,
    kPropCodePdfDummyLength = 3031,
    kPropCodePdfDummyData = 3032,
    kPropCodePdfDummyDataType = 3033,
    kPropCodePdfRatioWidth = 3034,
    kPropCodePdfRatioHeight = 3035,
    kPropCodePdfParentMacroPdf = 3036,
    kPropCodePdfDummyCalcSize = 3037,
};

// DataType: the data are the bytes to encode, or the name of a file.
enum Pdf417DataType : std::int32_t { kPdfDataBytes = 0, kPdfDataFile = 1 };

class FvGroup;

// What the PDF417 module binding keeps in an object while its block is in
// use: the block, the code-page-932 texts and child blocks it points at.
// Neither stored nor copied.
struct CPdfModuleWork {
    PdfParamBlock Block{};
    bool Initialized = false;  // between FvPdfInitialize and FvPdfRelease
    std::string DummyText;
    std::string SenderID;
    std::string AddressID;
    std::string FileID;
    std::string FileName;
    std::vector<PdfParamBlock*> Children;  // a macro symbol's child blocks
    std::vector<CByteBuffer> ChildData;    // data read for the children
};

class FvPdf417 : public FvSymbolObject {
    FV_DECLARE_SERIAL(FvPdf417)
public:
    // Module defaults when the PDF417 module loads, else built-in ones that
    // equal the module's documented defaults.
    FvPdf417();
    ~FvPdf417() override;

    void Serialize(CArchive& ar) override;
    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvPdf417; }
    int GetObjectType() const override { return kObjectTypePdf417; }
    void ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) override;
    void AssignDefaultName(FvFedObject& form) override;
    int GetEditFlags() const override { return 32; }
    std::uint32_t GetForeColor() const override { return BarcodeColor; }
    std::unique_ptr<FvObject> Clone() const override;
    bool HasProperty(std::uint16_t code) const override;
    bool GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const override;
    // A PDF417 symbol cannot be stored in the legacy format.
    int PrepareForLegacyFormat(int) override { return kLegacyRemove; }
    virtual bool IsMacroPdf() const { return false; }

    // Every member but FieldFlag, FieldNumber and the module work; a group
    // kept by the source is not shared.
    void CopyFrom(const FvPdf417& source);

    // With DataType 1: the data bytes as a file name; otherwise "".
    std::string GetDataFileName() const;
    // Reads the whole file named by the data into `out`; false (nothing
    // thrown) when there is no name or the file cannot be read.
    bool ReadDataFile(CByteBuffer& out) const;

    // FieldFlag, FieldNumber, Width, Height, Direction, URL and Expire are
    // FvSymbolObject's.
    std::string ParentMacroPdf;             // 3036, the macro symbol this one belongs to
    std::uint32_t BarcodeColor = 0;         // 7
    std::int32_t EccSelect = 1;             // 3000: 1 percent, 2 level
    std::int32_t EccLevel = 3;              // 3001
    std::int32_t EccPercent = 10;           // 3002
    std::int32_t Flip = 0;                  // 3003
    std::int32_t Invert = 0;                // 3004
    std::int32_t Truncate = 0;              // 3005
    std::int32_t FixedModule = 1;           // 3009
    std::int32_t AutoRows = 1;              // 3022
    std::int32_t ModuleRows = 58;           // 3007
    std::int32_t AutoCols = 1;              // 3023
    std::int32_t ModuleColumns = 16;        // 3006
    std::int32_t AdjustType = 1;            // 3010: 1 or 4
    std::int32_t Reserved = 0;              // 3008, former aspect value
    std::int32_t FixedElement = 1;          // 3011
    std::int32_t ElementWidth = 5;          // 3012
    std::int32_t ElementHeight = 10;        // 3013
    std::int32_t AspectHeight = 1;          // 3015
    std::int32_t AspectWidth = 2;           // 3014
    std::int32_t CorrectWidth = 0;          // 3016
    std::int32_t CorrectHeight = 0;         // 3017
    std::int32_t GroupFlag = 0;             // 3024: ReservedWord names a group stored with the symbol
    CByteBuffer Data;                       // 3019, length 3018
    std::int32_t DataType = kPdfDataBytes;  // 3020
    std::int32_t DummyInput = 1;            // 3021
    std::int32_t DummyDataType = 1;         // 3033
    std::string DummyData;                  // 3032
    std::int32_t DummyLength = 300;         // 3031
    std::int32_t RatioWidth = 1;            // 3034
    std::int32_t RatioHeight = 2;           // 3035
    CPdfModuleWork ModuleWork;              // the module binding's
    std::int32_t DummyCalcSize = 1;         // 3037

private:
    void InitDefaults();
    void SerializeGroup(CArchive& ar);

    std::unique_ptr<FvGroup> owned_group_;  // a group this symbol read from a file
    mutable std::int32_t data_length_ = 0;  // what GetPropertyPtr(3018) points at
};

}  // namespace fv
