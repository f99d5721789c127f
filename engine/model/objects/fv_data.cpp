/*
 * Implements the single-line data field on FvField. A change set first passes through FvObject,
 * then each code is offered in turn to the shared text handler, the field handler and the
 * character-ratio case. Property lookups answer the mask strings and the Comma flag here and leave
 * the rest to the field lookup, then to the text lookup. ApplyFormatMask copies the mask settings
 * and a value into a fresh CFormatMask, and turns a cut-to-fit result into success when the mask
 * is valid.
 */
#include "engine/model/objects/fv_data.h"

#include "engine/base/engine_math.h"
#include "engine/format/format_mask.h"
#include "engine/model/properties/change_operations.h"
#include "engine/model/properties/property_code_set.h"

namespace fv {
namespace {

// Handed to FvField, which stores it in SeqNo.
constexpr std::int32_t kDataClassNumber = 18;

}  // namespace

FV_IMPLEMENT_SERIAL(FvData, FvText, 20)

FvData::FvData() : FvField(kDataClassNumber) {}

FvData::~FvData() = default;

void FvData::SerializeTagged(CArchive& ar) { SerializeTaggedAs<FvData>(*this, ar); }

void FvData::ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) {
    // Object-level codes are taken first; the loop below then offers each code to the handlers in
    // order, and the first handler that claims a code ends the work on it.
    FvObject::ApplyChanges(changes, records);
    for (const auto& [code, value] : changes) {
        if (ApplySharedTextChange(code, value, records, FontSizeRule::kLinePitchAlways)) continue;
        if (ApplyFieldChange(code, value, records)) continue;
        if (code == kPropCodeCharacterRatio) {
            ApplyLongChange(records, code, CharacterRatio, value);
            // Runs after the new ratio is stored, so the grid metrics are derived from the new
            // value.
            ApplyGridMetrics(records);
        }
        // Wordwrap, Kinsoku and AutoLineFeed belong to multi-line fields.
    }
}

void FvData::AssignDefaultName(FvFedObject& form) { MakeUniqueName(form, "Data"); }

std::unique_ptr<FvObject> FvData::Clone() const {
    auto copy = std::make_unique<FvData>();
    copy->CopyFrom(*this);
    return copy;
}

bool FvData::HasProperty(std::uint16_t code) const {
    // Each pair is a first and a last code, both included: 122 FieldNumber falls in {122, 122} and
    // 1001 Value in {1000, 1001}, while 33 EndX lies between {31, 31} and {35, 38} and is not
    // offered.
    return IsInCodeRanges(code, {{1, 5},
                                 {7, 14},
                                 {20, 26},
                                 {31, 31},
                                 {35, 38},
                                 {41, 41},
                                 {44, 46},
                                 {48, 52},
                                 {54, 59},
                                 {87, 91},
                                 {93, 93},
                                 {96, 100},
                                 {104, 104},
                                 {122, 122},
                                 {128, 130},
                                 {200, 200},
                                 {214, 214},
                                 {1000, 1001}});
}

bool FvData::GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const {
    switch (code) {
    case kPropCodeReplaceCharacter: value = &ReplaceCharacter, type = kPropString; return true;
    case kPropCodeFormat: value = &Format, type = kPropString; return true;
    case kPropCodeBeforeString: value = &BeforeString, type = kPropString; return true;
    case kPropCodeAfterString: value = &AfterString, type = kPropString; return true;
    // Comma has no member of its own, only a bit of the text flags, so it is reported as a long
    // through BoolValuePtr.
    case kPropCodeComma: value = BoolValuePtr(HasTextFlag(kTextComma)), type = kPropLong; return true;
    case kPropCodeWordwrap:
    case kPropCodeKinsoku:
    case kPropCodeAutoLineFeed:
    case kPropCodeLinePitch: return false;  // set by font sizes, not offered
    // Field codes are tried before the text codes.
    default: return GetFieldPropertyPtr(code, value, type) || GetTextPropertyPtr(code, value, type);
    }
}

int FvData::ApplyFormatMask(std::string& text, bool null_blank) const {
    return ApplyFormatMask(text, Value, null_blank);
}

int FvData::ApplyFormatMask(std::string& text, std::string_view value, bool null_blank) const {
    // A mask is built anew on each call, so nothing from one formatting carries into the next.
    CFormatMask mask;
    mask.SetNullBlank(null_blank);
    mask.mask = Format;
    mask.replace_character = ReplaceCharacter;
    mask.before_string = BeforeString;
    mask.after_string = AfterString;
    mask.character_ratio = CharacterRatio;
    mask.alignment = Alignment;
    mask.comma = HasTextFlag(kTextComma);
    mask.value = std::string(value);
    mask.reverse = HasTextFlag(kTextReverse);
    const int result = mask.FormatValue(text);
    if (result != CFormatMask::kCutToFit) return result;
    // The overflow text of a valid mask is what the field shows.
    const int kind = CFormatMask().Parse(Format);
    return kind == CFormatMask::kNumericMask || kind == CFormatMask::kCharacterMask ? CFormatMask::kFormatted : result;
}

}  // namespace fv
