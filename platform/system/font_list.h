#pragma once
// CFontList: the font faces installed for a character set, as the drawing
// control offers them, listed through fontconfig. Each face is listed once
// and gets the next id (0, 1, 2, ...) in the order faces are met; faces are
// met in the order of their names, so the ids are the same on every run.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fv {

// Character sets as forms store them.
enum FontCharSet : std::uint8_t {
    kAnsiCharSet = 0,
    kDefaultCharSet = 1,  // every face, whatever its scripts
    kSymbolCharSet = 2,
    kShiftJisCharSet = 128,
};

enum FontType : std::uint32_t { kRasterFontType = 1, kDeviceFontType = 2, kTrueTypeFontType = 4 };

// The description of an enumerated face, as a font entry of a form is made
// from it.
struct LogFont {
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 400;  // 100-900, 400 regular, 700 bold
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strike_out = 0;
    std::uint8_t char_set = 0;
    std::uint8_t out_precision = 0;
    std::uint8_t clip_precision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitch_and_family = 0;  // pitch in the low bits, family in the high
    std::string face_name;              // UTF-8
};

struct FontListEntry {
    std::int32_t id = -1;
    LogFont log_font;
    std::uint32_t font_type = 0;
};

class CFontList {
public:
    // Empties the list, then lists every face of the character set. A face
    // with a Japanese name is listed under that name.
    void Enumerate(std::uint8_t char_set);
    const FontListEntry* Find(std::string_view face_name) const;
    void RemoveAll();

    const std::vector<std::unique_ptr<FontListEntry>>& Entries() const { return entries_; }
    // The last id given, -1 when the list is empty.
    std::int32_t GetLastId() const { return last_id_; }

private:
    std::vector<std::unique_ptr<FontListEntry>> entries_;
    std::map<std::string, FontListEntry*, std::less<>> by_name_;
    std::int32_t last_id_ = -1;
};

}  // namespace fv
