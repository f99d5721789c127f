/*
 * Creates work files under a per-process naming scheme and removes those of lists that have ended.
 * Each list holds a mark file in every folder where it has files. The first use of a folder in
 * this process scans it and removes every list whose mark is missing or can be taken. A folder
 * where no mark can be made falls back to mkstemps names. Removing a list's last file in a folder
 * releases that folder's mark.
 */
#include "engine/model/core/temp_file_list.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/log/log.h"

namespace fv {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "~FE", kMark = ".held", kExtension = ".TMP";
constexpr std::size_t kIdDigits = platform::lock::kHeldNameDigits;

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string MarkName(const std::string& id) { return std::string(kPrefix) + id + std::string(kMark); }

// The list a name of the folder belongs to: its file or its mark.
struct Named {
    std::string id;
    bool mark = false;
};

std::optional<Named> ListOf(std::string_view name) {
    // A name is "~FE" and kIdDigits digits, then either ".held" for a mark, or "-", a number and
    // ".TMP" for a file. The match is case-sensitive.
    if (!name.starts_with(kPrefix) || name.size() < kPrefix.size() + kIdDigits) return std::nullopt;
    const std::string_view id = name.substr(kPrefix.size(), kIdDigits), rest = name.substr(kPrefix.size() + kIdDigits);
    if (!AllDigits(id)) return std::nullopt;
    if (rest == kMark) return Named{std::string(id), true};
    if (rest.starts_with("-") && rest.ends_with(kExtension) &&
        AllDigits(rest.substr(1, rest.size() - 1 - kExtension.size())))
        return Named{std::string(id), false};
    return std::nullopt;
}

// The folders this process has looked at.
bool FirstLook(const fs::path& folder) {
    // The set is shared by all lists of the process under a mutex, so CreateMarked scans each
    // folder at most once per process.
    static std::mutex guard;
    static std::set<fs::path> looked_at;
    const std::lock_guard<std::mutex> lock(guard);
    return looked_at.insert(folder).second;
}

// The files of list `id` in `folder`, and its mark, removed while it is
// held here: nobody else holds it.
void RemoveList(const fs::path& folder, const std::string& id, const std::vector<fs::path>& files) {
    const fs::path mark = folder / MarkName(id);
    platform::lock::FileHold hold;
    try {
        // A busy mark belongs to a running list and is left alone. Any failure other than a
        // missing mark is logged and keeps the files. A missing mark lets the files be removed.
        hold = platform::lock::FileHold(mark);
    } catch (const std::system_error& e) {
        if (e.code() == std::errc::device_or_resource_busy) return;  // a running program's
        if (e.code() != std::errc::no_such_file_or_directory) {
            platform::log::write("work files", "kept the work files of " + mark.string() + ": " + e.what());
            return;
        }
    }
    for (const fs::path& file : files) {
        std::error_code ec;
        if (fs::remove(file, ec))
            platform::log::write("work files",
                                 "removed " + file.string() + ", a work file of a program that has ended");
        else if (ec)
            platform::log::write("work files", "cannot remove " + file.string() + ": " + ec.message());
    }
    // The mark is unlinked only when the hold was taken here.
    if (hold.held()) ::unlink(mark.c_str());
}

fs::path TempFolderFor(std::string directory) {
    // A trailing '/' is dropped. A directory that does not exist falls back to the system
    // temporary folder, and a failure there gives an empty path, which CreateTempFile refuses.
    if (directory.size() > 1 && directory.back() == '/') directory.pop_back();
    std::error_code ec;
    if (!directory.empty() && fs::is_directory(directory, ec)) return directory;
    return fs::temp_directory_path(ec);
}

}  // namespace

void RemoveEndedTempFiles(const fs::path& folder) {
    FirstLook(folder);
    std::map<std::string, std::vector<fs::path>> lists;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (const std::optional<Named> named = ListOf(it->path().filename().string()))
            if (!named->mark) lists[named->id].push_back(it->path());
    for (const auto& [id, files] : lists) RemoveList(folder, id, files);
}

CTempFileList::CTempFileList(const std::string* default_directory)
    : default_directory_(default_directory), id_(platform::lock::held_name_digits()) {}

CTempFileList::~CTempFileList() { DeleteAll(); }

std::string CTempFileList::CreateMarked(const fs::path& folder) {
    if (unmarked_.contains(folder)) return {};
    if (!marks_.contains(folder)) {
        if (FirstLook(folder)) RemoveEndedTempFiles(folder);
        try {
            marks_.try_emplace(folder, folder / MarkName(id_), std::string_view{});
        } catch (const std::system_error& e) {
            platform::log::write("work files", std::string("no mark for the work files in ") + folder.string() + ": " +
                                                   e.what() + "; they are named as no other program removes");
            // The folder stays unmarked for the life of this list, and later creations there go
            // straight to mkstemps.
            unmarked_.insert(folder);
            return {};
        }
    }
    // made_ grows on every attempt, so a number taken by an existing file is skipped. Any error
    // other than EEXIST, or 100 collisions, gives up with an empty name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path file =
            folder / (std::string(kPrefix) + id_ + "-" + std::to_string(++made_) + std::string(kExtension));
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return file.string();
        }
        if (errno != EEXIST) return {};
    }
    return {};
}

bool CTempFileList::CreateTempFile(std::string& path, const std::string* directory) {
    path.clear();
    const std::string* chosen = directory != nullptr ? directory : default_directory_;
    const fs::path folder = TempFolderFor(chosen != nullptr ? *chosen : std::string());
    if (folder.empty()) return false;
    std::string name = CreateMarked(folder);
    if (name.empty() && unmarked_.contains(folder)) {
        name = (folder / "~FEXXXXXX.TMP").string();
        // The suffix length of 4 keeps ".TMP" in place while the six X's are replaced.
        const int fd = ::mkstemps(name.data(), 4);
        if (fd < 0) return false;
        ::close(fd);
    }
    if (name.empty()) return false;
    path = name;
    files_.push_back(name);
    return true;
}

void CTempFileList::RemoveTempFile(const std::string& path) {
    auto it = std::find(files_.begin(), files_.end(), path);
    // An exact match is tried first, then one that differs only in letter case; only the first
    // match is removed.
    if (it == files_.end())
        it = std::find_if(files_.begin(), files_.end(),
                          [&](const std::string& f) { return EqualIgnoringCase(f, path); });
    if (it == files_.end()) return;
    const fs::path folder = fs::path(*it).parent_path();
    // The entry is dropped whether or not the file could be deleted.
    std::remove(it->c_str());
    files_.erase(it);
    // A mark guards the list's files in its folder: with none left there it
    // goes too, and the next file made there puts it back.
    const bool more_there = std::any_of(files_.begin(), files_.end(),
                                        [&](const std::string& f) { return fs::path(f).parent_path() == folder; });
    if (!more_there) marks_.erase(folder);
}

void CTempFileList::DeleteAll() {
    // Files are removed before the marks, so no file of this list is left in a folder whose mark
    // has been released.
    for (const std::string& file : files_) std::remove(file.c_str());
    files_.clear();
    marks_.clear();
}

}  // namespace fv
