/*
 * Reads and writes the macro PDF417 fields after the FvPdf417 part, applies and answers their
 * property codes, and turns a local date and time into the seconds value used as a time stamp.
 * Property changes go to FvPdf417 first and then to the macro members; property queries fall back
 * to FvPdf417 for any code not handled here.
 */
#include "engine/model/symbols/fv_macro_pdf.h"

#include <chrono>
#include <ctime>

#include "engine/model/properties/change_operations.h"
#include "engine/model/serial/record_fields.h"
#include "platform/clock/clock.h"

namespace fv {
namespace {

constexpr std::uint32_t kMacroRecordVersion = 20;

// Seconds west of UTC of the local standard time.
long StandardTimeOffset() {
    ::tzset();
    // tzset loads the zone from the environment before the POSIX timezone global is read; for
    // example, a zone nine hours east of UTC gives -32400.
    return ::timezone;
}

}  // namespace

FV_IMPLEMENT_SERIAL(FvMacroPdf, FvPdf417, 20)

FvMacroPdf::FvMacroPdf() = default;

FvMacroPdf::~FvMacroPdf() = default;

void FvMacroPdf::Serialize(CArchive& ar) {
    SerializeBasePart<FvPdf417>(*this, ar);
    SerializeOwnVersion(ar, kMacroRecordVersion, kMacroRecordVersion);
    // This order is the record order, on reading as on writing.
    SerializeFields(ar, FileID, FileName, FileSize, Timestamp, SenderID, AddressID, Checksum, BlockCount, DataDivide);
    SerializeStringList(ChildList, ar);
}

void FvMacroPdf::SerializeTagged(CArchive& ar) { SerializeTaggedAs<FvMacroPdf>(*this, ar); }

void FvMacroPdf::ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) {
    FvPdf417::ApplyChanges(changes, records);
    for (const auto& [code, value] : changes) {
        switch (code) {
        case kPropCodeMacroFileID: ApplyStringChange(records, code, FileID, value); break;
        case kPropCodeMacroFileName: ApplyStringChange(records, code, FileName, value); break;
        case kPropCodeMacroSenderID: ApplyStringChange(records, code, SenderID, value); break;
        case kPropCodeMacroAddressID: ApplyStringChange(records, code, AddressID, value); break;
        case kPropCodeMacroFileSize: ApplyLongChange(records, code, FileSize, value); break;
        case kPropCodeMacroTimestamp: ApplyLongChange(records, code, Timestamp, value); break;
        case kPropCodeMacroChecksum: ApplyLongChange(records, code, Checksum, value); break;
        case kPropCodeMacroBlockCount: ApplyLongChange(records, code, BlockCount, value); break;
        case kPropCodeMacroDataDivide: ApplyLongChange(records, code, DataDivide, value); break;
        case kPropCodeMacroChildList: ApplyStringListChange(records, code, ChildList, value); break;
        default: break;
        }
    }
}

std::unique_ptr<FvObject> FvMacroPdf::Clone() const { return CloneSymbol(*this); }

bool FvMacroPdf::HasProperty(std::uint16_t code) const {
    // The range 3038-3049 takes in every macro code, including the child count and name, which
    // hold no member.
    return FvPdf417::HasProperty(code) || (code >= kPropCodeMacroFileID && code <= kPropCodeMacroDataDivide);
}

bool FvMacroPdf::GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const {
    type = kPropLong;
    switch (code) {
    // The break falls through to the false answer below, so the base's parent property is hidden
    // for this class.
    case kPropCodePdfParentMacroPdf: break;  // a macro symbol has no parent
    case kPropCodeMacroFileID: value = &FileID, type = kPropString; return true;
    case kPropCodeMacroFileName: value = &FileName, type = kPropString; return true;
    case kPropCodeMacroSenderID: value = &SenderID, type = kPropString; return true;
    case kPropCodeMacroAddressID: value = &AddressID, type = kPropString; return true;
    case kPropCodeMacroFileSize: value = &FileSize; return true;
    case kPropCodeMacroTimestamp: value = &Timestamp; return true;
    case kPropCodeMacroChecksum: value = &Checksum; return true;
    case kPropCodeMacroBlockCount: value = &BlockCount; return true;
    case kPropCodeMacroDataDivide: value = &DataDivide; return true;
    case kPropCodeMacroChildList: value = &ChildList, type = kPropStringList; return true;
    case kPropCodeMacroChildCount:
    // Both answer true with no value and type 0, so the caller has to produce these values itself.
    case kPropCodeMacroChildName: value = nullptr, type = 0; return true;
    default: return FvPdf417::GetPropertyPtr(code, value, type);
    }
    value = nullptr;
    type = 0;
    return false;
}

void FvMacroPdf::CopyFrom(const FvMacroPdf& source) {
    CopyStringList(ChildList, source.ChildList);
    FileID = source.FileID;
    FileName = source.FileName;
    FileSize = source.FileSize;
    Timestamp = source.Timestamp;
    SenderID = source.SenderID;
    AddressID = source.AddressID;
    Checksum = source.Checksum;
    BlockCount = source.BlockCount;
    DataDivide = source.DataDivide;
    FvPdf417::CopyFrom(source);
}

std::string FvMacroPdf::GetChildName(std::size_t index) const {
    return index < ChildList.size() ? ChildList[index] : std::string();
}

std::int32_t TimeFromSystemTime(const platform::clock::DateTime* time) {
    // A null pointer, or a year before 1970, falls back to the platform's current time.
    const platform::clock::DateTime t = time != nullptr && time->year >= 1970 ? *time : platform::clock::now();
    const std::chrono::year_month_day date{std::chrono::year{t.year},
                                           std::chrono::month{static_cast<unsigned>(t.month)},
                                           std::chrono::day{static_cast<unsigned>(t.day)}};
    // This gives the days since 1970-01-01 of the civil date. For example, 1970-01-02 gives 1, so
    // 12:00 that day is 86400 + 43200 = 129600 before the offset.
    const std::int64_t days = std::chrono::sys_days(date).time_since_epoch().count();
    const std::int64_t local = days * 86400 + std::int64_t{t.hour} * 3600 + t.minute * 60 + t.second;
    // Adding the seconds west of UTC turns local standard time into UTC; for example, 129600 in a
    // zone one hour east (offset -3600) gives 126000. The sum is narrowed to 32 bits.
    return static_cast<std::int32_t>(local + StandardTimeOffset());
}

}  // namespace fv
