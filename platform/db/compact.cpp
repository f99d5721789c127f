// Compaction: VACUUM INTO a file beside the database, check the copy, make it
// durable, then rename it over the original; or, for a backup, the same into
// a file beside a target elsewhere.
//
// The original is only ever read, and rename() replaces it in one step, so
// whatever stops the work (an error, a kill, a power cut before the rename)
// leaves the original as it was; at worst the half-written copy stays behind,
// and the next compaction removes it before it starts.

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "platform/db/database.h"
#include "platform/log/log.h"

namespace platform::db {

namespace fs = std::filesystem;

namespace {

std::string errno_text(int err) { return std::strerror(err); }

fs::path compaction_copy_for(const fs::path& real_file) {
    fs::path copy = real_file;
    copy += "-compact";
    return copy;
}

void remove_leftovers(const fs::path& copy) {
    // Only a killed or failed compaction leaves these; ours holds the
    // exclusive mark, so no other compaction is writing them now. An empty
    // file under the copy's name stays: the caller may have made it to hold
    // it while SQLite fills it, and an empty file is what VACUUM INTO takes.
    for (const char* suffix : {"", "-journal"}) {
        fs::path p = copy;
        p += suffix;
        std::error_code ec;
        if (*suffix == '\0' && fs::is_regular_file(p, ec) && fs::file_size(p, ec) == 0 && !ec) continue;
        ec.clear();
        fs::remove(p, ec);
        if (ec) throw DbError("cannot remove the leftover compaction file " + p.string() + ": " + ec.message(), copy);
    }
}

void sync_file(const fs::path& path, const fs::path& file_for_errors) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw DbError("cannot open " + path.string() + " to sync it: " + errno_text(errno), file_for_errors);
    const int rc = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    if (rc != 0) throw DbError("cannot sync " + path.string() + ": " + errno_text(err), file_for_errors);
}

void sync_folder(const fs::path& folder) noexcept {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int err = errno;
    if (fd >= 0) ::close(fd);
    if (!synced) platform::log::write("db", "the folder " + folder.string() + " was not synced: " + errno_text(err));
}

// The copy is a new file: give it the original's permission bits, so a
// database shared by a group stays writable for the group.
void copy_permissions(const fs::path& from, const fs::path& to) {
    struct stat st {};
    if (::stat(from.c_str(), &st) != 0 || ::chmod(to.c_str(), st.st_mode & 07777) != 0)
        throw DbError("cannot set the permissions of the compacted copy: " + errno_text(errno), from);
}

}  // namespace

void Database::check_integrity(const fs::path& copy) {
    // Unmarked: the copy is about to be renamed, a mark would stay behind.
    Database checked(copy, OpenMode::ReadOnly, Marking::None);
    std::string report;
    for (const Row& row : checked.query("PRAGMA integrity_check")) {
        if (!report.empty()) report += "; ";
        report += row.text("integrity_check");
    }
    if (report != "ok") throw DbError("the compacted copy failed its integrity check: " + report, copy);
}

void Database::compact(const fs::path& file) {
    require_existing_file(file);
    FileLock mark;
    switch (mark.acquire(file, FileLock::Kind::Exclusive)) {
    case FileLock::Result::Held: break;
    case FileLock::Result::Busy:
        throw DbError("database file is in use and cannot be compacted now", file, {}, SQLITE_BUSY);
    case FileLock::Result::Unavailable:
        throw DbError("cannot make sure the database file is not in use: " + errno_text(mark.error()), file);
    }

    // The real file: renaming over a symbolic link would replace the link.
    const fs::path real = fs::canonical(fs::absolute(file));
    const fs::path copy = compaction_copy_for(real);
    remove_leftovers(copy);
    try {
        // A program outside this layer could still write (it does not know
        // the mark); holding SQLite's write lock until the rename keeps its
        // changes from landing in the file being replaced.
        Database writers_out(real, OpenMode::ReadWrite, Marking::None);
        Transaction hold = writers_out.begin(TxMode::Immediate);

        Database source(real, OpenMode::ReadOnly, Marking::None);
        source.execute("VACUUM INTO ?", {copy.string()});
        source.close();

        check_integrity(copy);
        copy_permissions(real, copy);
        sync_file(copy, file);
        if (::rename(copy.c_str(), real.c_str()) != 0)
            throw DbError("cannot replace the database file with its compacted copy: " + errno_text(errno), file);
    } catch (...) {
        std::error_code ec;
        fs::remove(copy, ec);
        throw;
    }
    // The rename is done and the compaction with it; making the folder entry
    // durable at once is best effort.
    sync_folder(real.parent_path());
}

void Database::compact_copy(const fs::path& source, const fs::path& target, const fs::path& partial) {
    require_existing_file(source);
    std::error_code ec;
    if (fs::equivalent(source, target, ec)) throw DbError("a compacted copy cannot replace its own source", source);
    fs::path copy = partial;
    if (copy.empty()) {
        copy = target;
        copy += "-copy";
    }
    remove_leftovers(copy);
    try {
        {
            // Marked as in use like any reader: an in-place compaction of the
            // source waits until the copy has been read. VACUUM INTO reads
            // inside one read transaction, so the copy is one committed state
            // even while another connection writes; it waits eagerly to get
            // in between that connection's commits.
            Database from(source, OpenMode::ReadOnly, Marking::InUse, Waiting::Eager);
            from.execute("VACUUM INTO ?", {copy.string()});
        }
        check_integrity(copy);
        sync_file(copy, target);
        if (::rename(copy.c_str(), target.c_str()) != 0)
            throw DbError("cannot put the compacted copy in place as " + target.string() + ": " + errno_text(errno),
                          source);
    } catch (...) {
        fs::remove(copy, ec);
        throw;
    }
    sync_folder(target.parent_path());
}

}  // namespace platform::db
