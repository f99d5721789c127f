// Compaction: VACUUM INTO a file beside the database, check the copy, make it
// durable, then rename it over the original.
//
// The original is only ever read, and rename() replaces it in one step, so
// whatever stops the work (an error, a kill, a power cut before the rename)
// leaves the original as it was; at worst the half-written copy stays behind,
// and the next compaction removes it before it starts.

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>

#include "platform/db/database.h"
#include "platform/db/file_sync.h"
#include "platform/log/log.h"

namespace platform::db {

namespace fs = std::filesystem;

namespace {

fs::path compaction_copy_for(const fs::path& real_file) {
    fs::path copy = real_file;
    copy += "-compact";
    return copy;
}

void remove_leftovers(const fs::path& copy) {
    // Only a killed or failed compaction leaves these; ours holds the
    // exclusive mark, so no other compaction is writing them now.
    for (const char* suffix : {"", "-journal"}) {
        fs::path p = copy;
        p += suffix;
        std::error_code ec;
        fs::remove(p, ec);
        if (ec) throw DbError("cannot remove the leftover compaction file " + p.string() + ": " + ec.message(), copy);
    }
}

}  // namespace

void Database::check_integrity(const fs::path& copy) {
    // Unmarked: the copy is about to be renamed, a mark would stay behind.
    Database checked(copy, OpenMode::ReadOnly, Marking::None);
    // The check looks every row up in every index; through SQLite's small
    // page cache that reads the same pages again and again, many times the
    // file for a large one. Mapped, each page is read from the disk once.
    // The copy is ours alone until it is renamed: nobody shortens it under
    // the mapping.
    std::error_code size_error;
    const std::uintmax_t size = fs::file_size(copy, size_error);
    if (!size_error) checked.query("PRAGMA mmap_size = " + std::to_string(size));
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

}  // namespace platform::db
