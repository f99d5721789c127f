/*
 * Resolves and tests file paths with POSIX calls: access is probed by opening the file for
 * reading. A name that is not found is retried in another letter case, found by scanning its
 * folder. ResolveFilePath ties these together: it tries a full path first, then each directory of
 * a ';'-separated list, and stops at the first candidate that opens.
 */
#include "engine/model/core/file_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <vector>

namespace fv {
namespace {

namespace fs = std::filesystem;

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Tests a candidate, falling back to another spelling of its name.
int TestCandidate(std::string& candidate) {
    // Only a not-found status starts the case-insensitive search. The candidate is replaced only
    // when the other spelling opens, so a denied alternative reports its status without renaming.
    int status = GetFileAccessStatus(candidate, false);
    if (status != kPathNotFound) return status;
    if (auto other = FindFileIgnoringCase(candidate)) {
        const int other_status = GetFileAccessStatus(*other, false);
        if (other_status == kPathOk) candidate = *other;
        return other_status;
    }
    return status;
}

}  // namespace

bool IsFullPath(std::string_view path) { return !path.empty() && path.front() == '/'; }

void AppendPath(std::string& result, std::string_view directory, std::string_view name) {
    if (directory.empty() || IsFullPath(name)) {
        result = std::string(name);
        return;
    }
    result = std::string(directory);
    if (result.back() != '/') result += '/';
    result += name;
}

int GetFileAccessStatus(const std::string& path, bool report_in_use) {
    // O_NONBLOCK keeps the probe from waiting when the path is a FIFO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    int error = 0;
    if (fd >= 0) {
        struct stat st {};
        const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
        ::close(fd);
        if (!folder) return kPathOk;
        // A folder is mapped to EACCES, so it is reported as in use or no access, never as found.
        error = EACCES;  // a folder cannot be opened as a file
    } else {
        error = errno;
    }
    switch (error) {
    case ENOENT:
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK: return report_in_use ? kPathInUse : kPathNoAccess;
    default: return kPathNoAccess;
    }
}

std::optional<std::string> FindFileIgnoringCase(const std::string& path) {
    const fs::path p(path);
    const std::string name = p.filename().string();
    if (name.empty()) return std::nullopt;
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    std::error_code ec;
    std::vector<std::string> matches;
    // A folder that cannot be listed ends the scan with no matches.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (EqualIgnoringCase(it->path().filename().string(), name)) matches.push_back(it->path().filename().string());
    if (matches.empty()) return std::nullopt;
    std::sort(matches.begin(), matches.end());  // the same choice every time
    // The result keeps the original parent text, so only the last part changes its spelling.
    return (p.has_parent_path() ? (p.parent_path() / matches.front()) : fs::path(matches.front())).string();
}

int ResolveFilePath(std::string& result, std::string_view directory_list, std::string_view name, bool search_by_name) {
    if (IsFullPath(name)) {
        std::string candidate(name);
        const int status = TestCandidate(candidate);
        if (status == kPathOk) {
            result = candidate;
            return kPathOk;
        }
        if (!search_by_name) return status;
        const std::size_t slash = name.rfind('/');
        // A full path always contains '/', so rfind succeeds; a trailing '/' leaves no file name.
        if (slash + 1 == name.size()) return kPathNotFound;  // a folder, no file name
        name = name.substr(slash + 1);
    }

    int status = kPathNotFound;
    std::string_view rest = directory_list;
    // Each ';' piece is tried in turn: "a;;b" tries a, then ".", then b. A trailing ';' adds no
    // extra "." try, because the loop stops as soon as the rest is empty.
    for (;;) {
        const std::size_t semicolon = rest.find(';');
        std::string_view directory = rest.substr(0, semicolon);
        rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
        if (directory.empty()) directory = ".";
        std::string candidate;
        AppendPath(candidate, directory, name);
        status = TestCandidate(candidate);
        if (status == kPathOk) {
            result = candidate;
            return kPathOk;
        }
        if (rest.empty()) return status;
    }
}

bool IsRootPath(std::string_view path) {
    if (path.empty()) return false;
    std::error_code ec;
    // The path is made absolute and normalised, so "/tmp/.." also counts as the root.
    const fs::path full = fs::absolute(fs::path(path), ec).lexically_normal();
    if (ec) return false;
    return full == full.root_path();
}

int PrepareDirectory(std::string& result, std::string_view directory, bool /*accept_system_entries*/) {
    result.clear();
    if (directory.empty()) return kPathOk;
    if (!IsRootPath(directory)) {
        std::string_view checked = directory;
        // A trailing '/' is dropped for stat, except on a one-character path.
        if (checked.size() > 1 && checked.back() == '/') checked.remove_suffix(1);
        struct stat st {};
        if (::stat(std::string(checked).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNoDirectory;
    }
    result = std::string(directory);
    if (result.back() != '/') result += '/';
    return kPathOk;
}

int CreateNewFile(const std::string& path) {
    // O_EXCL makes an existing file fail, which is reported as kPathNoAccess like any other
    // failure.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return kPathNoAccess;
    ::close(fd);
    return kPathOk;
}

}  // namespace fv
