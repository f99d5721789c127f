#pragma once
// FvQR: the QR-code field of a form. It holds the symbol's encoding
// parameters, its data (the bytes, or the name of a file that holds them),
// cell sizes and corrections, the dummy input that fixes the symbol size in
// advance, and its place in a divided QR set (a parent naming up to 15
// children in ChildList; each child names its parent in ParentQR). Encoding
// and drawing belong to the optional QR module (CFvBarQRModule); a new
// object takes its parameter defaults from it when it is loaded.
//
// Record: the FvObject part (a nested chunk when tagged), a version (10 in
// the legacy save mode, else 21; absent below object schema 10, then 21),
// FieldFlag, FieldNumber, Width, Height, FillColor, Direction, Divide,
// Model, EccLevel, Mask, Version, the Data length and bytes, DataType,
// DummyInput, DummyDataType, DummyData, DummyLength, AdjustType, Reserved,
// CellWidth, CellHeight, CorrectWidth, CorrectHeight, FixedCell,
// DummyCalcSize, DataDivide, ParentQR, ChildList; from version 21 on URL
// and Expire (8 bytes). DivideTotal, DivideIndex, DivideParity and
// DrawData are not stored.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/barcode/qr/qr_paint_record.h"
#include "engine/model/core/byte_buffer.h"
#include "engine/model/serial/string_list.h"
#include "engine/model/symbols/fv_symbol_object.h"

namespace fv {

enum QRPropertyCode : std::uint16_t {
    kPropCodeQRFillColor = 7,
    kPropCodeQRWidth = 13,
    kPropCodeQRHeight = 14,
    kPropCodeQRDirection = 31,
    kPropCodeQRTurn = 93,  // a new direction keeping the anchor
    kPropCodeQRFieldNumber = 122,
    kPropCodeQRURL = 200,
    kPropCodeQRModel = 3100,
    kPropCodeQREccLevel = 3101,
    kPropCodeQRMask = 3102,
    kPropCodeQRVersion = 3103,
    kPropCodeQRDataLength = 3104,
    kPropCodeQRDataType = 3105,
    kPropCodeQRData = 3106,
    kPropCodeQRDummyDataType = 3107,
    kPropCodeQRDummyData = 3108,
    kPropCodeQRDummyInput = 3109,
    kPropCodeQRCellWidth = 3110,
    kPropCodeQRCellHeight = 3111,
    kPropCodeQRCorrectWidth = 3112,
    kPropCodeQRCorrectHeight = 3113,
    kPropCodeQRAdjustType = 3114,
    kPropCodeQRFixedCell = 3115,
    kPropCodeQRReserved = 3116,
    kPropCodeQRDummyCalcSize = 3117,
    kPropCodeQRParentQR = 3118,
    kPropCodeQRDataDivide = 3119,
    kPropCodeQRChildList = 3120,
    kPropCodeQRAnswered1 = 3121,  // answered without a member
    kPropCodeQRAnswered2 = 3122,
    kPropCodeQRDummyLength = 3123,
    kPropCodeQRDivide = 3124,
};

// DataType: the data are the bytes to encode, or the name of a file.
enum QRDataType : std::int32_t { kQRDataBytes = 0, kQRDataFile = 1 };
// DataDivide: the parent's data cut over the set, or each symbol its own.
enum QRDataDivide : std::int32_t { kQRDivideAuto = 0, kQRDivideOneByOne = 1 };

class FvQR : public FvSymbolObject {
    FV_DECLARE_SERIAL(FvQR)
public:
    static constexpr std::size_t kMaxChildren = 15;

    // Parameter defaults from the QR module when it is loaded, else the
    // fallback values below.
    FvQR();
    ~FvQR() override;

    void Serialize(CArchive& ar) override;
    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvQR; }
    int GetObjectType() const override { return kObjectTypeQR; }
    void ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) override;
    void AssignDefaultName(FvFedObject& form) override;
    int GetEditFlags() const override { return 32; }
    std::uint32_t GetForeColor() const override { return FillColor; }
    std::unique_ptr<FvObject> Clone() const override;
    bool HasProperty(std::uint16_t code) const override;
    bool GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const override;
    // A QR symbol cannot be stored in the legacy format.
    int PrepareForLegacyFormat(int) override { return kLegacyRemove; }

    // Every stored member but FieldFlag and FieldNumber, and the draw data;
    // DivideTotal, DivideIndex and DivideParity stay the copy's own.
    void CopyFrom(const FvQR& source);

    // With DataType 1: the data bytes as a file name (cut at the first NUL);
    // otherwise "".
    std::string GetDataFileName() const;
    // Reads the whole file named by the data into `out`; false (nothing
    // thrown) when there is no name or the file cannot be read.
    bool ReadDataFile(CByteBuffer& out) const;
    // The child name at that position of ChildList, "" when there is none.
    std::string GetChildName(std::size_t index) const;
    // The symbol heads a divided set (it may, and names children) or is a
    // child of one.
    bool IsDividedParent() const { return Divide != 0 && !ChildList.empty(); }
    bool IsInDividedSet() const { return IsDividedParent() || !ParentQR.empty(); }

    // FieldFlag, FieldNumber, Width (13, read only here), Height (14, sets
    // Width too), Direction, URL and Expire are FvSymbolObject's.
    std::uint32_t FillColor = 0;              // 7, dark cells, 0x00BBGGRR
    std::int32_t Divide = 1;                  // 3124 (read only), may head a divided set
    std::int32_t Model = 1;                   // 3100: 0 model 1, 1 model 2
    std::int32_t EccLevel = 2;                // 3101: 0 L, 1 M, 2 Q, 3 H
    std::int32_t Mask = -1;                   // 3102: -1 automatic, 0-7, 8 none
    std::int32_t Version = 0;                 // 3103, 0 automatic
    std::int32_t AdjustType = 1;              // 3114
    std::int32_t Reserved = 0;                // 3116 (read only)
    CByteBuffer Data;                         // 3106, length readable as 3104
    std::int32_t DataType = kQRDataBytes;     // 3105
    std::int32_t DummyInput = 1;              // 3109: the size reference is generated
    std::int32_t DummyDataType = 1;           // 3107
    std::string DummyData;                    // 3108
    std::int32_t DummyLength = 300;           // 3123 (set only); also each symbol's capacity in a set
    std::int32_t FixedCell = 2;               // 3115: 1 fixed cell size
    std::int32_t CellWidth = 5;               // 3110
    std::int32_t CellHeight = 5;              // 3111
    std::int32_t CorrectWidth = 0;            // 3112
    std::int32_t CorrectHeight = 0;           // 3113
    std::int32_t DummyCalcSize = 1;           // 3117
    std::string ParentQR;                     // 3118
    std::int32_t DataDivide = kQRDivideAuto;  // 3119
    std::int32_t DivideTotal = 0;             // symbols of the set, set before drawing
    std::int32_t DivideIndex = 0;             // 1-based place in the set, set before drawing
    std::uint8_t DivideParity = 0;            // parity of the whole message of the set, set before drawing
    CStringList ChildList;                    // 3120, at most 15 names
    CByteBuffer DrawData;                     // the bytes this symbol encodes when drawn

    // Set once the parent's data were divided for the page being drawn.
    bool DataDivided = false;

    // What the last drawing painted, painted again while nothing it depends
    // on has changed (not stored).
    QRPaintRecord PaintRecord;

private:
    void InitDefaults();

    mutable std::int32_t data_length_ = 0;  // what GetPropertyPtr(3104) points at
};

}  // namespace fv
