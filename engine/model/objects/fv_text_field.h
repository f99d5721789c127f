#pragma once
// FvTextField: the multi-line text field. It draws its value as text, with
// line feeds, word wrap and the line-head rule (Wordwrap, Kinsoku,
// AutoLineFeed), and takes no format mask: the mask codes are not offered,
// though a change map that carries them still sets the members.
//
// Record: FvField's, in the chunk 0xF3F1050F when tagged.

#include <memory>

#include "engine/model/objects/fv_field.h"

namespace fv {

class FvTextField : public FvField {
    FV_DECLARE_SERIAL(FvTextField)
public:
    FvTextField();
    ~FvTextField() override;

    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvTextField; }
    int GetObjectType() const override { return kObjectTypeTextField; }
    void ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) override;
    void AssignDefaultName(FvFedObject& form) override;
    std::unique_ptr<FvObject> Clone() const override;
    bool HasProperty(std::uint16_t code) const override;
    bool GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const override;
};

}  // namespace fv
