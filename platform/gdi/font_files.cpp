#include "platform/gdi/font_files.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

namespace platform::gdi {
namespace {

constexpr const char* kConfigName = "orvane-fonts.conf";
constexpr int kShiftJisCharSet = 128;

std::string ExecutableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string LocateConfigFile() {
    if (const char* env = std::getenv("ORVANE_FONTCONFIG_FILE"); env != nullptr && *env != '\0') return env;
    std::error_code ec;
    const std::filesystem::path beside = std::filesystem::path(ExecutableDir()) / kConfigName;
    if (std::filesystem::is_regular_file(beside, ec)) return beside.string();
#ifdef ORVANE_SOURCE_DATA_DIR
    const std::filesystem::path source = std::filesystem::path(ORVANE_SOURCE_DATA_DIR) / "fonts" / kConfigName;
    if (std::filesystem::is_regular_file(source, ec)) return source.string();
#endif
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
        if (!name.empty() && name.front() == '@') name.erase(0, 1);
        auto key = std::make_pair(name, char_set == kShiftJisCharSet);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        return cache_[key] = Match(name, key.second);
    }

    const std::string& Path() const { return path_; }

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
        if (path_.empty()) return;
        config_ = FcConfigCreate();
        if (FcConfigParseAndLoad(config_, reinterpret_cast<const FcChar8*>(path_.c_str()), FcTrue) != FcTrue ||
            FcConfigBuildFonts(config_) != FcTrue) {
            FcConfigDestroy(config_);
            config_ = nullptr;
            path_.clear();
        }
    }

    FontFileLocation Match(const std::string& name, bool japanese) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
        if (japanese) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
        FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config_, pattern, &result);
        FontFileLocation location;
        if (match != nullptr) {
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
                location.path = reinterpret_cast<const char*>(file);
            if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr)
                location.family = reinterpret_cast<const char*>(family);
            FcPatternGetInteger(match, FC_INDEX, 0, &location.index);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        return location;
    }

    std::mutex mutex_;
    std::string path_;
    FcConfig* config_ = nullptr;  // null: the system's configuration
    std::map<std::pair<std::string, bool>, FontFileLocation> cache_;
};

}  // namespace

FontFileLocation FindFontFile(std::string_view face_name, int char_set) {
    return FontConfig::Instance().Find(face_name, char_set);
}

std::string FontConfigFilePath() { return FontConfig::Instance().Path(); }

std::string SubstitutedFamily(std::string_view face_name) { return FontConfig::Instance().Substitute(face_name); }

}  // namespace platform::gdi
