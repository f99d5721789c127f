#include "platform/db/snapshot.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "platform/db/file_sync.h"
#include "platform/lock/held_copy.h"
#include "platform/lock/process_tag.h"
#include "platform/log/log.h"

namespace platform::db {

namespace fs = std::filesystem;
namespace lock = platform::lock;

namespace {

constexpr std::size_t Chunk = 1 << 20;
// The database header: the file's format, its page count and the change
// counter SQLite advances at every commit.
constexpr std::size_t Header_Bytes = 100;

std::error_code last_error() { return {errno, std::generic_category()}; }

void log_line(const std::string& text) { platform::log::write("db", text); }

// The main file of a connection, as SQLite itself reads it: reading through
// a descriptor of our own would be wrong, because closing any descriptor of
// a file drops every record lock this process holds on it, the read locks
// of the moment among them.
sqlite3_file* file_of(Database& db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db.handle_for_layer_only(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || !file->pMethods)
        throw DbError("cannot read the database file as it is", db.file());
    return file;
}

void read_exactly(sqlite3_file* file, char* into, std::size_t bytes, std::uintmax_t at, const fs::path& for_errors) {
    const int rc = file->pMethods->xRead(file, into, static_cast<int>(bytes), static_cast<sqlite3_int64>(at));
    if (rc != SQLITE_OK) throw DbError("cannot read the database file", for_errors, {}, rc & 0xff);
}

void write_all(int fd, const char* bytes, std::size_t count, const fs::path& for_errors) {
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw file_error("cannot write a copy", for_errors,
                             n < 0 ? last_error() : std::make_error_code(std::errc::io_error));
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
}

// A held file made (and filled) at `path`; a failure of the file system
// names `for_errors`, the file whose disk it is.
lock::HeldFile held_file(
    const fs::path& path, const fs::path& for_errors, const std::function<void(int)>& fill = [](int) {}) {
    try {
        return lock::HeldFile(path, fill);
    } catch (const DbError&) {
        throw;
    } catch (const fs::filesystem_error& e) {
        throw file_error("cannot make " + path.string(), for_errors, e.code());
    } catch (const std::system_error& e) {
        throw file_error("cannot make " + path.string(), for_errors, e.code());
    }
}

fs::path plain_copy_path(const fs::path& real) {
    return lock::hidden_copy_path(real.parent_path() / (real.filename().string() + "-plain"));
}

fs::path passing_name(const fs::path& target) {
    fs::path name = target;
    name += ".copying" + lock::held_copy_tag();
    return name;
}

void remove_journal_of(const fs::path& file) noexcept {
    fs::path journal = file;
    journal += "-journal";
    std::error_code ec;
    fs::remove(journal, ec);
}

// A read transaction on every reader, all or none. While a connection of
// this process holds one, no other process can commit to the file (a
// commit needs the file to itself). A busy file lets go of those taken and
// all are tried again a millisecond later, in between the commits of a
// writer that never pauses: waiting for one while holding another could
// wait on a writer that waits for us.
std::vector<Transaction> hold_the_moment(const std::vector<std::unique_ptr<Database>>& readers) {
    for (const auto& reader : readers) sqlite3_busy_handler(reader->handle_for_layer_only(), nullptr, nullptr);
    for (int attempt = 0;; ++attempt) {
        std::vector<Transaction> reads;
        std::optional<DbError> busy;
        for (const auto& reader : readers) {
            try {
                reads.push_back(reader->begin(TxMode::Deferred));
                reader->scalar("SELECT count(*) FROM sqlite_master");
            } catch (const DbError& e) {
                if (!e.busy()) throw;
                busy = e;
                break;
            }
        }
        if (!busy) return reads;
        reads.clear();
        if (attempt >= Database::busy_timeout_ms) throw *busy;
        sqlite3_sleep(1);
    }
}

// A file read in chunks from its start; a failure names `for_errors`.
// Read from its disk itself, a file just written and synced is read past
// the cache where the file system allows it (O_DIRECT), else with its pages
// dropped from the cache first.
class Chunk_Reader {
public:
    enum class From { Cache, Disk };
    Chunk_Reader(const fs::path& file, const fs::path& for_errors, From from) : file_(file), for_errors_(for_errors) {
        if (from == From::Disk) fd_ = ::open(file.c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC);
        if (fd_ < 0) reopen(from == From::Disk);
    }
    ~Chunk_Reader() { ::close(fd_); }
    Chunk_Reader(const Chunk_Reader&) = delete;
    Chunk_Reader& operator=(const Chunk_Reader&) = delete;

    // Up to `bytes` into `into` (aligned as reading past the cache needs
    // it); fewer only at the end of the file.
    std::size_t read(char* into, std::size_t bytes) {
        std::size_t got = 0;
        while (got < bytes) {
            const ssize_t n = ::read(fd_, into + got, bytes - got);
            if (n < 0 && errno == EINTR) continue;
            // A file system that takes O_DIRECT at the open but not for
            // this read: read it through the cache, dropped first.
            if (n < 0 && errno == EINVAL && done_ == 0 && got == 0) {
                reopen(true);
                continue;
            }
            if (n < 0) throw file_error("cannot read back a copy", for_errors_, last_error());
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        done_ += got;
        return got;
    }

private:
    void reopen(bool drop_cached) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) throw file_error("cannot read back a copy", for_errors_, last_error());
        if (drop_cached) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
    }

    fs::path file_;
    const fs::path& for_errors_;
    int fd_ = -1;
    std::uintmax_t done_ = 0;
};

// Whether `copy`, read back from its disk, holds what `compacted` holds:
// what writing it to that disk may break. The compacted copy itself is
// SQLite's work, read as it wrote it.
void compare_on_disk(const fs::path& compacted, const fs::path& source, const fs::path& copy, const fs::path& target) {
    Chunk_Reader written(compacted, source, Chunk_Reader::From::Cache);
    Chunk_Reader read_back(copy, target, Chunk_Reader::From::Disk);
    const auto aligned = [](std::size_t bytes) {
        void* memory = nullptr;
        if (::posix_memalign(&memory, 4096, bytes) != 0) throw std::bad_alloc();
        return std::unique_ptr<char, decltype(&std::free)>(static_cast<char*>(memory), &std::free);
    };
    const auto x = aligned(Chunk), y = aligned(Chunk);
    for (;;) {
        const std::size_t got_x = written.read(x.get(), Chunk), got_y = read_back.read(y.get(), Chunk);
        if (got_x != got_y || std::memcmp(x.get(), y.get(), got_x) != 0)
            throw DbError("the copy read back from its disk is not what was written", target, {}, SQLITE_IOERR);
        if (got_x < Chunk) return;
    }
}

}  // namespace

Snapshot::Snapshot(const std::vector<fs::path>& sources) {
    copies_.reserve(sources.size());
    for (const fs::path& source : sources) {
        Database::require_existing_file(source);
        Copy& c = copies_.emplace_back();
        c.source = source;
        c.real = fs::canonical(fs::absolute(source));
    }
    std::vector<lock::HeldFile> plain;
    take_plain_copies(plain);
    for (std::size_t i = 0; i < copies_.size(); ++i) compact(copies_[i], plain[i].path());
}

Snapshot::~Snapshot() {
    for (Copy& c : copies_)
        if (c.compacted) remove_journal_of(c.compacted->path());
}

// The moment: each file's bytes as they are, read through the connection
// that holds its read lock, into a plain copy beside it.
void Snapshot::take_plain_copies(std::vector<lock::HeldFile>& plain) {
    std::vector<std::unique_ptr<Database>> readers;
    for (const Copy& c : copies_)
        // Marked as in use like any reader: a replacement waits until the
        // file is read. Opening reads the file: eagerly, to get in between
        // a busy writer's commits.
        readers.emplace_back(
            new Database(c.real, OpenMode::ReadOnly, Database::Marking::InUse, Database::Waiting::Eager));
    const std::vector<Transaction> reads = hold_the_moment(readers);
    plain.reserve(copies_.size());
    std::vector<char> buffer(Chunk);
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        Copy& c = copies_[i];
        sqlite3_file* file = file_of(*readers[i]);
        sqlite3_int64 size = 0;
        if (const int rc = file->pMethods->xFileSize(file, &size); rc != SQLITE_OK)
            throw DbError("cannot read the size of the database file", c.source, {}, rc & 0xff);
        struct stat st {};
        if (::stat(c.real.c_str(), &st) != 0)
            throw file_error("cannot look at the database file", c.source, last_error());
        c.device = st.st_dev;
        c.inode = st.st_ino;
        c.size = static_cast<std::uintmax_t>(size);
        plain.push_back(held_file(plain_copy_path(c.real), c.source, [&](int fd) {
            for (std::uintmax_t at = 0; at < c.size;) {
                const std::size_t bytes = static_cast<std::size_t>(std::min<std::uintmax_t>(Chunk, c.size - at));
                read_exactly(file, buffer.data(), bytes, at, c.source);
                if (at == 0) c.header.assign(buffer.data(), std::min(bytes, Header_Bytes));
                write_all(fd, buffer.data(), bytes, c.source);
                at += bytes;
            }
        }));
    }
}

// The plain copy compacted into a held file beside the source, with the
// source's permissions, synced.
void Snapshot::compact(Copy& c, const fs::path& plain) {
    c.compacted.emplace(held_file(lock::hidden_copy_path(c.real), c.source));
    const fs::path& compacted = c.compacted->path();
    try {
        Database from(plain, OpenMode::ReadOnly, Database::Marking::None);
        // Synced once below, with the permissions set.
        from.execute("PRAGMA synchronous = OFF");
        from.execute("VACUUM INTO ?", {compacted.string()});
    } catch (const DbError& e) {
        remove_journal_of(compacted);
        // Told as a failure of the source: the plain copy is the source as it was.
        throw DbError(e.message(), c.source, e.statement(), e.code());
    }
    copy_permissions(c.real, compacted);
    sync_file(compacted, c.source);
}

std::vector<std::uintmax_t> Snapshot::sizes() const {
    std::vector<std::uintmax_t> sizes;
    for (const Copy& c : copies_) {
        if (!c.compacted) throw DbError("the compacted copy is no longer there", c.source);
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(c.compacted->path(), ec);
        if (ec) throw file_error("cannot look at the compacted copy", c.source, ec);
        sizes.push_back(size);
    }
    return sizes;
}

void Snapshot::put_copies(const std::vector<fs::path>& targets) {
    if (targets.size() != copies_.size()) throw DbError("one target is needed for each database file", {});
    for (std::size_t i = 0; i < targets.size(); ++i) {
        std::error_code ec;
        if (fs::equivalent(copies_[i].real, targets[i], ec))
            throw DbError("a copy cannot be put in place of its own source", copies_[i].source);
        const fs::file_status st = fs::symlink_status(targets[i], ec);
        if (fs::exists(st) && !fs::is_regular_file(st))
            throw DbError("cannot put the copy in place: " + targets[i].string() + " is not a file", targets[i]);
    }
    std::vector<lock::HeldFile> written;
    written.reserve(copies_.size());
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        const Copy& c = copies_[i];
        if (!c.compacted) throw DbError("the compacted copy is no longer there", c.source);
        struct stat st {};
        const fs::perms perms = ::stat(c.real.c_str(), &st) == 0 ? static_cast<fs::perms>(st.st_mode & 07777)
                                                                 : fs::perms::owner_read | fs::perms::owner_write;
        try {
            written.push_back(lock::write_held_copy(c.compacted->path(), passing_name(targets[i]), perms));
        } catch (const fs::filesystem_error& e) {
            // A failure to read is the compacted copy's, beside the source.
            throw file_error("cannot copy", e.path1() == c.compacted->path() ? c.source : targets[i], e.code());
        }
    }
    for (std::size_t i = 0; i < copies_.size(); ++i)
        compare_on_disk(copies_[i].compacted->path(), copies_[i].source, written[i].path(), targets[i]);

    std::vector<std::pair<fs::path, int>> folders;
    for (const fs::path& target : targets) {
        const fs::path folder = fs::absolute(target).parent_path();
        if (std::any_of(folders.begin(), folders.end(), [&](const auto& f) { return f.first == folder; })) continue;
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            log_line("the folder " + folder.string() + " was not locked: " + errno_text(errno));
        folders.emplace_back(folder, fd);
    }
    const auto unlock = [&] {
        for (const auto& f : folders)
            if (f.second >= 0) ::close(f.second);
    };
    for (std::size_t i = 0; i < written.size(); ++i) {
        try {
            written[i].rename_over(targets[i]);
        } catch (const fs::filesystem_error& e) {
            unlock();
            throw file_error("cannot put the copy in place as " + targets[i].string(), targets[i], e.code());
        }
    }
    unlock();
    for (const auto& f : folders) sync_folder(f.first);
}

bool Snapshot::unchanged_since_the_moment(const Copy& c, Database& writer) const {
    struct stat st {};
    if (::stat(c.real.c_str(), &st) != 0) return false;
    if (static_cast<std::uintmax_t>(st.st_dev) != c.device || static_cast<std::uintmax_t>(st.st_ino) != c.inode ||
        static_cast<std::uintmax_t>(st.st_size) != c.size)
        return false;
    // A file another program turned to write-ahead logging keeps changes beside it.
    fs::path wal = c.real;
    wal += "-wal";
    std::error_code ec;
    if (fs::exists(wal, ec) || ec) return false;
    std::string header(c.header.size(), '\0');
    read_exactly(file_of(writer), header.data(), header.size(), 0, c.source);
    return header == c.header;
}

Snapshot::Replaced Snapshot::replace_sources() {
    Replaced result;
    for (Copy& c : copies_) {
        if (!c.compacted) continue;
        FileLock mark;
        if (mark.acquire(c.real, FileLock::Kind::Exclusive) != FileLock::Result::Held) {
            log_line("not compacted, another terminal has it open: " + c.source.string());
            result.in_use.push_back(c.source);
            continue;
        }
        // Declared before the transaction, which must end first.
        std::unique_ptr<Database> writer;
        std::optional<Transaction> write;
        try {
            writer.reset(new Database(c.real, OpenMode::ReadWrite, Database::Marking::None));
            sqlite3_busy_handler(writer->handle_for_layer_only(), nullptr, nullptr);
            write.emplace(writer->begin(TxMode::Immediate));
        } catch (const DbError& e) {
            if (!e.busy() && e.kind() != DbErrorKind::ReadOnly) {
                result.failure = std::current_exception();
                break;
            }
            log_line("not compacted, another program writes it: " + c.source.string());
            result.in_use.push_back(c.source);
            continue;
        }
        try {
            if (!unchanged_since_the_moment(c, *writer)) {
                log_line("not compacted, written since it was copied: " + c.source.string());
                result.changed.push_back(c.source);
                continue;
            }
            c.compacted->rename_over(c.real);
            c.compacted.reset();
        } catch (const fs::filesystem_error& e) {
            result.failure = std::make_exception_ptr(
                file_error("cannot replace the database file with its compacted copy", c.source, e.code()));
            break;
        } catch (...) {
            result.failure = std::current_exception();
            break;
        }
        sync_folder(c.real.parent_path());
        result.compacted.push_back(c.source);
    }
    return result;
}

}  // namespace platform::db
