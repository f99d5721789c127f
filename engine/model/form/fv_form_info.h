#pragma once
// FvFormInfo: the form information of a form (paper, margins, orientation,
// dates, author and the form-wide settings), owned by the form root.
//
// Record: Name, PaperWidth, PaperLength, MarginLeft, MarginTop,
// MarginRight, MarginBottom, Orientation, Author, Contents, CreateTime,
// UpdateTime, UpdateRevision, EditorVersion, KinsokuString; PaperSize (from
// object schema 1 on, else 1), ColorMode (from 2 on, else 1), PaperUnit and
// ObjectUnit (from 4 on, else 2 and 2). Writing writes every field and
// stamps UpdateTime with the time of writing; OffsetX and OffsetY are never
// stored.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/model/properties/change_data_list.h"
#include "engine/model/properties/property_map.h"
#include "engine/model/serial/class_tags.h"
#include "engine/model/serial/object_base.h"
#include "engine/model/serial/serial_class.h"

namespace fv {

class FvFedObject;

enum FormInfoPropertyCode : std::uint16_t {
    kPropCodeFormName = 500,
    kPropCodePaperSize = 501,
    kPropCodePaperWidth = 502,
    kPropCodePaperLength = 503,
    kPropCodeMarginLeft = 504,
    kPropCodeMarginTop = 505,
    kPropCodeMarginRight = 506,
    kPropCodeMarginBottom = 507,
    kPropCodeOrientation = 510,
    kPropCodeAuthor = 511,
    kPropCodeContents = 512,
    kPropCodeCreateTime = 513,
    kPropCodeUpdateTime = 514,
    kPropCodeUpdateRevision = 515,
    kPropCodeEditorVersion = 516,
    kPropCodeKinsokuString = 517,
    kPropCodeColorMode = 520,
    kPropCodePaperUnit = 521,
    kPropCodeObjectUnit = 522,
    kPropCodeFormOffsetX = 523,
    kPropCodeFormOffsetY = 524,
};

// The registry key and value of the system's registered owner, the default
// author of a new form.
inline constexpr const char* kRegisteredOwnerKey =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion";
inline constexpr const char* kRegisteredOwnerValue = "RegisteredOwner";

// The local date and time as form information stores it:
// "YYYY/MM/DD hh:mm:ss".
std::string FormatFormTime();

class FvFormInfo : public FvObjectBase {
    FV_DECLARE_SERIAL(FvFormInfo)
public:
    // Author: the registered owner; CreateTime: now.
    FvFormInfo();
    ~FvFormInfo() override;
    FvFormInfo(const FvFormInfo&) = delete;
    FvFormInfo& operator=(const FvFormInfo&) = delete;

    void Serialize(CArchive& ar) override;
    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvFormInfo; }

    void ApplyChanges(const CPropertyMap& changes, CChangeDataList* records);
    std::unique_ptr<FvFormInfo> CloneFor(FvFedObject* form) const;
    std::unique_ptr<FvFormInfo> Clone() const;
    // Every member, the owner included.
    void CopyFrom(const FvFormInfo& source);

    std::string Name;                 // 500
    std::int32_t PaperSize = 0;       // 501, paper size code
    std::int32_t PaperWidth = 0;      // 502, form units
    std::int32_t PaperLength = 0;     // 503
    std::int32_t MarginLeft = 0;      // 504
    std::int32_t MarginTop = 0;       // 505
    std::int32_t MarginRight = 0;     // 506
    std::int32_t MarginBottom = 0;    // 507
    std::int32_t Orientation = 0;     // 510
    std::string Author;               // 511
    std::string Contents;             // 512
    std::string CreateTime;           // 513
    std::string UpdateTime;           // 514
    std::int32_t UpdateRevision = 0;  // 515
    std::string EditorVersion;        // 516, comma-separated numbers of the saving editor's version
    std::string KinsokuString;        // 517, characters of the Japanese line-breaking rules
    std::int32_t ColorMode = 1;       // 520
    std::int32_t PaperUnit = 2;       // 521
    std::int32_t ObjectUnit = 2;      // 522
    std::int32_t OffsetX = 0;         // 523, print offset (never stored)
    std::int32_t OffsetY = 0;         // 524
    FvFedObject* Owner = nullptr;
};

}  // namespace fv
