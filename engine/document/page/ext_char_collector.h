#pragma once
// Collection of the external characters a job's texts use, for the glyph
// map of its document: only when the job embeds external characters.
//
// The text of a fixed text is its Text, of a data or text field its Value,
// each joined with the two affix texts (skipped when all three are empty);
// a list's cells are collected as objects; other kinds have none. A
// double-byte character of code page 932 whose code lies in one of the
// system's external-character ranges is external. On the first one of a
// text the face name of the object's full-width font is found (a negative
// font number names a font of the job's list, any other is an index into
// the form's own fonts; without a face the text is left), the font's entry
// (code 0, style 0) is added, then each external character with the style
// of the object's bold and italic flags. The glyph map is made on the first
// double-byte character met.

#include <memory>
#include <vector>

#include "engine/document/glyphs/ext_char_map.h"

namespace fv {

class CGlyphSource;
class FvFedObject;
class FvFontDesc;
class FvObject;

using CDocumentFonts = std::vector<std::unique_ptr<FvFontDesc>>;

class CExtCharCollector {
public:
    CExtCharCollector(std::unique_ptr<CExtCharMap>& map, CGlyphSource* source, const FvFedObject& form,
                      const CDocumentFonts* job_fonts)
        : map_(map), source_(source), form_(form), job_fonts_(job_fonts) {}

    void CollectObject(FvObject& object);

private:
    void CollectText(const std::string& text, const FvObject& object);
    std::string FaceNameOf(std::int32_t font_no) const;

    std::unique_ptr<CExtCharMap>& map_;
    CGlyphSource* source_;
    const FvFedObject& form_;
    const CDocumentFonts* job_fonts_;
};

}  // namespace fv
