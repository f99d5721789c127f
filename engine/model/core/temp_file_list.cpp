#include "engine/model/core/temp_file_list.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fv {
namespace {

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::filesystem::path TempFolderFor(std::string directory) {
    if (directory.size() > 1 && directory.back() == '/') directory.pop_back();
    std::error_code ec;
    if (!directory.empty() && std::filesystem::is_directory(directory, ec)) return directory;
    return std::filesystem::temp_directory_path(ec);
}

}  // namespace

CTempFileList::CTempFileList(const std::string* default_directory) : default_directory_(default_directory) {}

CTempFileList::~CTempFileList() { DeleteAll(); }

bool CTempFileList::CreateTempFile(std::string& path, const std::string* directory) {
    path.clear();
    const std::string* chosen = directory != nullptr ? directory : default_directory_;
    const std::filesystem::path folder = TempFolderFor(chosen != nullptr ? *chosen : std::string());
    if (folder.empty()) return false;
    std::string name = (folder / "~FEXXXXXX.TMP").string();
    const int fd = ::mkstemps(name.data(), 4);
    if (fd < 0) return false;
    ::close(fd);
    path = name;
    files_.push_back(name);
    return true;
}

void CTempFileList::RemoveTempFile(const std::string& path) {
    auto it = std::find(files_.begin(), files_.end(), path);
    if (it == files_.end())
        it = std::find_if(files_.begin(), files_.end(),
                          [&](const std::string& f) { return EqualIgnoringCase(f, path); });
    if (it == files_.end()) return;
    std::remove(it->c_str());
    files_.erase(it);
}

void CTempFileList::DeleteAll() {
    for (const std::string& file : files_) std::remove(file.c_str());
    files_.clear();
}

}  // namespace fv
