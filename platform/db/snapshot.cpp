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
#include "platform/db/memory_copy.h"
#include "platform/lock/held_copy.h"
#include "platform/lock/process_tag.h"
#include "platform/log/log.h"

namespace platform::db {

namespace fs = std::filesystem;
namespace lock = platform::lock;

namespace {

constexpr std::size_t Chunk = 1 << 20;
// What the moment reads at once: big enough that the reads cost nothing
// beside the bytes.
constexpr std::size_t Moment_Chunk = 16 << 20;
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

fs::path plain_copy_path(const fs::path& work, const fs::path& real) {
    return lock::hidden_copy_path(work / (real.filename().string() + "-plain"));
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

// A fingerprint of a file's bytes, taken in chunks: its words mixed in, in
// four lanes side by side (word n into lane n % 4), through steps that
// lose nothing, and the lanes mixed at the end the same way; so any one
// word changed changes it, and two different files share one only by a
// chance of one in 2^64. The copies' check compares fingerprints, so that
// what was written need not stay beside the copy until every copy is
// written.
class Fingerprint {
public:
    // The next chunk: all but the last are Chunk bytes long.
    void add(const char* bytes, std::size_t count) {
        std::size_t at = 0;
        for (; at + 32 <= count; at += 32)
            for (std::size_t lane = 0; lane < 4; ++lane) mix(lanes_[lane], word_at(bytes + at + 8 * lane, 8));
        for (std::size_t lane = 0; at < count; at += 8, ++lane)
            mix(lanes_[lane], word_at(bytes + at, std::min<std::size_t>(8, count - at)));
        bytes_ += count;
    }
    std::uint64_t value() const {
        std::uint64_t print = bytes_;
        for (std::uint64_t lane : lanes_) mix(print, lane);
        return print;
    }

private:
    static std::uint64_t word_at(const char* bytes, std::size_t count) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, count);
        return word;
    }
    static void mix(std::uint64_t& print, std::uint64_t word) {
        print = (print ^ word) * 0x9e3779b97f4a7c15;
        print ^= print >> 29;
    }
    std::uint64_t lanes_[4] = {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1};
    std::uint64_t bytes_ = 0;
};

std::uint64_t fingerprint_of(const fs::path& file, const fs::path& for_errors, Chunk_Reader::From from) {
    Chunk_Reader reader(file, for_errors, from);
    void* memory = nullptr;
    if (::posix_memalign(&memory, 4096, Chunk) != 0) throw std::bad_alloc();
    const std::unique_ptr<char, decltype(&std::free)> chunk(static_cast<char*>(memory), &std::free);
    Fingerprint print;
    for (;;) {
        const std::size_t got = reader.read(chunk.get(), Chunk);
        if (got > 0) print.add(chunk.get(), got);
        if (got < Chunk) return print.value();
    }
}

}  // namespace

Snapshot::Copy::Copy() = default;
Snapshot::Copy::Copy(Copy&&) noexcept = default;
Snapshot::Copy::~Copy() = default;

Snapshot::Snapshot(const std::vector<fs::path>& sources, const Options& options) : options_(options) {
    copies_.reserve(sources.size());
    for (const fs::path& source : sources) {
        Database::require_existing_file(source);
        Copy& c = copies_.emplace_back();
        c.source = source;
        c.real = fs::canonical(fs::absolute(source));
        c.work = options_.work_folder.empty() ? c.real.parent_path() : fs::absolute(options_.work_folder);
    }
    Readers readers = open_readers();
    // In memory: every plain copy, and beside them the compacted copy being
    // made (those made before took no more than their plain copies).
    std::uintmax_t plain_bytes = 0, largest = 0;
    for (const Copy& c : copies_) {
        plain_bytes += c.expected_size;
        largest = std::max(largest, c.expected_used);
    }
    const bool in_memory = plain_bytes + largest <= options_.memory.value_or(memory_available() / 2);
    // On the work folder's disk the room is known only as what the files
    // may take; in memory it is known to the byte once compacted. Either
    // way, before anything is written onto a disk.
    if (!in_memory && options_.room) options_.room(room_needed(false));

    std::vector<std::unique_ptr<MemoryCopy>> memory;
    if (in_memory)
        for (const Copy& c : copies_) memory.push_back(std::make_unique<MemoryCopy>(c.expected_size));
    std::vector<lock::HeldFile> plain;
    take_plain_copies(readers, memory, plain);
    // Read: a replacement need not wait for the compaction.
    readers.clear();
    // Each plain copy goes once compacted.
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        Copy& c = copies_[i];
        if (in_memory) {
            c.image = memory[i]->compacted(c.source);
            c.compacted_size = c.image->size();
            memory[i].reset();
        } else {
            compact(c, plain[i].path());
            lock::HeldFile gone(std::move(plain[i]));
        }
    }
    if (in_memory && options_.room) options_.room(room_needed(true));
}

Snapshot::Snapshot(const std::vector<fs::path>& sources) : Snapshot(sources, Options{}) {}

Snapshot::~Snapshot() {
    for (Copy& c : copies_)
        if (c.compacted) remove_journal_of(c.compacted->path());
}

// Each source opened as a writer opens it: a journal that a save killed
// half-way left beside it is rolled back by the first read (a reader could
// not, and would find the file read-only). Marked as in use like any
// reader: a replacement waits until the file is read. Opening reads the
// file eagerly, to get in between a busy writer's commits. The bytes each
// file is expected to take at the moment are read on the way.
Snapshot::Readers Snapshot::open_readers() {
    Readers readers;
    for (Copy& c : copies_) {
        readers.emplace_back(
            new Database(c.real, OpenMode::ReadWrite, Database::Marking::InUse, Database::Waiting::Eager));
        Database& db = *readers.back();
        auto read = db.begin(TxMode::Deferred);
        const auto number = [&](const char* pragma) {
            const std::optional<Value> v = db.scalar(pragma);
            return v && std::holds_alternative<std::int64_t>(*v)
                       ? static_cast<std::uintmax_t>(std::get<std::int64_t>(*v))
                       : std::uintmax_t{0};
        };
        const std::uintmax_t page = number("PRAGMA page_size"), pages = number("PRAGMA page_count");
        c.expected_size = page * pages;
        c.expected_used = page * (pages - std::min(pages, number("PRAGMA freelist_count")));
    }
    return readers;
}

// The room of each disk, file by file in the order the snapshot makes and
// removes them. Worked on disk: the plain copies of the moment, each
// compacted copy made and its plain copy gone (a compacted copy is
// expected to take no more than the pages its source uses). Then each copy
// put on its target and its compacted copy gone, then each source's
// replacement beside it, renamed over the source.
std::vector<DiskRoom> Snapshot::room_needed(bool in_memory) const {
    DiskRoomCount count;
    const auto compacted_size = [](const Copy& c) { return c.image ? c.compacted_size : c.expected_used; };
    if (!in_memory) {
        for (const Copy& c : copies_) count.add(c.work, c.expected_size);
        for (const Copy& c : copies_) {
            count.add(c.work, c.expected_used);
            count.remove(c.work, c.expected_size);
        }
    }
    for (std::size_t i = 0; i < copies_.size() && i < options_.targets.size(); ++i) {
        count.add(fs::absolute(options_.targets[i]).parent_path(), compacted_size(copies_[i]));
        if (!in_memory) count.remove(copies_[i].work, compacted_size(copies_[i]));
    }
    if (options_.replacing) {
        for (const Copy& c : copies_) {
            count.add(c.real.parent_path(), compacted_size(c));
            count.remove(c.real.parent_path(), compacted_size(c));
        }
    }
    return count.disks();
}

// The moment: each file's bytes as they are, read through the connection
// that holds its read lock, into memory or into a plain copy in the work
// folder. Nothing else is done while the lock is held.
void Snapshot::take_plain_copies(const Readers& readers, std::vector<std::unique_ptr<MemoryCopy>>& memory,
                                 std::vector<lock::HeldFile>& plain) {
    std::vector<char> buffer(memory.empty() ? Moment_Chunk : 0);
    const std::vector<Transaction> reads = hold_the_moment(readers);
    plain.reserve(copies_.size());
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
        const auto read_into = [&](char* into, std::uintmax_t at, std::size_t bytes) {
            read_exactly(file, into, bytes, at, c.source);
            if (at == 0) c.header.assign(into, std::min(bytes, Header_Bytes));
        };
        const auto chunk_at = [&](std::uintmax_t at) {
            return static_cast<std::size_t>(std::min<std::uintmax_t>(Moment_Chunk, c.size - at));
        };
        if (!memory.empty()) {
            memory[i]->resize(c.size);
            for (std::uintmax_t at = 0; at < c.size; at += chunk_at(at))
                read_into(memory[i]->data() + at, at, chunk_at(at));
            continue;
        }
        plain.push_back(held_file(plain_copy_path(c.work, c.real), work_place(c), [&](int fd) {
            for (std::uintmax_t at = 0; at < c.size; at += chunk_at(at)) {
                read_into(buffer.data(), at, chunk_at(at));
                write_all(fd, buffer.data(), chunk_at(at), work_place(c));
            }
        }));
    }
}

// What a failure of the work folder's disk names: the source itself when
// the work is done beside it, else the source's name in the work folder
// (in a backup folder, the copy the backup lacks).
fs::path Snapshot::work_place(const Copy& c) const {
    return options_.work_folder.empty() ? c.source : c.work / c.source.filename();
}

// The plain copy compacted into a held file in the work folder, with the
// source's permissions, synced.
void Snapshot::compact(Copy& c, const fs::path& plain) {
    c.compacted.emplace(held_file(lock::hidden_copy_path(c.work / c.real.filename()), work_place(c)));
    const fs::path& compacted = c.compacted->path();
    try {
        Database from(plain, OpenMode::ReadOnly, Database::Marking::None);
        // Synced once below, with the permissions set.
        from.execute("PRAGMA synchronous = OFF");
        from.execute("VACUUM INTO ?", {compacted.string()});
    } catch (const DbError& e) {
        remove_journal_of(compacted);
        // Bytes that are no database are the source's, as it was; any other
        // failure is the work disk's.
        throw DbError(e.message(), e.not_a_database() ? c.source : work_place(c), e.statement(), e.code());
    }
    copy_permissions(c.real, compacted);
    sync_file(compacted, work_place(c));
    std::error_code ec;
    c.compacted_size = fs::file_size(compacted, ec);
    if (ec) throw file_error("cannot look at the compacted copy", work_place(c), ec);
}

// The compacted copy written to its target under its passing name, with
// the source's permissions, synced; `print` gets the fingerprint of what
// was written. The compacted copy itself is SQLite's work, read as it
// wrote it.
lock::HeldFile Snapshot::written_copy(const Copy& c, const fs::path& target, std::uint64_t& print) const {
    struct stat st {};
    const fs::perms perms = ::stat(c.real.c_str(), &st) == 0 ? static_cast<fs::perms>(st.st_mode & 07777)
                                                             : fs::perms::owner_read | fs::perms::owner_write;
    if (c.image) {
        return held_file(passing_name(target), target, [&](int fd) {
            std::vector<char> chunk(Chunk);
            Fingerprint written;
            for (std::uintmax_t at = 0; at < c.image->size(); at += Chunk) {
                const auto bytes = static_cast<std::size_t>(std::min<std::uintmax_t>(Chunk, c.image->size() - at));
                c.image->read(at, chunk.data(), bytes, c.source);
                written.add(chunk.data(), bytes);
                write_all(fd, chunk.data(), bytes, target);
            }
            if (::fchmod(fd, static_cast<mode_t>(perms)) != 0 || ::fsync(fd) != 0)
                throw file_error("cannot write a copy", target, last_error());
            print = written.value();
        });
    }
    if (!c.compacted) throw DbError("the compacted copy is no longer there", c.source);
    try {
        lock::HeldFile copy = lock::write_held_copy(c.compacted->path(), passing_name(target), perms);
        print = fingerprint_of(c.compacted->path(), work_place(c), Chunk_Reader::From::Cache);
        return copy;
    } catch (const fs::filesystem_error& e) {
        // A failure to read is the compacted copy's, on the work disk.
        throw file_error("cannot copy", e.path1() == c.compacted->path() ? work_place(c) : target, e.code());
    }
}

std::vector<std::uintmax_t> Snapshot::sizes() const {
    std::vector<std::uintmax_t> sizes;
    for (const Copy& c : copies_) sizes.push_back(c.compacted_size);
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
    // Each compacted copy goes once written to its target: the work disk
    // holds no more than the copies not yet written.
    std::vector<lock::HeldFile> written;
    std::vector<std::uint64_t> expected;
    written.reserve(copies_.size());
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        Copy& c = copies_[i];
        written.push_back(written_copy(c, targets[i], expected.emplace_back()));
        c.image.reset();
        if (c.compacted) {
            remove_journal_of(c.compacted->path());
            c.compacted.reset();
        }
    }
    // Each copy read back from its disk once all are written: what writing
    // them to that disk broke, the last one's writing included.
    for (std::size_t i = 0; i < written.size(); ++i)
        if (fingerprint_of(written[i].path(), targets[i], Chunk_Reader::From::Disk) != expected[i])
            throw DbError("the copy read back from its disk is not what was written", targets[i], {}, SQLITE_IOERR);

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
    targets_ = targets;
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
    if (targets_.size() != copies_.size()) throw DbError("the copies have not been put anywhere", {});
    Replaced result;
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        const Copy& c = copies_[i];
        // Not copied for a file another terminal has open: it stays as it is.
        if (Database::in_use(c.real)) {
            log_line("not compacted, another terminal has it open: " + c.source.string());
            result.in_use.push_back(c.source);
            continue;
        }
        std::optional<lock::HeldFile> replacement;
        try {
            replacement.emplace(
                lock::write_held_copy(targets_[i], lock::hidden_copy_path(c.real), fs::status(c.real).permissions()));
        } catch (const fs::filesystem_error& e) {
            result.failure =
                std::make_exception_ptr(file_error("cannot copy the compacted file beside the database file",
                                                   e.path1() == targets_[i] ? targets_[i] : c.source, e.code()));
            break;
        }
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
            replacement->rename_over(c.real);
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
