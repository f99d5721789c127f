/*
 * Does the file work outside SQLite: it turns errno values into DbErrors carrying SQLite codes, so
 * that kind() sorts them, syncs files and folders, and copies permission bits.
 */
#include "platform/db/file_sync.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log/log.h"

namespace platform::db {

namespace fs = std::filesystem;

std::string errno_text(int err) { return std::strerror(err); }

DbError file_error(const std::string& what, const fs::path& file, std::error_code error) {
    int code = SQLITE_IOERR;
    // Example: ENOSPC gives SQLITE_FULL and so kind Full; EACCES gives ReadOnly; EIO stays Io.
    // EDQUOT has no errc and is compared by value.
    if (error == std::errc::no_space_on_device || error.value() == EDQUOT) code = SQLITE_FULL;
    if (error == std::errc::read_only_file_system || error == std::errc::permission_denied ||
        error == std::errc::operation_not_permitted)
        code = SQLITE_READONLY;
    return DbError(what + ": " + error.message(), file, {}, code);
}

void sync_file(const fs::path& path, const fs::path& file_for_errors) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw file_error("cannot open " + path.string() + " to sync it", file_for_errors,
                         {errno, std::generic_category()});
    const int rc = ::fsync(fd);
    // errno is saved before close, which could overwrite it.
    const int err = errno;
    ::close(fd);
    if (rc != 0) throw file_error("cannot sync " + path.string(), file_for_errors, {err, std::generic_category()});
}

void sync_folder(const fs::path& folder) noexcept {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int err = errno;
    // err holds open's errno when open failed, else fsync's. It is only logged on failure.
    if (fd >= 0) ::close(fd);
    if (!synced) platform::log::write("db", "the folder " + folder.string() + " was not synced: " + errno_text(err));
}

void copy_permissions(const fs::path& from, const fs::path& to) {
    struct stat st {};
    // & 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    // Errors name the original file.
    if (::stat(from.c_str(), &st) != 0 || ::chmod(to.c_str(), st.st_mode & 07777) != 0)
        throw file_error("cannot set the permissions of the compacted copy", from, {errno, std::generic_category()});
}

}  // namespace platform::db
