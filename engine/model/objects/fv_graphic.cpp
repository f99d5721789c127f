/*
 * Gives the line-art objects their pen and fill: the defaults, a template constructor for
 * immediate drawing, the stored record, change and lookup handling for the five pen and fill
 * codes, and copying. Subclasses build on these overrides and add their own codes.
 */
#include "engine/model/objects/fv_graphic.h"

#include "engine/model/properties/change_operations.h"
#include "engine/model/serial/record_fields.h"

namespace fv {
namespace {

constexpr std::uint32_t kGraphicRecordVersion = 20;
// Put into SeqNo by InitDefaults.
constexpr std::int32_t kGraphicClassNumber = 4;

}  // namespace

FV_IMPLEMENT_SERIAL(FvGraphic, FvObject, 20)

FvGraphic::FvGraphic() { InitDefaults(); }

FvGraphic::FvGraphic(AttributesOf attributes) {
    // Defaults come first, so everything the template does not pass on, such as SeqNo, keeps its
    // default value.
    InitDefaults();
    const FvGraphic& source = attributes.source;
    SetTransparent(source.IsTransparent());
    BackColor = source.BackColor;
    FillPattern = source.FillPattern;
    FillColor = source.FillColor;
    LineStyle = source.LineStyle;
    LineWidth = source.LineWidth;
    LineColor = source.LineColor;
}

FvGraphic::~FvGraphic() = default;

void FvGraphic::InitDefaults() {
    SeqNo = kGraphicClassNumber;
    FillPattern = kFillNone;
    FillColor = 0;
    LineStyle = kLineSolid;
    LineWidth = 15000;
    LineColor = 0;
}

void FvGraphic::Serialize(CArchive& ar) {
    SerializeBasePart<FvObject>(*this, ar);
    // The version read is not kept, because every version carries the same five fields; loading
    // must follow the order below.
    SerializeOwnVersion(ar, kGraphicRecordVersion, kLegacyRecordVersion);
    SerializeFields(ar, FillPattern, FillColor, LineStyle, LineWidth, LineColor);
}

void FvGraphic::SerializeTagged(CArchive& ar) { SerializeTaggedAs<FvGraphic>(*this, ar); }

void FvGraphic::ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) {
    // FvObject's codes are applied first; codes other than the five below are ignored here and
    // left to subclasses.
    FvObject::ApplyChanges(changes, records);
    for (const auto& [code, value] : changes) {
        switch (code) {
        case kPropCodeFillColor: ApplyLongChange(records, code, FillColor, value); break;
        // FillPattern and LineStyle are 16-bit members, hence short changes here and kPropShort in
        // the lookup.
        case kPropCodeFillPattern: ApplyShortChange(records, code, FillPattern, value); break;
        case kPropCodeLineWidth: ApplyLongChange(records, code, LineWidth, value); break;
        case kPropCodeLineStyle: ApplyShortChange(records, code, LineStyle, value); break;
        case kPropCodeLineColor: ApplyLongChange(records, code, LineColor, value); break;
        default: break;
        }
    }
}

bool FvGraphic::GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const {
    switch (code) {
    case kPropCodeFillColor: value = &FillColor, type = kPropLong; return true;
    case kPropCodeFillPattern: value = &FillPattern, type = kPropShort; return true;
    case kPropCodeLineWidth: value = &LineWidth, type = kPropLong; return true;
    case kPropCodeLineStyle: value = &LineStyle, type = kPropShort; return true;
    case kPropCodeLineColor: value = &LineColor, type = kPropLong; return true;
    // Any other code is answered by FvObject.
    default: return FvObject::GetPropertyPtr(code, value, type);
    }
}

void FvGraphic::CopyFrom(const FvGraphic& source) {
    FillPattern = source.FillPattern;
    FillColor = source.FillColor;
    LineStyle = source.LineStyle;
    LineWidth = source.LineWidth;
    LineColor = source.LineColor;
    FvObject::CopyFrom(source);
}

}  // namespace fv
