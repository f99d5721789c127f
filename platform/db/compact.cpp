// Compaction: VACUUM INTO a file beside the database, check the copy, make it
// durable, then rename it over the original; or, for a backup, the same into
// a file beside a target elsewhere.
//
// The original is only ever read, and rename() replaces it in one step, so
// whatever stops the work (an error, a kill, a power cut before the rename)
// leaves the original as it was; at worst the half-written copy stays behind,
// and the next compaction removes it before it starts.

#include <fcntl.h>
#include <sys/file.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <algorithm>
#include <cstring>
#include <optional>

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

void remove_copy(const fs::path& copy) noexcept {
    for (const char* suffix : {"", "-journal"}) {
        fs::path p = copy;
        p += suffix;
        std::error_code ec;
        fs::remove(p, ec);
    }
}

}  // namespace

// A source of compact_copies while it is copied.
struct Database::Source {
    const CopyOrder* order = nullptr;
    fs::path real;                     // the file itself: renaming over a link would replace the link
    FileLock exclusive;                // held: nobody else has the file open
    std::unique_ptr<Database> reader;  // its read transaction fixes the moment of the copy
    std::optional<Transaction> read;
    std::unique_ptr<Database> writer;  // a source to be replaced: its write lock, until then
    std::optional<Transaction> write;
    fs::path replacement;  // the compacted copy beside the source, to be renamed over it

    bool replaced() const { return exclusive.held(); }
    void release() noexcept {
        write.reset();
        writer.reset();
        read.reset();
        reader.reset();
    }
};

// A read transaction on every source, all or none. While a connection of
// this process holds one, no other process can commit to the file (a
// commit needs the file to itself), and every other connection of this
// process gets its read lock at once, even while another process waits to
// commit (SQLite shares a process's locks among its connections): the
// copies are read from this one moment, a writer's commit only waits. A
// busy source lets go of those taken and all are tried again a millisecond
// later, in between the commits of a writer that never pauses: waiting for
// one while holding another could wait on a writer that waits for us.
void Database::hold_the_moment(std::vector<Source>& sources) {
    for (Source& s : sources) sqlite3_busy_handler(s.reader->db_, nullptr, nullptr);
    for (int attempt = 0;; ++attempt) {
        std::optional<DbError> busy;
        for (Source& s : sources) {
            try {
                s.read.emplace(s.reader->begin(TxMode::Deferred));
                s.reader->scalar("SELECT count(*) FROM sqlite_master");
            } catch (const DbError& e) {
                if (!e.busy()) throw;
                busy = e;
                break;
            }
        }
        if (!busy) return;
        for (Source& s : sources) s.read.reset();
        if (attempt >= busy_timeout_ms) throw *busy;
        sqlite3_sleep(1);
    }
}

// The write lock of each source to be replaced, as compact() holds it: a
// program outside this layer (which does not know the in-use mark) cannot
// begin a change that the rename would lose. One such program writing now
// keeps its file from being replaced this time.
void Database::hold_writers_out(std::vector<Source>& sources) {
    for (Source& s : sources) {
        if (!s.replaced()) continue;
        try {
            s.writer.reset(new Database(s.real, OpenMode::ReadWrite, Marking::None));
            sqlite3_busy_handler(s.writer->db_, nullptr, nullptr);
            s.write.emplace(s.writer->begin(TxMode::Immediate));
        } catch (const DbError& e) {
            if (!e.busy() && e.kind() != DbErrorKind::ReadOnly) throw;
            platform::log::write("db", "not compacted, another program writes it: " + s.real.string());
            s.write.reset();
            s.writer.reset();
            s.exclusive.release();
        }
    }
}

// For the sources to be replaced: the checked copy again beside each, as
// compact() writes it. The first that fails is returned; it and those
// after it are not replaced.
std::exception_ptr Database::prepare_replacements(std::vector<Source>& sources) {
    for (Source& s : sources) {
        if (!s.replaced()) continue;
        const fs::path copy = compaction_copy_for(s.real);
        try {
            remove_leftovers(copy);
            fs::copy_file(s.order->partial, copy, fs::copy_options::overwrite_existing);
            copy_permissions(s.real, copy);
            sync_file(copy, s.real);
            s.replacement = copy;
        } catch (...) {
            std::error_code ec;
            if (!fs::is_directory(copy, ec)) fs::remove(copy, ec);
            return std::current_exception();
        }
    }
    return nullptr;
}

// Every copy renamed onto its target, with each target folder locked
// against another call putting copies there: two backups into one folder
// at once leave the pair of one of them, never one file of each. A target
// that no file can be renamed onto fails before any is renamed.
void Database::put_copies_in_place(const std::vector<Source>& sources) {
    for (const Source& s : sources) {
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(s.order->target, ec);
        if (fs::exists(st) && !fs::is_regular_file(st))
            throw DbError("cannot put the compacted copy in place: " + s.order->target.string() + " is not a file",
                          s.order->source);
    }
    std::vector<std::pair<fs::path, int>> folders;
    for (const Source& s : sources) {
        const fs::path folder = fs::absolute(s.order->target).parent_path();
        if (std::any_of(folders.begin(), folders.end(), [&](const auto& f) { return f.first == folder; })) continue;
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            platform::log::write("db", "the folder " + folder.string() + " was not locked: " + errno_text(errno));
        folders.emplace_back(folder, fd);
    }
    const auto unlock = [&] {
        for (const auto& f : folders)
            if (f.second >= 0) ::close(f.second);
    };
    for (const Source& s : sources) {
        if (::rename(s.order->partial.c_str(), s.order->target.c_str()) != 0) {
            const int err = errno;
            unlock();
            throw DbError("cannot put the compacted copy in place as " + s.order->target.string() + ": " +
                              errno_text(err),
                          s.order->source);
        }
    }
    unlock();
    for (const auto& f : folders) sync_folder(f.first);
}

// The prepared sources replaced by their compacted copies, each under its
// write lock still; a failure is kept in `failure` and ends the work.
std::vector<fs::path> Database::replace_sources(std::vector<Source>& sources, std::exception_ptr& failure) {
    std::vector<fs::path> replaced;
    for (Source& s : sources) {
        if (s.replacement.empty()) continue;
        if (::rename(s.replacement.c_str(), s.real.c_str()) != 0) {
            const int err = errno;
            remove_copy(s.replacement);
            if (!failure)
                failure = std::make_exception_ptr(DbError(
                    "cannot replace the database file with its compacted copy: " + errno_text(err), s.order->source));
            break;
        }
        sync_folder(s.real.parent_path());
        replaced.push_back(s.order->source);
    }
    return replaced;
}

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

void Database::compact_copy(const fs::path& source, const fs::path& target, const fs::path& partial) {
    fs::path copy = partial;
    if (copy.empty()) {
        copy = target;
        copy += "-copy";
    }
    compact_copies({CopyOrder{source, target, copy}});
}

Database::CompactedCopies Database::compact_copies(const std::vector<CopyOrder>& orders,
                                                   SourceCompaction compaction) {
    std::vector<Source> sources;
    for (const CopyOrder& order : orders) {
        require_existing_file(order.source);
        std::error_code ec;
        if (fs::equivalent(order.source, order.target, ec))
            throw DbError("a compacted copy cannot replace its own source", order.source);
        if (order.partial.empty()) throw DbError("a compacted copy needs a name to be written under", order.target);
        remove_leftovers(order.partial);
        Source& s = sources.emplace_back();
        s.order = &order;
        s.real = fs::canonical(fs::absolute(order.source));
    }
    CompactedCopies result;
    try {
        for (Source& s : sources) {
            if (compaction == SourceCompaction::WhereFree &&
                s.exclusive.acquire(s.real, FileLock::Kind::Exclusive) != FileLock::Result::Held)
                s.exclusive.release();
            // Marked as in use like any reader unless it is ours alone: an
            // in-place compaction elsewhere waits until the copy is read.
            // Opening reads the file: eagerly, to get in between a busy
            // writer's commits.
            s.reader.reset(new Database(s.real, OpenMode::ReadOnly, s.replaced() ? Marking::None : Marking::InUse,
                                        Waiting::Eager));
        }
        hold_the_moment(sources);
        hold_writers_out(sources);
        for (Source& s : sources) {
            Database from(s.real, OpenMode::ReadOnly, Marking::None, Waiting::Eager);
            from.execute("VACUUM INTO ?", {s.order->partial.string()});
        }
        // Read: the writers of the files that stay go on.
        for (Source& s : sources) {
            if (s.replaced()) continue;
            s.release();
            if (compaction == SourceCompaction::WhereFree) result.in_use.push_back(s.order->source);
        }
        for (Source& s : sources) {
            check_integrity(s.order->partial);
            sync_file(s.order->partial, s.order->target);
        }
        std::exception_ptr failure = prepare_replacements(sources);
        put_copies_in_place(sources);
        result.compacted = replace_sources(sources, failure);
        result.compaction_failure = failure;
    } catch (...) {
        for (Source& s : sources) remove_copy(s.order->partial);
        throw;
    }
    return result;
}

}  // namespace platform::db
