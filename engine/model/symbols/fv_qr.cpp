/*
 * Keeps a QR field's parameters in step with the archive, the property system and copies.
 * Serialize writes or reads the record in the fixed order the header lists. The Data bytes go
 * through the shared length-prefixed helper, and URL and Expire are handled only when the record
 * version is above 20. ApplyChanges and GetPropertyPtr map property codes onto the members and
 * hand any code they do not know to the symbol base class. Construction asks the QR module for
 * defaults only when it is loaded, so without it an object keeps the member initializers.
 */
#include "engine/model/symbols/fv_qr.h"

#include "engine/model/properties/change_operations.h"
#include "engine/model/serial/record_fields.h"
#include "engine/model/symbols/barcode_modules_qr.h"
#include "engine/model/symbols/fv_qr_pdf_data.h"

namespace fv {
namespace {

// Passed as both version arguments of SerializeOwnVersion; records at this version carry URL and
// Expire after ChildList.
constexpr std::uint32_t kQRRecordVersion = 21;

}  // namespace

FV_IMPLEMENT_SERIAL(FvQR, FvObject, 20)

FvQR::FvQR() { InitDefaults(); }

FvQR::~FvQR() = default;

void FvQR::InitDefaults() {
    // The module is asked only once it is known to be loaded; a nonzero DefaultStruct result below
    // likewise leaves every member at its initializer.
    if (!CFvBarQRModule::IsLoaded()) return;  // the fallback values of the members stay
    QRParamBlock param{};
    QRDrawBlock draw{};
    CFvBarQRModule module;
    // Only a zero result hands the blocks, zero-initialized above and then filled by the module,
    // to StoreParamBlocks with this object.
    if (module.DefaultStruct(&param, &draw) == 0) CFvBarQRModule::StoreParamBlocks(*this, param, draw);
}

void FvQR::Serialize(CArchive& ar) {
    // The base part comes first, then the version, then the fields. A reader finds them in the
    // order they were written, so moving any call in this method changes the record layout.
    SerializeBasePart<FvObject>(*this, ar);
    // The returned version, stored or defaulted, decides whether the tail after ChildList is read
    // or written.
    const std::uint32_t version = SerializeOwnVersion(ar, kQRRecordVersion, kQRRecordVersion);
    SerializeFields(ar, FieldFlag, FieldNumber, Width, Height, FillColor, Direction, Divide, Model, EccLevel, Mask,
                    Version);
    // A u32 byte count followed by the raw bytes, through the helper shared with the file-name and
    // file-read code.
    SerializeSymbolData(ar, Data);
    SerializeFields(ar, DataType, DummyInput, DummyDataType, DummyData, DummyLength, AdjustType, Reserved, CellWidth,
                    CellHeight, CorrectWidth, CorrectHeight, FixedCell, DummyCalcSize, DataDivide, ParentQR);
    SerializeStringList(ChildList, ar);
    // Only version 21 records end with URL and Expire; loading an older record leaves both at
    // whatever they held before.
    if (version > 20) {
        SerializeField(ar, URL);
        SerializeField(ar, Expire);
    }
}

void FvQR::SerializeTagged(CArchive& ar) { SerializeTaggedAs<FvQR>(*this, ar); }

void FvQR::ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) {
    // The base handles its codes first, yet every code of the map also goes through the switch
    // below, so any code it does not list reaches ApplySymbolChange.
    FvObject::ApplyChanges(changes, records);
    for (const auto& [code, value] : changes) {
        switch (code) {
        case kPropCodeQRFillColor: ApplyLongChange(records, code, FillColor, value); break;
        case kPropCodeQRModel: ApplyLongChange(records, code, Model, value); break;
        case kPropCodeQREccLevel: ApplyLongChange(records, code, EccLevel, value); break;
        case kPropCodeQRMask: ApplyLongChange(records, code, Mask, value); break;
        case kPropCodeQRVersion: ApplyLongChange(records, code, Version, value); break;
        case kPropCodeQRDataType: ApplyLongChange(records, code, DataType, value); break;
        case kPropCodeQRDummyDataType: ApplyLongChange(records, code, DummyDataType, value); break;
        case kPropCodeQRDummyInput: ApplyLongChange(records, code, DummyInput, value); break;
        case kPropCodeQRCellWidth: ApplyLongChange(records, code, CellWidth, value); break;
        case kPropCodeQRCellHeight: ApplyLongChange(records, code, CellHeight, value); break;
        case kPropCodeQRCorrectWidth: ApplyLongChange(records, code, CorrectWidth, value); break;
        case kPropCodeQRCorrectHeight: ApplyLongChange(records, code, CorrectHeight, value); break;
        case kPropCodeQRAdjustType: ApplyLongChange(records, code, AdjustType, value); break;
        case kPropCodeQRFixedCell: ApplyLongChange(records, code, FixedCell, value); break;
        case kPropCodeQRDummyCalcSize: ApplyLongChange(records, code, DummyCalcSize, value); break;
        case kPropCodeQRDataDivide: ApplyLongChange(records, code, DataDivide, value); break;
        case kPropCodeQRDummyLength: ApplyLongChange(records, code, DummyLength, value); break;
        case kPropCodeQRHeight: {
            // The symbol is square: the height sets the width too.
            const std::int32_t side = PropertyValueAs<std::int32_t>(value, code);
            // Each side gets its own change record under its own code; a height of 120 records 120
            // for both Height and Width.
            ApplyLongChange(records, kPropCodeQRHeight, Height, side);
            ApplyLongChange(records, kPropCodeQRWidth, Width, side);
            break;
        }
        case kPropCodeQRDummyData: ApplyStringChange(records, code, DummyData, value); break;
        case kPropCodeQRParentQR: ApplyStringChange(records, code, ParentQR, value); break;
        case kPropCodeQRData: ApplyBufferChange(records, code, Data, value); break;
        case kPropCodeQRChildList: ApplyStringListChange(records, code, ChildList, value); break;
        case kPropCodeQRWidth: break;  // a QR object's width travels as 14
        // This covers Direction, Turn, FieldNumber and URL, and also the codes that are read only
        // here, such as Reserved and Divide.
        default: ApplySymbolChange(code, value, records); break;
        }
    }
}

void FvQR::AssignDefaultName(FvFedObject& form) { MakeUniqueName(form, "QR"); }

std::unique_ptr<FvObject> FvQR::Clone() const { return CloneSymbol(*this); }

bool FvQR::HasProperty(std::uint16_t code) const {
    // Model through Answered2 is one contiguous range, 3100 to 3122. HasProperty(3110) is
    // therefore true here, while DummyLength (3123) lies outside it and is not 3124, so it is true
    // only if the symbol base reports it.
    return FvSymbolObject::HasProperty(code) || code == kPropCodeQRWidth || code == kPropCodeQRHeight ||
           (code >= kPropCodeQRModel && code <= kPropCodeQRAnswered2) || code == kPropCodeQRDivide;
}

bool FvQR::GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const {
    // Preset for the long cases; the string and list cases overwrite it.
    type = kPropLong;
    switch (code) {
    case kPropCodeQRFillColor: value = &FillColor; return true;
    case kPropCodeQRModel: value = &Model; return true;
    case kPropCodeQREccLevel: value = &EccLevel; return true;
    case kPropCodeQRMask: value = &Mask; return true;
    case kPropCodeQRVersion: value = &Version; return true;
    case kPropCodeQRDataLength:
        // The size has no member of its own, so it is recomputed into a mutable member that the
        // returned pointer can show. A later call overwrites what an earlier pointer shows.
        data_length_ = static_cast<std::int32_t>(Data.GetSize());
        value = &data_length_;
        return true;
    case kPropCodeQRDataType: value = &DataType; return true;
    case kPropCodeQRDummyDataType: value = &DummyDataType; return true;
    case kPropCodeQRDummyInput: value = &DummyInput; return true;
    case kPropCodeQRCellWidth: value = &CellWidth; return true;
    case kPropCodeQRCellHeight: value = &CellHeight; return true;
    case kPropCodeQRCorrectWidth: value = &CorrectWidth; return true;
    case kPropCodeQRCorrectHeight: value = &CorrectHeight; return true;
    case kPropCodeQRAdjustType: value = &AdjustType; return true;
    case kPropCodeQRFixedCell: value = &FixedCell; return true;
    case kPropCodeQRReserved: value = &Reserved; return true;
    case kPropCodeQRDummyCalcSize: value = &DummyCalcSize; return true;
    case kPropCodeQRDataDivide: value = &DataDivide; return true;
    case kPropCodeQRDivide: value = &Divide; return true;
    case kPropCodeQRDummyData: value = &DummyData, type = kPropString; return true;
    case kPropCodeQRParentQR: value = &ParentQR, type = kPropString; return true;
    case kPropCodeQRChildList: value = &ChildList, type = kPropStringList; return true;
    case kPropCodeQRAnswered1:
    // These are known codes without a value: the answer is true with a null pointer and type 0, so
    // callers must check the pointer.
    case kPropCodeQRAnswered2: value = nullptr, type = 0; return true;
    // Width, Height, URL and any other code are looked up by the base, which gets type already
    // holding kPropLong.
    default: return FvSymbolObject::GetPropertyPtr(code, value, type);
    }
}

// The copy is field by field rather than an assignment, so FieldFlag, FieldNumber, the divide
// counters, DataDivided and PaintRecord keep this object's own values.
void FvQR::CopyFrom(const FvQR& source) {
    Width = source.Width;
    Height = source.Height;
    FillColor = source.FillColor;
    Direction = source.Direction;
    Divide = source.Divide;
    Model = source.Model;
    EccLevel = source.EccLevel;
    Mask = source.Mask;
    Version = source.Version;
    Data = source.Data;
    DataType = source.DataType;
    DummyInput = source.DummyInput;
    DummyDataType = source.DummyDataType;
    DummyData = source.DummyData;
    DummyLength = source.DummyLength;
    CellWidth = source.CellWidth;
    CellHeight = source.CellHeight;
    CorrectWidth = source.CorrectWidth;
    CorrectHeight = source.CorrectHeight;
    FixedCell = source.FixedCell;
    AdjustType = source.AdjustType;
    Reserved = source.Reserved;
    DummyCalcSize = source.DummyCalcSize;
    ParentQR = source.ParentQR;
    DataDivide = source.DataDivide;
    // ChildList goes through its copy helper instead of being assigned.
    CopyStringList(ChildList, source.ChildList);
    DrawData = source.DrawData;
    URL = source.URL;
    Expire = source.Expire;
    FvObject::CopyFrom(source);
}

// Only DataType 1 reads the bytes as a name; bytes data (0) or any other value gives an empty
// name.
std::string FvQR::GetDataFileName() const { return DataType == kQRDataFile ? DataAsFileName(Data) : std::string(); }

// With no name, ReadSymbolDataFile returns false at once without touching out.
bool FvQR::ReadDataFile(CByteBuffer& out) const { return ReadSymbolDataFile(GetDataFileName(), out); }

std::string FvQR::GetChildName(std::size_t index) const {
    // With three names, index 2 gives the last one and index 3 gives an empty string.
    return index < ChildList.size() ? ChildList[index] : std::string();
}

}  // namespace fv
