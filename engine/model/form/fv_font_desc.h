#pragma once
// FvFontDesc: one entry of a form's font table; text objects name their
// half-width and full-width fonts by its FontNo.
//
// Record: FontNo, ExternFont (32 bits each), FontName (string),
// CharacterSet, PitchAndFamily (8 bits each), FontType (32 bits); no
// version and no optional fields.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/model/serial/class_tags.h"
#include "engine/model/serial/object_base.h"
#include "engine/model/serial/serial_class.h"

namespace fv {

class FvFedObject;

class FvFontDesc : public FvObjectBase {
    FV_DECLARE_SERIAL(FvFontDesc)
public:
    FvFontDesc();
    // From an enumerated face: any description with the members face_name,
    // char_set and pitch_and_family (the renderer's LogFont).
    template <class LogFontLike>
    FvFontDesc(std::int32_t font_no, const LogFontLike& log_font, std::int32_t font_type, std::int32_t extern_font)
        : FontNo(font_no),
          ExternFont(extern_font),
          FontName(log_font.face_name),
          CharacterSet(log_font.char_set),
          PitchAndFamily(log_font.pitch_and_family),
          FontType(font_type) {}
    ~FvFontDesc() override;
    FvFontDesc(const FvFontDesc&) = delete;
    FvFontDesc& operator=(const FvFontDesc&) = delete;

    void Serialize(CArchive& ar) override;
    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvFontDesc; }

    // Every member, the owner included.
    void CopyFrom(const FvFontDesc& source);
    std::unique_ptr<FvFontDesc> CloneFor(FvFedObject* form) const;
    std::unique_ptr<FvFontDesc> Clone() const;

    std::int32_t FontNo = 0;
    std::int32_t ExternFont = 0;
    std::string FontName;  // face name
    std::uint8_t CharacterSet = 0;
    std::uint8_t PitchAndFamily = 0;
    std::int32_t FontType = 0;
    FvFedObject* Owner = nullptr;
};

}  // namespace fv
