/*
 * A multi-line text field. Applying changes runs the base object's codes first, then tries each
 * entry against the shared text codes, then the field codes, then the layout flags and the
 * character ratio. Property lookup asks the field part before the text part. A copy is made by
 * default construction followed by CopyFrom.
 */
#include "engine/model/objects/fv_text_field.h"

#include "engine/model/properties/change_operations.h"
#include "engine/model/properties/property_code_set.h"

namespace fv {
namespace {

constexpr std::int32_t kTextFieldClassNumber = 22;

}  // namespace

FV_IMPLEMENT_SERIAL(FvTextField, FvText, 21)

FvTextField::FvTextField() : FvField(kTextFieldClassNumber) {}

FvTextField::~FvTextField() = default;

void FvTextField::SerializeTagged(CArchive& ar) { SerializeTaggedAs<FvTextField>(*this, ar); }

void FvTextField::ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) {
    FvObject::ApplyChanges(changes, records);
    for (const auto& [code, value] : changes) {
        if (ApplySharedTextChange(code, value, records, FontSizeRule::kLinePitchWithDefaultPitch)) continue;
        // Field codes are tried only after the shared text codes, so a code that both handle is
        // applied as text.
        if (ApplyFieldChange(code, value, records)) continue;
        switch (code) {
        case kPropCodeWordwrap: ApplyTextFlagChange(records, code, kTextWordwrap, value); break;
        case kPropCodeKinsoku: ApplyTextFlagChange(records, code, kTextKinsoku, value); break;
        case kPropCodeAutoLineFeed: ApplyTextFlagChange(records, code, kTextAutoLineFeed, value); break;
        // The ratio alone: the metrics of a multi-line field are its own.
        case kPropCodeCharacterRatio: ApplyLongChange(records, code, CharacterRatio, value); break;
        default: break;
        }
    }
}

// The name is built on "Text" and made unique within the form by MakeUniqueName.
void FvTextField::AssignDefaultName(FvFedObject& form) { MakeUniqueName(form, "Text"); }

std::unique_ptr<FvObject> FvTextField::Clone() const {
    auto copy = std::make_unique<FvTextField>();
    copy->CopyFrom(*this);
    return copy;
}

// Compared with FvText's list, this one adds 37, 122, 200 and 1001, and ends the 87 range at 90.
bool FvTextField::HasProperty(std::uint16_t code) const {
    return IsInCodeRanges(code, {{1, 5},
                                 {7, 14},
                                 {20, 26},
                                 {31, 31},
                                 {35, 35},
                                 {37, 37},
                                 {41, 59},
                                 {87, 90},
                                 {93, 93},
                                 {98, 100},
                                 {122, 122},
                                 {128, 130},
                                 {200, 200},
                                 {214, 214},
                                 {1000, 1001}});
}

bool FvTextField::GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const {
    // The text lookup runs only when the field lookup returns false, so for a code that both
    // answer, the field's answer is the one returned.
    return GetFieldPropertyPtr(code, value, type) || GetTextPropertyPtr(code, value, type);
}

}  // namespace fv
