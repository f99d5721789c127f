#pragma once
// Which font file draws a face name. Forms name Windows faces ("ＭＳ 明朝",
// "MS Gothic", "MS Sans Serif", ...); the installation's fontconfig file
// (data/fonts/orvane-fonts.conf) maps them to the Japanese fonts it ships,
// and every measuring and drawing goes through the file chosen here, so a
// layout does not depend on what else the machine has installed.
//
// The configuration file is looked for in $ORVANE_FONTCONFIG_FILE, then
// beside the executable, then in the source tree the program was built
// from; without one the system's configuration answers alone.

#include <string>
#include <string_view>

namespace platform::gdi {

struct FontFileLocation {
    std::string path;    // empty when nothing matched
    int index = 0;       // face index inside a collection
    std::string family;  // the family fontconfig chose
};

// The file for a face name (UTF-8; a leading "@" of a vertical face is
// ignored). Japanese faces are preferred for character set 128 when the
// name itself matches nothing. Answers are kept per name and set.
FontFileLocation FindFontFile(std::string_view face_name, int char_set);

// The family a rule of the configuration puts in place of a face name (the
// Windows faces forms name: "ＭＳ 明朝" -> "IPAMincho"); empty when no rule
// renames it.
std::string SubstitutedFamily(std::string_view face_name);

// The configuration file in use, empty when the system's alone answers.
std::string FontConfigFilePath();

// The font file that draws character `c` in text of a face whose own file
// lacks it: among the installation's outline fonts that have it, the one
// fontconfig ranks first for the face (the configuration names the faces
// to fall back on). Empty when no installed font has it. Answers are kept.
FontFileLocation FindFallbackFontFile(std::string_view face_name, int char_set, char32_t c);

// Whether an outline font of the installation has character `c`: whether
// text output can draw it in some face, its own or a fallback.
bool InstalledFontsHave(char32_t c);

}  // namespace platform::gdi
