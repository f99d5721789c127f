/*
 * Holds what the data and text fields share. The constructor records the subclass's class number,
 * and Serialize writes the FvText part followed by the field's own versioned members. The
 * protected helpers let each subclass claim the field codes from its own ApplyChanges and
 * GetPropertyPtr before it tries other handlers.
 */
#include "engine/model/objects/fv_field.h"

#include "engine/model/properties/change_operations.h"
#include "engine/model/serial/record_fields.h"

namespace fv {
namespace {

constexpr std::uint32_t kFieldRecordVersion = 21;

}  // namespace

// The subclass's class number, such as 18 for FvData.
FvField::FvField(std::int32_t seq_no) {
    SeqNo = seq_no;
    FieldNumber = 0;
    URL.clear();
    Expire = 0;
}

FvField::~FvField() = default;

void FvField::Serialize(CArchive& ar) {
    SerializeBasePart<FvText>(*this, ar);
    const std::uint32_t version = SerializeOwnVersion(ar, kFieldRecordVersion, kLegacyRecordVersion);
    SerializeField(ar, FieldNumber);
    // A record older than version 21 has no URL or Expire, so loading it leaves them as they were:
    // empty and 0 on a newly built field.
    if (version >= 21) {
        SerializeField(ar, URL);
        SerializeField(ar, Expire);
    }
}

bool FvField::SetValue(const std::string& value) {
    if (value == Value) return false;
    Value = value;
    return true;
}

void FvField::CopyFrom(const FvField& source) {
    FieldNumber = source.FieldNumber;
    Value = source.Value;
    URL = source.URL;
    FvText::CopyFrom(source);
}

bool FvField::ApplyFieldChange(std::uint16_t code, const PropertyValue& value, CChangeDataList* records) {
    switch (code) {
    case kPropCodeReplaceCharacter: ApplyStringChange(records, code, ReplaceCharacter, value); break;
    case kPropCodeAuxText: ApplyStringChange(records, code, AuxText, value); break;
    case kPropCodeFormat: ApplyStringChange(records, code, Format, value); break;
    case kPropCodeBeforeString: ApplyStringChange(records, code, BeforeString, value); break;
    case kPropCodeAfterString: ApplyStringChange(records, code, AfterString, value); break;
    case kPropCodeComma: ApplyTextFlagChange(records, code, kTextComma, value); break;
    case kPropCodeFieldNumber: ApplyLongChange(records, code, FieldNumber, value); break;
    case kPropCodeURL: ApplyStringChange(records, code, URL, value); break;
    case kPropCodeValue: ApplyStringChange(records, code, Value, value); break;
    // An unclaimed code returns false so that the caller can offer it to the next handler.
    default: return false;
    }
    return true;
}

bool FvField::GetFieldPropertyPtr(std::uint16_t code, const void*& value, int& type) const {
    switch (code) {
    case kPropCodeURL: value = &URL, type = kPropString; return true;
    case kPropCodeValue: value = &Value, type = kPropString; return true;
    case kPropCodeFieldNumber: value = &FieldNumber, type = kPropLong; return true;
    default: return false;
    }
}

}  // namespace fv
