/*
 * Helpers for the local side of an update: a file's last-write time as local calendar fields, a
 * listed name resolved to the folder's entry in any letter case, deletes whose failure is only
 * logged, and a folder fsync. Local_Failure turns a failed local step into an FtpError, so it goes
 * through the same reporting as a failed transfer.
 */
#include "app/online/local_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <system_error>

#include "platform/log/log.h"
#include "platform/net/ftp.h"

namespace orvane {
namespace fs = std::filesystem;

namespace {

// Folds only ASCII A to Z, so "ZIP.MDB" equals "Zip.mdb"; every other byte, including those of
// multibyte names, must match exactly.
bool same_ignoring_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<platform::clock::DateTime> File_Modified_Time(const fs::path& file) {
    std::error_code ec;
    const fs::file_time_type written = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    // The time is floored to whole seconds before to_time_t, so the seconds are never rounded up.
    const auto system = std::chrono::file_clock::to_sys(written);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(system));
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1 below: April 2009 arrives
    // as tm_year 109 and tm_mon 3.
    if (!localtime_r(&seconds, &local)) return std::nullopt;
    return platform::clock::DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                     local.tm_hour,        local.tm_min,     local.tm_sec};
}

fs::path Existing_File_Any_Case(const fs::path& folder, const std::string& name) {
    const fs::path exact = folder / name;
    std::error_code ec;
    // The directory is scanned only when the exact spelling is missing; if several spellings
    // match, the first one in directory order wins.
    if (fs::exists(exact, ec)) return exact;
    // An error opening or advancing the iterator ends the scan, and `folder / name` is returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (same_ignoring_case(it->path().filename().string(), name)) return it->path();
    }
    return exact;
}

void Remove_Quietly(const fs::path& file, const char* area) {
    std::error_code ec;
    // A missing file is no error for this overload: ec stays clear and nothing is logged.
    fs::remove(file, ec);
    if (ec) platform::log::write(area, "cannot delete " + file.string() + ": " + ec.message());
}

void Remove_Leftover(const fs::path& file, std::vector<fs::path>& removed, const char* area) {
    std::error_code ec;
    // remove returns true only when a file was there; a missing file is neither logged nor listed.
    if (fs::remove(file, ec)) {
        platform::log::write(area, "removed " + file.string());
        removed.push_back(file);
    } else if (ec) {
        platform::log::write(area, "cannot remove " + file.string() + ": " + ec.message());
    }
}

void Sync_Folder(const fs::path& folder, const char* area) noexcept {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened counts as not synced; the descriptor is closed whether or not
    // fsync succeeded.
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!synced) platform::log::write(area, "the folder " + folder.string() + " was not synced");
}

void Local_Failure(const std::string& description) {
    throw platform::net::FtpError(platform::net::ftp_error::Local_File, description);
}

}  // namespace orvane
