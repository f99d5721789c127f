/*
 * Finds font files through fontconfig, with the installation's own configuration when one can be
 * loaded and the system's otherwise. One FontConfig, made on first use, serves every free function
 * below under a single mutex. It caches face lookups by name and by whether the char set is
 * Shift-JIS, and fallback lookups by name, that flag and the character, failures included. The
 * characters of all outline fonts are gathered on the first fallback or coverage question, so a
 * character no font has is answered at once with an empty location.
 */
#include "platform/gdi/font_files.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

namespace platform::gdi {
namespace {

constexpr const char* kConfigName = "orvane-fonts.conf";
constexpr int kShiftJisCharSet = 128;

std::string ExecutableDir() {
    std::error_code ec;
    // Without a readable link the directory is empty, and the joined path below becomes a bare
    // file name that is looked for in the working directory.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string LocateConfigFile() {
    // A set but empty variable is passed over, as if unset.
    if (const char* env = std::getenv("ORVANE_FONTCONFIG_FILE"); env != nullptr && *env != '\0') return env;
    std::error_code ec;
    const std::filesystem::path beside = std::filesystem::path(ExecutableDir()) / kConfigName;
    if (std::filesystem::is_regular_file(beside, ec)) return beside.string();
#ifdef ORVANE_SOURCE_DATA_DIR
    const std::filesystem::path source = std::filesystem::path(ORVANE_SOURCE_DATA_DIR) / "fonts" / kConfigName;
    if (std::filesystem::is_regular_file(source, ec)) return source.string();
#endif
    // Empty means no configuration of the installation: lookups then go to the system's.
    return {};
}

// The fontconfig configuration of the installation, made once. The
// system's current configuration is left as it is for everybody else.
class FontConfig {
public:
    static FontConfig& Instance() {
        static FontConfig instance;
        return instance;
    }

    FontFileLocation Find(std::string_view face_name, int char_set) {
        std::lock_guard lock(mutex_);
        std::string name(face_name);
        // A name with a leading '@' shares the cache entry and the match of the name without it.
        if (!name.empty() && name.front() == '@') name.erase(0, 1);
        // Only Shift-JIS is told apart: char sets 0 and 1, say, both give false and share one
        // entry.
        auto key = std::make_pair(name, char_set == kShiftJisCharSet);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        // An empty location, where nothing matched, is cached too and not asked for again.
        return cache_[key] = Match(name, key.second);
    }

    FontFileLocation Fallback(std::string_view face_name, int char_set, char32_t c) {
        std::lock_guard lock(mutex_);
        std::string name(face_name);
        if (!name.empty() && name.front() == '@') name.erase(0, 1);
        auto key = std::make_tuple(name, char_set == kShiftJisCharSet, c);
        if (auto it = fallbacks_.find(key); it != fallbacks_.end()) return it->second;
        // The coverage is built under the lock, once, by whichever query comes first.
        if (coverage_ == nullptr) coverage_ = Coverage();
        // What no font has is not looked for font by font.
        if (FcCharSetHasChar(coverage_, c) != FcTrue) return fallbacks_[key] = {};
        return fallbacks_[key] = FirstHaving(name, std::get<1>(key), c);
    }

    // Whether any outline font of the configuration has `c`.
    bool AnyHas(char32_t c) {
        std::lock_guard lock(mutex_);
        if (coverage_ == nullptr) coverage_ = Coverage();
        return FcCharSetHasChar(coverage_, c) == FcTrue;
    }

    const std::string& Path() const { return path_; }

    // The first family that substitution puts in place of the name, or empty when it stays first:
    // a name with no alias in the configuration gives empty.
    std::string Substitute(std::string_view face_name) {
        std::lock_guard lock(mutex_);
        const std::string name(face_name);
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        std::string family;
        FcChar8* first = nullptr;
        if (FcPatternGetString(pattern, FC_FAMILY, 0, &first) == FcResultMatch && first != nullptr)
            family = reinterpret_cast<const char*>(first);
        FcPatternDestroy(pattern);
        return family == name ? std::string() : family;
    }

private:
    FontConfig() : path_(LocateConfigFile()) {
        FcInit();
        // FcInit still runs; with no file, config_ stays null and every call below uses the
        // system's configuration.
        if (path_.empty()) return;
        config_ = FcConfigCreate();
        // On a failed parse or build the configuration is dropped and the path cleared, so Path()
        // reports none and lookups fall back to the system's.
        if (FcConfigParseAndLoad(config_, reinterpret_cast<const FcChar8*>(path_.c_str()), FcTrue) != FcTrue ||
            FcConfigBuildFonts(config_) != FcTrue) {
            FcConfigDestroy(config_);
            config_ = nullptr;
            path_.clear();
        }
    }

    // The pattern a face name is looked for with, substituted.
    FcPattern* PatternOf(const std::string& name, bool japanese, FcCharSet* having = nullptr) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
        // For Shift-JIS the Japanese language is asked for, which steers matching to fonts that
        // support it.
        if (japanese) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
        FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
        if (having != nullptr) FcPatternAddCharSet(pattern, FC_CHARSET, having);
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        // Default substitution fills in the values matching needs, such as weight and slant, where
        // the pattern gives none.
        FcDefaultSubstitute(pattern);
        return pattern;
    }

    static FontFileLocation LocationOf(FcPattern* font) {
        FontFileLocation location;
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
            location.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr)
            location.family = reinterpret_cast<const char*>(family);
        // The face index inside the file is left as it was when the pattern has none.
        FcPatternGetInteger(font, FC_INDEX, 0, &location.index);
        return location;
    }

    FontFileLocation Match(const std::string& name, bool japanese) {
        FcPattern* pattern = PatternOf(name, japanese);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config_, pattern, &result);
        FontFileLocation location;
        // No match leaves the location empty, with no path.
        if (match != nullptr) {
            location = LocationOf(match);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        return location;
    }

    // The font fontconfig ranks first for the face among the outline fonts
    // that have `c` (asked with `c`, the fonts that have it rank first).
    FontFileLocation FirstHaving(const std::string& name, bool japanese, char32_t c) {
        FcCharSet* wanted = FcCharSetCreate();
        FcCharSetAddChar(wanted, c);
        FcPattern* pattern = PatternOf(name, japanese, wanted);
        FcResult result = FcResultNoMatch;
        // Untrimmed, so every font is ranked; the loop below takes the first that has `c` and is
        // an outline font.
        FcFontSet* sorted = FcFontSort(config_, pattern, FcFalse, nullptr, &result);
        FontFileLocation location;
        // Ends at the first font with a file path; a sorted font without one lets the search go
        // on.
        for (int i = 0; sorted != nullptr && i < sorted->nfont && location.path.empty(); ++i) {
            FcCharSet* has = nullptr;
            FcBool outline = FcFalse;
            if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch &&
                FcCharSetHasChar(has, c) == FcTrue &&
                FcPatternGetBool(sorted->fonts[i], FC_OUTLINE, 0, &outline) == FcResultMatch && outline == FcTrue)
                location = LocationOf(sorted->fonts[i]);
        }
        if (sorted != nullptr) FcFontSetDestroy(sorted);
        FcPatternDestroy(pattern);
        FcCharSetDestroy(wanted);
        return location;
    }

    // The characters of every outline font of the installation.
    FcCharSet* Coverage() {
        FcCharSet* all = FcCharSetCreate();
        // Only outline fonts are listed, and only their character sets are fetched.
        FcPattern* pattern = FcPatternBuild(nullptr, FC_OUTLINE, FcTypeBool, FcTrue, nullptr);
        FcObjectSet* objects = FcObjectSetBuild(FC_CHARSET, nullptr);
        if (FcFontSet* fonts = FcFontList(config_, pattern, objects)) {
            for (int i = 0; i < fonts->nfont; ++i) {
                FcCharSet* has = nullptr;
                if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch)
                    FcCharSetMerge(all, has, nullptr);
            }
            FcFontSetDestroy(fonts);
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        return all;
    }

    std::mutex mutex_;
    std::string path_;
    FcConfig* config_ = nullptr;  // null: the system's configuration
    std::map<std::pair<std::string, bool>, FontFileLocation> cache_;
    std::map<std::tuple<std::string, bool, char32_t>, FontFileLocation> fallbacks_;
    FcCharSet* coverage_ = nullptr;  // made when first asked
};

}  // namespace

// The face's file, or an empty location when none matches.
FontFileLocation FindFontFile(std::string_view face_name, int char_set) {
    return FontConfig::Instance().Find(face_name, char_set);
}

// Empty when no configuration of the installation was loaded.
std::string FontConfigFilePath() { return FontConfig::Instance().Path(); }

std::string SubstitutedFamily(std::string_view face_name) { return FontConfig::Instance().Substitute(face_name); }

// Empty when no outline font has `c`.
FontFileLocation FindFallbackFontFile(std::string_view face_name, int char_set, char32_t c) {
    return FontConfig::Instance().Fallback(face_name, char_set, c);
}

bool InstalledFontsHave(char32_t c) { return FontConfig::Instance().AnyHas(c); }

}  // namespace platform::gdi
