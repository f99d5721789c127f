#pragma once
// FvImageField: the picture field of a form, filled per page by the host
// with a file name or a URL. It is a picture with a field number; it never
// embeds on its own account (SetEmbedData does nothing).
//
// Record: the FvImage part (a nested chunk when tagged), a version (21, or
// 10 in the legacy save mode), FieldNumber; outside the legacy mode URL and
// the 8 bytes of Expire (read from version 21 on).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/model/objects/fv_image.h"

namespace fv {

class FvImageField : public FvImage {
    FV_DECLARE_SERIAL(FvImageField)
public:
    enum FieldPropertyCode : std::uint16_t {
        kPropCodeFieldNumber = 122,
        kPropCodeURL = 200,
        kPropCodeURLOption = 201,  // counts as a property; nothing reads or writes it
    };

    FvImageField();
    ~FvImageField() override;

    void Serialize(CArchive& ar) override;
    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvImageField; }
    int GetObjectType() const override { return kObjectTypeImageField; }
    void ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) override;
    void AssignDefaultName(FvFedObject& form) override;
    std::int32_t GetFieldNumber() const override { return FieldNumber; }
    void SetFieldNumber(std::int32_t number) override { FieldNumber = number; }
    std::unique_ptr<FvObject> Clone() const override;
    bool IsField() const override { return true; }
    bool HasProperty(std::uint16_t code) const override;
    bool GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const override;
    void SetEmbedData(bool) override {}
    int PrepareForLegacyFormat(int) override { return kLegacyKeep; }

    // FieldNumber and URL, then the picture; Expire is not copied.
    void CopyFrom(const FvImageField& source);

    std::int32_t FieldNumber = 0;  // 122
    std::string URL;               // 200, where the host's data download takes the picture
    std::int64_t Expire = 0;       // expiry of the downloaded picture, ms since 1970-01-01
};

}  // namespace fv
