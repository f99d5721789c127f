/*
 * Implements the record and copying of a font table entry. Serialize passes the six stored fields
 * in one fixed order for both reading and writing. Clone copies every member, and CloneFor then
 * points the copy at a new form.
 */
#include "engine/model/form/fv_font_desc.h"

#include "engine/model/serial/record_fields.h"

namespace fv {

FV_IMPLEMENT_SERIAL(FvFontDesc, FvObjectBase, 20)

FvFontDesc::FvFontDesc() = default;

FvFontDesc::~FvFontDesc() = default;

void FvFontDesc::Serialize(CArchive& ar) {
    SerializeFields(ar, FontNo, ExternFont, FontName, CharacterSet, PitchAndFamily, FontType);
}

void FvFontDesc::SerializeTagged(CArchive& ar) { SerializeTaggedAs<FvFontDesc>(*this, ar); }

void FvFontDesc::CopyFrom(const FvFontDesc& source) {
    FontNo = source.FontNo;
    ExternFont = source.ExternFont;
    FontName = source.FontName;
    CharacterSet = source.CharacterSet;
    PitchAndFamily = source.PitchAndFamily;
    FontType = source.FontType;
    // The owner is copied too, so a plain Clone still points at the source's form until CloneFor
    // resets it.
    Owner = source.Owner;
}

std::unique_ptr<FvFontDesc> FvFontDesc::CloneFor(FvFedObject* form) const {
    std::unique_ptr<FvFontDesc> copy = Clone();
    copy->Owner = form;
    return copy;
}

std::unique_ptr<FvFontDesc> FvFontDesc::Clone() const {
    auto copy = std::make_unique<FvFontDesc>();
    copy->CopyFrom(*this);
    return copy;
}

}  // namespace fv
