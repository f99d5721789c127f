#pragma once
// FvMacroPdf: a macro PDF417 symbol, the head of a group of PDF417 symbols
// that together carry one data set. Its children are FvPdf417 objects of
// the same form named in ChildList; it adds the macro control fields.
//
// Record: the FvPdf417 part (a nested chunk when tagged), a version (10 in
// the legacy save mode, else 20; read and not used from object schema 10
// on), FileID, FileName, FileSize, Timestamp, SenderID, AddressID,
// Checksum, BlockCount, DataDivide, ChildList.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/model/serial/string_list.h"
#include "engine/model/symbols/fv_pdf417.h"

namespace platform::clock {
struct DateTime;
}

namespace fv {

enum MacroPdfPropertyCode : std::uint16_t {
    kPropCodeMacroFileID = 3038,
    kPropCodeMacroFileName = 3039,
    kPropCodeMacroFileSize = 3040,
    kPropCodeMacroTimestamp = 3041,
    kPropCodeMacroSenderID = 3042,
    kPropCodeMacroAddressID = 3043,
    kPropCodeMacroChecksum = 3044,
    kPropCodeMacroBlockCount = 3045,
    kPropCodeMacroChildList = 3046,
    kPropCodeMacroChildCount = 3047,  // computed by the automation from ChildList
    kPropCodeMacroChildName = 3048,
    kPropCodeMacroDataDivide = 3049,
};

class FvMacroPdf : public FvPdf417 {
    FV_DECLARE_SERIAL(FvMacroPdf)
public:
    FvMacroPdf();
    ~FvMacroPdf() override;

    void Serialize(CArchive& ar) override;
    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvMacroPdf; }
    void ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) override;
    std::unique_ptr<FvObject> Clone() const override;
    bool HasProperty(std::uint16_t code) const override;
    bool GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const override;
    bool IsMacroPdf() const override { return true; }

    // The macro members but the time stamp and the encoded flag, then the
    // FvPdf417 part.
    void CopyFrom(const FvMacroPdf& source);

    // The child name at that index of ChildList, "" when there is none.
    std::string GetChildName(std::size_t index) const;

    CStringList ChildList;            // 3046, the child symbols in order
    std::string FileID;               // 3038
    std::string FileName;             // 3039
    std::int32_t FileSize = 0;        // 3040: include the file-size field
    std::int32_t Timestamp = 0;       // 3041: include the time-stamp field
    std::int32_t TimeStampValue = 0;  // seconds since 1970, stamped when the data are checked or drawn
    std::string SenderID;             // 3042
    std::string AddressID;            // 3043
    std::int32_t Checksum = 0;        // 3044
    std::int32_t BlockCount = 0;      // 3045
    std::int32_t DataDivide = 0;      // 3049: 0 the module cuts the parent's data over the set
    bool Encoded = false;             // the group was encoded for the page being drawn
};

// Seconds since 1970 UTC of a local date and time read as standard time
// (no daylight saving); with none, or a year before 1970, the current time.
std::int32_t TimeFromSystemTime(const platform::clock::DateTime* time);

}  // namespace fv
