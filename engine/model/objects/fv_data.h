#pragma once
// FvData: the single-line data field. Its value is formatted through the
// field's format mask (Format, ReplaceCharacter, BeforeString, AfterString,
// Comma, with its Alignment, CharacterRatio and Reverse) before it is
// drawn. List cells are data fields too.
//
// A field whose Format is empty formats nothing: the mask engine refuses an
// empty mask (-1, empty text), so the renderer draws nothing and the
// automation layer refuses every value. Forms give each field the program
// fills a mask that accepts its texts ("X…X" for free text).
//
// Record: FvField's, in the chunk 0xF3F10508 when tagged.

#include <memory>
#include <string>
#include <string_view>

#include "engine/model/objects/fv_field.h"

namespace fv {

class FvData : public FvField {
    FV_DECLARE_SERIAL(FvData)
public:
    FvData();
    ~FvData() override;

    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvData; }
    int GetObjectType() const override { return kObjectTypeData; }
    void ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) override;
    void AssignDefaultName(FvFedObject& form) override;
    std::unique_ptr<FvObject> Clone() const override;
    bool HasProperty(std::uint16_t code) const override;
    bool GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const override;

    // Formats Value (or the given value, such as a page's value or a text
    // to be validated) with the field's mask settings into `text`: 0 done
    // (a number or text cut or replaced to fit counts as done), or the mask
    // engine's negative code (-1 invalid or empty mask, -2 not a number)
    // with an empty text. `null_blank`: an empty value gives an empty text
    // rather than a formatted 0.
    int ApplyFormatMask(std::string& text, bool null_blank) const;
    int ApplyFormatMask(std::string& text, std::string_view value, bool null_blank) const;
};

}  // namespace fv
