/*
 * Walks a job's objects for external characters and records their glyphs in the glyph map the
 * collector holds by reference, asking the job's glyph source for each. CollectObject picks the
 * text by object kind and recurses into list cells. CollectText converts the text to code page 932
 * and scans its double-byte codes. FaceNameOf turns the object's full-width font number into a
 * face name.
 */
#include "engine/document/page/ext_char_collector.h"

#include "engine/model/form/fv_fed_object.h"
#include "engine/model/objects/fv_field.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_text.h"
#include "platform/system/char_code.h"
#include "platform/text/cp932.h"

namespace fv {

void CExtCharCollector::CollectObject(FvObject& object) {
    switch (object.GetObjectType()) {
    case kObjectTypeText: {
        const auto& text = static_cast<const FvText&>(object);
        CollectText(text.BeforeString + text.Text + text.AfterString, object);
        break;
    }
    case kObjectTypeData:
    case kObjectTypeTextField: {
        const auto& field = static_cast<const FvField&>(object);
        CollectText(field.BeforeString + field.Value + field.AfterString, object);
        break;
    }
    case kObjectTypeList: object.ForEachListCell([this](FvObject& cell) { CollectObject(cell); }); break;
    default: break;
    }
}

// A font number outside the job's list or past the end of the form's fonts gives an empty name,
// and CollectText then abandons the text.
std::string CExtCharCollector::FaceNameOf(std::int32_t font_no) const {
    if (font_no < 0) {
        if (job_fonts_)
            for (const auto& font : *job_fonts_)
                if (font->FontNo == font_no) return font->FontName;
        return {};
    }
    if (static_cast<std::size_t>(font_no) < form_.Fonts.size()) return form_.Fonts[font_no]->FontName;
    return {};
}

void CExtCharCollector::CollectText(const std::string& text, const FvObject& object) {
    if (text.empty()) return;
    const auto& attributes = static_cast<const FvText&>(object);
    const std::string bytes = platform::text::to_cp932(text, platform::text::Unencodable::Substitute);
    std::string face;
    bool font_added = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // Single-byte characters and a lead byte at the very end, which has no trail byte, are
        // skipped.
        if (!platform::text::is_lead_byte(lead) || i + 1 >= bytes.size()) continue;
        // The trail byte is consumed here; e.g. lead 0x88 and trail 0x9F make code 0x889F.
        const std::int32_t code = lead << 8 | static_cast<unsigned char>(bytes[++i]);
        // The map is made on the first double-byte character, even if none of them turns out to be
        // external.
        if (!map_) map_ = std::make_unique<CExtCharMap>();
        if (!map_->Contains(code)) continue;
        // The face is looked up once per text, and only after its first external character.
        // AddGlyph ignores keys already present, so the font entry enters the map once per face.
        if (!font_added) {
            face = FaceNameOf(attributes.ZenFontNo);
            if (face.empty()) return;
            map_->AddGlyph(0, 0, face, source_);
            font_added = true;
        }
        const std::uint32_t style =
            FontStyleFlags(attributes.HasTextFlag(FvText::kTextItalic), attributes.HasTextFlag(FvText::kTextBold));
        // Glyph keys use the Unicode value converted from the code page 932 code.
        map_->AddGlyph(MbcsCodeToWide(code), style, face, source_);
    }
}

}  // namespace fv
