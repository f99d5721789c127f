#pragma once
// A source of external-character glyphs: the job's own source while pages
// are written, or a document's glyph map while it is drawn. What the kind,
// the two size values and the glyph bytes mean is the source's and the
// renderer's affair; the document only carries them.

#include <cstdint>
#include <string>

namespace fv {

struct GlyphInfo {
    std::uint32_t Kind = 0;
    std::uint32_t Length = 0;  // bytes of glyph data
    std::uint32_t Size1 = 0;
    std::uint32_t Size2 = 0;
};

class CGlyphSource {
public:
    virtual ~CGlyphSource() = default;
    // The glyph of a character (its Unicode value; 0 for a font as a whole)
    // in a style and face; null, with `info` zero, when there is none.
    virtual const std::uint8_t* GetGlyph(std::uint32_t code, std::uint32_t style, const std::string& face_name,
                                         GlyphInfo& info) = 0;
    virtual void GetGlyphSize(std::uint32_t code, std::uint32_t style, const std::string& face_name,
                              std::uint32_t& size1, std::uint32_t& size2) = 0;
    // True when the data handed out lives only until the next call.
    virtual bool MustCopy() const = 0;
};

}  // namespace fv
