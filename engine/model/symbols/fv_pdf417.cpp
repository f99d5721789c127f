/*
 * Builds a PDF417 symbol's defaults from the optional PDF module, reads and writes its record,
 * applies and answers its property codes, and keeps the group it may own. Serialize writes the
 * base part and then the fields in a fixed order, with the group record placed right after
 * GroupFlag and the later fields gated by record version. On load, old AdjustType codes and the
 * ratio held in Reserved are converted afterwards. One switch in LongMember serves both
 * ApplyChanges and GetPropertyPtr, so a 32-bit member added there becomes both writable and
 * readable unless a case before the default catches its code.
 */
#include "engine/model/symbols/fv_pdf417.h"

#include "engine/model/form/fv_group.h"
#include "engine/model/properties/change_operations.h"
#include "engine/model/serial/record_fields.h"
#include "engine/model/symbols/barcode_modules_pdf.h"
#include "engine/model/symbols/fv_qr_pdf_data.h"

namespace fv {
namespace {

constexpr std::uint32_t kPdfRecordVersion = 21;

// AdjustType of records up to version 11 used the codes the other way
// round: 1 there is 4 now, anything else 1.
std::int32_t AdjustTypeFromOldRecord(std::int32_t stored) { return stored == 1 ? 4 : 1; }
// A round trip through an old record: 4 is stored as 1 and read back as 4, and any other value is
// stored as 2 and read back as 1.
std::int32_t AdjustTypeForOldRecord(std::int32_t current) { return current == 4 ? 1 : 2; }

}  // namespace

FV_IMPLEMENT_SERIAL(FvPdf417, FvObject, 20)

FvPdf417::FvPdf417() { InitDefaults(); }

FvPdf417::~FvPdf417() {
    // A block the module still holds allocations in is handed back.
    if (ModuleWork.Initialized && CFvBarPdfModule::IsLoaded()) CFvBarPdfModule().Release(&ModuleWork.Block);
}

void FvPdf417::InitDefaults() {
    CFvBarPdfModule module;
    CFvBarPdfModule::Load();
    if (CFvBarPdfModule::IsLoaded()) {
        PdfParamBlock block{};
        // An answer of 0 from Initialize means the block holds the module's defaults; they are
        // copied into the object before the block is released. Without the module, the members
        // keep their in-class defaults.
        if (module.Initialize(&block) == 0) {
            CFvBarPdfModule::StoreParamBlock(*this, block);
            module.Release(&block);
        }
    }
    // These members are set after the module's defaults in every case, so they hold these values
    // whatever StoreParamBlock did.
    FieldFlag = 1;
    FieldNumber = 0;
    DataType = kPdfDataBytes;
    DummyCalcSize = 1;
    ParentMacroPdf.clear();
    Data = CByteBuffer();
    URL.clear();
    Expire = 0;
}

void FvPdf417::Serialize(CArchive& ar) {
    SerializeBasePart<FvObject>(*this, ar);
    const std::uint32_t version = SerializeOwnVersion(ar, kPdfRecordVersion, kPdfRecordVersion);
    SerializeFields(ar, FieldFlag, FieldNumber, Width, Height, BarcodeColor);
    SerializeSymbolData(ar, Data);
    SerializeFields(ar, DummyInput, DummyDataType, DummyData);
    // A version-10 record holds the element ratio in Reserved and the old
    // AdjustType codes; a legacy write stores what a reader of it expects.
    std::int32_t adjust_type = AdjustType;
    std::int32_t reserved = Reserved;
    if (ar.is_storing() && version <= 10) {
        adjust_type = AdjustTypeForOldRecord(AdjustType);
        reserved = RatioHeight;
    }
    // AdjustType and Reserved pass through locals, so the values read can be converted after the
    // group record, which comes between them and the assignment.
    SerializeFields(ar, FixedModule, AutoRows, ModuleRows, AutoCols, ModuleColumns, adjust_type, reserved, FixedElement,
                    ElementWidth, ElementHeight, AspectWidth, AspectHeight, CorrectWidth, CorrectHeight, EccSelect,
                    EccLevel, EccPercent, Flip, Direction, Invert, Truncate, GroupFlag);
    // The group record is handled right after GroupFlag, because whether it is present depends on
    // that flag.
    SerializeGroup(ar);
    if (ar.is_loading()) {
        AdjustType = version <= 11 ? AdjustTypeFromOldRecord(adjust_type) : adjust_type;
        // Reserved must be set here, because the version-10 branch below reads it as the ratio
        // height.
        Reserved = reserved;
    }
    if (version > 10) {
        SerializeFields(ar, RatioWidth, RatioHeight, DummyLength);
    } else if (ar.is_loading()) {
        RatioWidth = 1;
        // A version-10 record had only one ratio value: the width becomes 1, the height comes from
        // Reserved, and Reserved is then cleared.
        RatioHeight = Reserved;
        Reserved = 0;
    }
    if (version > 11) {
        SerializeFields(ar, ParentMacroPdf, DummyCalcSize);
    } else if (ar.is_loading()) {
        ParentMacroPdf.clear();
        DummyCalcSize = 1;
    }
    if (version > 20) {
        SerializeField(ar, URL);
        SerializeField(ar, Expire);
    }
}

// With the group flag the group of ReservedWord follows as an object
// record. A flag without a group is written as the null record, so that a
// reader always finds the record the flag announces.
void FvPdf417::SerializeGroup(CArchive& ar) {
    if (ar.is_storing()) {
        if (GroupFlag != 0) ar.write_object(ReservedWord);
        return;
    }
    // Any group from an earlier load is dropped first, so a record without the flag leaves no
    // group at all.
    owned_group_.reset();
    ReservedWord = nullptr;
    if (GroupFlag == 0) return;
    platform::archive::LoadedObject loaded = ar.read_object(FV_RUNTIME_CLASS(FvGroup));
    // A new object becomes owned by this symbol; one the archive already loaded is only pointed at
    // and not owned.
    if (loaded.is_new()) {
        owned_group_.reset(static_cast<FvGroup*>(loaded.owned.release()));
        ReservedWord = owned_group_.get();
    } else {
        ReservedWord = static_cast<FvGroup*>(loaded.object);
    }
}

void FvPdf417::SerializeTagged(CArchive& ar) { SerializeTaggedAs<FvPdf417>(*this, ar); }

namespace {

// The 32-bit members by code, as both the change handling and the property
// answers reach them.
template <class Self>
auto LongMember(Self& self, std::uint16_t code) -> decltype(&self.Width) {
    // The return type follows the constness of self, so the same switch yields a writable pointer
    // in ApplyChanges and a read-only one in GetPropertyPtr; null means the code is no 32-bit
    // member.
    switch (code) {
    case kPropCodePdfWidth: return &self.Width;
    case kPropCodePdfHeight: return &self.Height;
    case kPropCodePdfEccSelect: return &self.EccSelect;
    case kPropCodePdfEccLevel: return &self.EccLevel;
    case kPropCodePdfEccPercent: return &self.EccPercent;
    case kPropCodePdfFlip: return &self.Flip;
    case kPropCodePdfInvert: return &self.Invert;
    case kPropCodePdfTruncate: return &self.Truncate;
    case kPropCodePdfModuleColumns: return &self.ModuleColumns;
    case kPropCodePdfModuleRows: return &self.ModuleRows;
    case kPropCodePdfReserved: return &self.Reserved;
    case kPropCodePdfFixedModule: return &self.FixedModule;
    case kPropCodePdfAdjustType: return &self.AdjustType;
    case kPropCodePdfFixedElement: return &self.FixedElement;
    case kPropCodePdfElementWidth: return &self.ElementWidth;
    case kPropCodePdfElementHeight: return &self.ElementHeight;
    case kPropCodePdfAspectWidth: return &self.AspectWidth;
    case kPropCodePdfAspectHeight: return &self.AspectHeight;
    case kPropCodePdfCorrectWidth: return &self.CorrectWidth;
    case kPropCodePdfCorrectHeight: return &self.CorrectHeight;
    case kPropCodePdfDataType: return &self.DataType;
    case kPropCodePdfDummyInput: return &self.DummyInput;
    case kPropCodePdfAutoRows: return &self.AutoRows;
    case kPropCodePdfAutoCols: return &self.AutoCols;
    case kPropCodePdfGroupFlag: return &self.GroupFlag;
    case kPropCodePdfDummyLength: return &self.DummyLength;
    case kPropCodePdfDummyDataType: return &self.DummyDataType;
    case kPropCodePdfRatioWidth: return &self.RatioWidth;
    case kPropCodePdfRatioHeight: return &self.RatioHeight;
    case kPropCodePdfDummyCalcSize: return &self.DummyCalcSize;
    default: return nullptr;
    }
}

}  // namespace

void FvPdf417::ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) {
    FvObject::ApplyChanges(changes, records);
    for (const auto& [code, value] : changes) {
        switch (code) {
        case kPropCodePdfBarcodeColor: ApplyLongChange(records, code, BarcodeColor, value); break;
        case kPropCodePdfDummyData: ApplyStringChange(records, code, DummyData, value); break;
        case kPropCodePdfParentMacroPdf: ApplyStringChange(records, code, ParentMacroPdf, value); break;
        case kPropCodePdfData: ApplyBufferChange(records, code, Data, value); break;
        // This case comes before the default, so a change to Reserved is dropped even though
        // LongMember would reach it.
        case kPropCodePdfReserved: break;  // readable, never changed
        default:
            // Codes that are not 32-bit members go to ApplySymbolChange.
            if (std::int32_t* member = LongMember(*this, code))
                ApplyLongChange(records, code, *member, value);
            else
                ApplySymbolChange(code, value, records);
            break;
        }
    }
}

void FvPdf417::AssignDefaultName(FvFedObject& form) { MakeUniqueName(form, "Pdf"); }

std::unique_ptr<FvObject> FvPdf417::Clone() const { return CloneSymbol(*this); }

bool FvPdf417::HasProperty(std::uint16_t code) const {
    // Code 3008 is left out of both ranges, so it counts only if FvSymbolObject answers for it.
    return FvSymbolObject::HasProperty(code) || (code >= 3000 && code <= 3007) || (code >= 3009 && code <= 3037);
}

bool FvPdf417::GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const {
    type = kPropLong;
    switch (code) {
    case kPropCodePdfBarcodeColor: value = &BarcodeColor; return true;
    case kPropCodePdfDataLength:
        // The length is recomputed into a member on each query, so the pointer handed out shows
        // the size at the time of that query.
        data_length_ = static_cast<std::int32_t>(Data.GetSize());
        value = &data_length_;
        return true;
    case kPropCodePdfDummyData: value = &DummyData, type = kPropString; return true;
    case kPropCodePdfParentMacroPdf: value = &ParentMacroPdf, type = kPropString; return true;
    // DummyLength answers false here even though LongMember covers it, because this case comes
    // before the default.
    case kPropCodePdfDummyLength: break;  // set through the automation only
    default:
        if (const std::int32_t* member = LongMember(*this, code)) {
            value = member;
            return true;
        }
        return FvSymbolObject::GetPropertyPtr(code, value, type);
    }
    value = nullptr;
    type = 0;
    return false;
}

void FvPdf417::CopyFrom(const FvPdf417& source) {
    ParentMacroPdf = source.ParentMacroPdf;
    Width = source.Width;
    Height = source.Height;
    BarcodeColor = source.BarcodeColor;
    Direction = source.Direction;
    EccSelect = source.EccSelect;
    EccLevel = source.EccLevel;
    EccPercent = source.EccPercent;
    Flip = source.Flip;
    Invert = source.Invert;
    Truncate = source.Truncate;
    FixedModule = source.FixedModule;
    AutoRows = source.AutoRows;
    ModuleRows = source.ModuleRows;
    AutoCols = source.AutoCols;
    ModuleColumns = source.ModuleColumns;
    AdjustType = source.AdjustType;
    Reserved = source.Reserved;
    FixedElement = source.FixedElement;
    ElementWidth = source.ElementWidth;
    ElementHeight = source.ElementHeight;
    AspectHeight = source.AspectHeight;
    AspectWidth = source.AspectWidth;
    CorrectWidth = source.CorrectWidth;
    CorrectHeight = source.CorrectHeight;
    GroupFlag = source.GroupFlag;
    Data = source.Data;
    DataType = source.DataType;
    DummyInput = source.DummyInput;
    DummyDataType = source.DummyDataType;
    DummyData = source.DummyData;
    DummyLength = source.DummyLength;
    RatioWidth = source.RatioWidth;
    RatioHeight = source.RatioHeight;
    DummyCalcSize = source.DummyCalcSize;
    URL = source.URL;
    Expire = source.Expire;
    FvObject::CopyFrom(source);
    // The source's own group dies with it: the copy must not point at it.
    if (ReservedWord != nullptr && ReservedWord == source.owned_group_.get()) ReservedWord = nullptr;
}

std::string FvPdf417::GetDataFileName() const {
    // For any other DataType the name is empty, and ReadDataFile passes that empty name on.
    return DataType == kPdfDataFile ? DataAsFileName(Data) : std::string();
}

bool FvPdf417::ReadDataFile(CByteBuffer& out) const { return ReadSymbolDataFile(GetDataFileName(), out); }

}  // namespace fv
