/*
 * Lists the installed font faces for a character set through fontconfig. LanguageOf turns the set
 * into a language tag, and ListFaces asks fontconfig for the fonts of that language. FaceName and
 * FaceOf turn each font into a Face, and the faces are sorted by name and style. Enumerate keeps
 * the first face of each name, numbers it and derives its pitch and family. by_name_ indexes the
 * owned entries for Find.
 */
#include "platform/system/font_list.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace fv {
namespace {

// The language whose fonts make up a character set; null for every font.
const char* LanguageOf(std::uint8_t char_set) {
    // Any set without a case, kDefaultCharSet among them, gives null, which ListFaces takes as no
    // language filter.
    switch (char_set) {
    case kAnsiCharSet: return "en";
    case kShiftJisCharSet: return "ja";
    case 129:
    case 130: return "ko";
    case 134: return "zh-cn";
    case 136: return "zh-tw";
    case 161: return "el";
    case 162: return "tr";
    case 163: return "vi";
    case 177: return "he";
    case 178: return "ar";
    case 186: return "lt";
    case 204: return "ru";
    case 222: return "th";
    case 238: return "pl";
    default: return nullptr;
    }
}

// One face as fontconfig describes it.
struct Face {
    std::string name;
    int weight = 400;
    bool italic = false;
    bool fixed_pitch = false;
    bool outline = true;
};

std::optional<std::string> StringOf(FcPattern* p, const char* object, int index) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(p, object, index, &value) != FcResultMatch || value == nullptr) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(value));
}

// The family name in Japanese when the face has one, else its first name.
std::optional<std::string> FaceName(FcPattern* p) {
    // FC_FAMILY and FC_FAMILYLANG are parallel lists, so index i of one gives the language of name
    // i. The loop ends at the first index with no family.
    for (int i = 0;; ++i) {
        auto family = StringOf(p, FC_FAMILY, i);
        if (!family) break;
        auto lang = StringOf(p, FC_FAMILYLANG, i);
        if (lang && *lang == "ja") return family;
    }
    return StringOf(p, FC_FAMILY, 0);
}

Face FaceOf(FcPattern* p, std::string name) {
    Face face;
    face.name = std::move(name);
    int value = 0;
    double weight = 0;
    // The weight is tried as a double, then as an integer. It is converted from fontconfig's scale
    // to the OpenType scale and clamped to 100-900; if neither lookup succeeds, 400 remains.
    if (FcPatternGetDouble(p, FC_WEIGHT, 0, &weight) == FcResultMatch)
        face.weight = std::clamp(FcWeightToOpenType(static_cast<int>(weight)), 100, 900);
    else if (FcPatternGetInteger(p, FC_WEIGHT, 0, &value) == FcResultMatch)
        face.weight = std::clamp(FcWeightToOpenType(value), 100, 900);
    // Any slant but roman, oblique included, counts as italic, and any spacing but proportional
    // counts as fixed pitch.
    if (FcPatternGetInteger(p, FC_SLANT, 0, &value) == FcResultMatch) face.italic = value != FC_SLANT_ROMAN;
    if (FcPatternGetInteger(p, FC_SPACING, 0, &value) == FcResultMatch) face.fixed_pitch = value != FC_PROPORTIONAL;
    FcBool outline = FcTrue;
    if (FcPatternGetBool(p, FC_OUTLINE, 0, &outline) == FcResultMatch) face.outline = outline;
    return face;
}

// Pitch in the low bits (1 fixed, 2 variable), family in the high ones
// (0x10 roman, 0x20 swiss, 0x30 modern), guessed from the name.
std::uint8_t PitchAndFamily(const Face& face) {
    const std::string& n = face.name;
    auto has = [&](std::string_view part) { return n.find(part) != std::string::npos; };
    std::uint8_t family = 0;
    if (has("Mincho") || has("明朝") || has("Serif") || has("Roman"))
        family = 0x10;
    else if (has("Gothic") || has("ゴシック") || has("Sans"))
        family = 0x20;
    // A fixed-pitch face named "IPAGothic" gives 0x20 | 1 = 0x21, and a fixed-pitch face matching
    // no word gives 0x31. A proportional "IPA明朝" gives 0x10 | 2 = 0x12.
    if (face.fixed_pitch) return static_cast<std::uint8_t>((family == 0 ? 0x30 : family) | 1);
    return static_cast<std::uint8_t>(family | 2);
}

// Every face of the language, in name order; of each family its most
// regular style first.
std::vector<Face> ListFaces(const char* language) {
    static std::once_flag init;
    // fontconfig is initialised once per process, however many lists are built.
    std::call_once(init, [] { FcInit(); });

    FcPattern* pattern = FcPatternCreate();
    // With a language, the pattern matches only fonts that support it; the empty pattern matches
    // every font.
    if (language != nullptr) {
        FcLangSet* langs = FcLangSetCreate();
        FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(language));
        FcPatternAddLangSet(pattern, FC_LANG, langs);
        FcLangSetDestroy(langs);
    }
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_WEIGHT, FC_SLANT, FC_SPACING, FC_OUTLINE, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    std::vector<Face> faces;
    for (int i = 0; set != nullptr && i < set->nfont; ++i)
        if (auto name = FaceName(set->fonts[i])) faces.push_back(FaceOf(set->fonts[i], std::move(*name)));
    if (set != nullptr) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);

    // Within one name, upright comes before italic, then the weight nearest 400 comes first. Of
    // weights 700 and 400, 400 leads (0 against 300). Enumerate keeps only the first face of each
    // name, so this order decides which style describes the family.
    std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) {
        if (a.name != b.name) return a.name < b.name;
        if (a.italic != b.italic) return !a.italic;
        return std::abs(a.weight - 400) < std::abs(b.weight - 400);
    });
    return faces;
}

}  // namespace

void CFontList::Enumerate(std::uint8_t char_set) {
    // RemoveAll sets last_id_ to -1, so the pre-increment below numbers the first face 0.
    RemoveAll();
    for (const Face& face : ListFaces(LanguageOf(char_set))) {
        if (by_name_.count(face.name) != 0) continue;  // listed once
        auto entry = std::make_unique<FontListEntry>();
        entry->id = ++last_id_;
        entry->log_font.weight = face.weight;
        entry->log_font.italic = face.italic ? 1 : 0;
        entry->log_font.char_set = char_set;
        entry->log_font.pitch_and_family = PitchAndFamily(face);
        entry->log_font.face_name = face.name;
        entry->font_type = face.outline ? kTrueTypeFontType : kRasterFontType;
        // by_name_ points into the entries that entries_ owns. The pointers survive vector growth
        // because only the unique_ptrs move.
        by_name_.emplace(face.name, entry.get());
        entries_.push_back(std::move(entry));
    }
}

const FontListEntry* CFontList::Find(std::string_view face_name) const {
    // The transparent std::less<> lets a string_view be looked up without building a std::string.
    auto it = by_name_.find(face_name);
    return it == by_name_.end() ? nullptr : it->second;
}

void CFontList::RemoveAll() {
    by_name_.clear();
    entries_.clear();
    last_id_ = -1;
}

}  // namespace fv
