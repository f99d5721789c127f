/*
 * Implements the picture field of a form on top of FvImage. Serialization appends the field
 * number, and outside the legacy save mode URL and Expire, to the picture's record. Property
 * queries answer the field's own codes first and hand the rest to FvImage, while change
 * application lets FvImage go first. Clone builds a default field and fills it through CopyFrom.
 */
#include "engine/model/objects/fv_image_field.h"

#include "engine/model/properties/change_operations.h"
#include "engine/model/serial/record_fields.h"

namespace fv {
namespace {

constexpr std::uint32_t kImageFieldRecordVersion = 21;
constexpr std::int32_t kImageFieldClassNumber = 21;

}  // namespace

FV_IMPLEMENT_SERIAL(FvImageField, FvImage, 20)

FvImageField::FvImageField() : FvImage(kImageFieldClassNumber) {}

FvImageField::~FvImageField() = default;

void FvImageField::Serialize(CArchive& ar) {
    SerializeBasePart<FvImage>(*this, ar);
    const std::uint32_t version = SerializeOwnVersion(ar, kImageFieldRecordVersion, kLegacyRecordVersion);
    SerializeField(ar, FieldNumber);
    // When storing, the link fields follow unless the legacy save mode is on. When loading, they
    // are read only for record versions above 20, so an older record ends after FieldNumber and
    // leaves URL and Expire as they were.
    const bool has_link = ar.is_storing() ? !IsLegacySave() : version > 20;
    if (!has_link) return;
    SerializeField(ar, URL);
    SerializeField(ar, Expire);
}

void FvImageField::SerializeTagged(CArchive& ar) { SerializeTaggedAs<FvImageField>(*this, ar); }

void FvImageField::ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) {
    // The base handles its own codes first, and this loop then picks out only the field's two
    // codes and ignores the rest.
    FvImage::ApplyChanges(changes, records);
    for (const auto& [code, value] : changes) {
        switch (code) {
        case kPropCodeFieldNumber: ApplyLongChange(records, code, FieldNumber, value); break;
        case kPropCodeURL: ApplyStringChange(records, code, URL, value); break;
        default: break;
        }
    }
}

void FvImageField::AssignDefaultName(FvFedObject& form) { MakeUniqueName(form, "ImageField"); }

std::unique_ptr<FvObject> FvImageField::Clone() const {
    auto copy = std::make_unique<FvImageField>();
    copy->CopyFrom(*this);
    return copy;
}

bool FvImageField::HasProperty(std::uint16_t code) const {
    switch (code) {
    // These codes are answered here without asking FvImage. The URL option counts as present
    // although GetPropertyPtr has no case of its own for it and passes it on to FvImage.
    case kPropCodeFileName:
    case kPropCodeEmbedFile:
    case kPropCodeFieldNumber:
    case kPropCodeURL:
    case kPropCodeURLOption: return true;
    default: return FvImage::HasProperty(code);
    }
}

bool FvImageField::GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const {
    switch (code) {
    case kPropCodeEmbed:
        // Fields do not answer for embedding, which concerns fixed pictures.
        value = nullptr;
        type = 0;
        return false;
    case kPropCodeFieldNumber: value = &FieldNumber, type = kPropLong; return true;
    case kPropCodeURL: value = &URL, type = kPropString; return true;
    default: return FvImage::GetPropertyPtr(code, value, type);
    }
}

void FvImageField::CopyFrom(const FvImageField& source) {
    FieldNumber = source.FieldNumber;
    URL = source.URL;
    FvImage::CopyFrom(source);
}

}  // namespace fv
