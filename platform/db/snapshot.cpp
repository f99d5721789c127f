#include "platform/db/snapshot.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/db/compacted_copy.h"
#include "platform/db/file_sync.h"
#include "platform/db/free_space.h"
#include "platform/db/memory_room.h"
#include "platform/db/sqlite_file.h"
#include "platform/lock/folder_lock.h"
#include "platform/lock/held_copy.h"
#include "platform/lock/process_tag.h"
#include "platform/log/log.h"

namespace platform::db {

namespace fs = std::filesystem;
namespace lock = platform::lock;

namespace {

// The window of memory: the bytes read under one lock, and SQLite's page
// cache of each of the two files while a copy is compacted. Larger ones
// make nothing faster.
constexpr std::size_t Range_Most = 4 << 20;
constexpr std::size_t Cache_Most = 2 << 20;
// The least window the snapshot works in; the most it takes of the memory
// it may have is half.
constexpr std::size_t Window_Least = 256 << 10;

// A copy is compacted when that frees at least this share of it: less is
// not worth the time (compacting costs about what copying the file as it
// is does, and as much again to put it in place of the source).
constexpr std::uintmax_t Worth_Compacting_Divisor = 8;

std::error_code last_error() { return {errno, std::generic_category()}; }

void log_line(const std::string& text) { platform::log::write("db", text); }

// A held file made at `path`; a failure of the file system names
// `for_errors`, the file whose disk it is.
lock::HeldFile held_file(const fs::path& path, const fs::path& for_errors) {
    try {
        return lock::HeldFile(path, [](int) {});
    } catch (const fs::filesystem_error& e) {
        throw file_error("cannot make " + path.string(), for_errors, e.code());
    } catch (const std::system_error& e) {
        throw file_error("cannot make " + path.string(), for_errors, e.code());
    }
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

fs::perms permissions_of(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? static_cast<fs::perms>(st.st_mode & 07777)
                                          : fs::perms::owner_read | fs::perms::owner_write;
}

// A file nobody may write: its permissions give nobody write access, or
// they do not give this process (which root's are not asked about).
bool nobody_writes(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(file.c_str(), W_OK) != 0;
}

}  // namespace

Snapshot::Copy::Copy() = default;
Snapshot::Copy::Copy(Copy&&) noexcept = default;
Snapshot::Copy::~Copy() = default;

Snapshot::Snapshot(const std::vector<fs::path>& sources, const Options& options) : options_(options) {
    copies_.reserve(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        Database::require_existing_file(sources[i]);
        Copy& c = copies_.emplace_back();
        c.source = sources[i];
        c.real = fs::canonical(fs::absolute(sources[i]));
        if (i < options_.targets.size()) {
            c.target = fs::absolute(options_.targets[i]);
            std::error_code ec;
            if (fs::equivalent(c.real, c.target, ec))
                throw DbError("a copy cannot be put in place of its own source", c.source);
            c.folder = c.target.parent_path();
        } else {
            c.folder = options_.work_folder.empty() ? c.real.parent_path() : fs::absolute(options_.work_folder);
        }
    }
    const Readers readers = open_readers();
    const Window room_to_work = window();
    weigh_compaction(readers, room_to_work);
    if (options_.room) options_.room(room_needed());
    take_the_moment(readers, room_to_work);
    for (Copy& c : copies_) {
        if (c.worth_compacting) compact(c, room_to_work);
        finish(c);
    }
}

Snapshot::Snapshot(const std::vector<fs::path>& sources) : Snapshot(sources, Options{}) {}

Snapshot::~Snapshot() {
    for (Copy& c : copies_)
        if (c.made) remove_journal_of(c.made->path());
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
        try {
            readers.emplace_back(
                new Database(c.real, OpenMode::ReadWrite, Database::Marking::InUse, Database::Waiting::Eager));
        } catch (const DbError& e) {
            // A journal its folder does not let anyone delete: nothing can
            // roll the cut-off save back there, nor read the file until
            // someone may.
            fs::path journal = c.real;
            journal += "-journal";
            std::error_code ec;
            if (fs::exists(journal, ec) && ::access(c.real.parent_path().c_str(), W_OK) != 0)
                throw DbError(
                    "a save cut off cannot be rolled back: the folder cannot be written (" + e.message() + ")",
                    c.source, {}, SQLITE_READONLY);
            throw;
        }
        Database& db = *readers.back();
        auto read = db.begin(TxMode::Deferred);
        const auto number = [&](const char* pragma) {
            const std::optional<Value> v = db.scalar(pragma);
            return v && std::holds_alternative<std::int64_t>(*v)
                       ? static_cast<std::uintmax_t>(std::get<std::int64_t>(*v))
                       : std::uintmax_t{0};
        };
        c.moment.logged = db.journal_mode() == "wal";
        if (c.moment.logged)
            log_line("the file keeps its latest saves in a write-ahead log: it is copied through SQLite: " +
                     c.source.string());
        const std::uintmax_t page = number("PRAGMA page_size"), pages = number("PRAGMA page_count");
        c.moment.page_size = page > 0 ? static_cast<std::size_t>(page) : 4096;
        c.expected_size = page * pages;
        c.expected_used = page * (pages - std::min(pages, number("PRAGMA freelist_count")));
    }
    return readers;
}

// The memory the snapshot works in, of what it may have.
Snapshot::Window Snapshot::window() const {
    const std::uintmax_t may = options_.memory.value_or(memory_room());
    const std::uintmax_t window = std::min<std::uintmax_t>(Range_Most + 2 * Cache_Most, may / 2);
    std::size_t page = 4096;
    for (const Copy& c : copies_) page = std::max(page, c.moment.page_size);
    if (window < Window_Least || window < 2 * page)
        throw DbError("too little memory for the copies: " + std::to_string(may) + " bytes", {}, {}, SQLITE_NOMEM);
    Window w;
    w.range = std::max<std::size_t>(page, static_cast<std::size_t>(window / 2) / page * page);
    w.cache_kb = static_cast<int>(std::max<std::uintmax_t>(64, window / 4 / 1024));
    return w;
}

// Whether compacting each file frees enough to be done, from its pages as
// they are now.
void Snapshot::weigh_compaction(const Readers& readers, const Window& window) {
    std::vector<char> buffer(window.range);
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        Copy& c = copies_[i];
        const std::uintmax_t page = c.moment.page_size;
        sqlite3_file* file = sqlite_file_of(*readers[i]);
        // The file's own pages: those of a file in write-ahead logging
        // that lie in its log only make the estimate a little wrong, as
        // those a writer changes meanwhile do.
        sqlite3_int64 own = 0;
        if (const int rc = file->pMethods->xFileSize(file, &own); rc != SQLITE_OK)
            throw DbError("cannot read the size of the database file", c.source, {}, rc & 0xff);
        const std::uintmax_t gain =
            compaction_gain(file, std::min(c.expected_size, static_cast<std::uintmax_t>(own)), c.moment.page_size,
                            (c.expected_size - c.expected_used) / page, buffer, c.source);
        c.worth_compacting = gain > 0 && gain >= c.expected_size / Worth_Compacting_Divisor;
    }
}

// The room of each disk, file by file in the order the snapshot makes and
// removes them: the plain copies of the moment; then, one at a time, a
// compacted copy made beside its plain copy, which goes (a compacted copy
// takes no more than the pages its source uses, and what the caller knows
// it takes where it can tell); then each compacted source's replacement
// beside it, renamed over the source.
std::vector<DiskRoom> Snapshot::room_needed() const {
    DiskRoomCount count;
    for (const Copy& c : copies_) count.add(c.folder, c.expected_size);
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        const Copy& c = copies_[i];
        if (!c.worth_compacting) continue;
        count.add(c.folder, compacted_at_most(i));
        count.remove(c.folder, c.expected_size);
    }
    if (options_.replacing) {
        for (const Copy& c : copies_) {
            if (!c.worth_compacting || c.moment.logged) continue;
            count.add(c.real.parent_path(), c.expected_used);
            count.remove(c.real.parent_path(), c.expected_used);
        }
    }
    return count.disks();
}

std::uintmax_t Snapshot::compacted_at_most(std::size_t i) const {
    const Copy& c = copies_[i];
    const std::uintmax_t known = options_.compacted_bytes ? options_.compacted_bytes(i) : 0;
    return known == 0 ? c.expected_used : std::min(known, c.expected_used);
}

// What a failure of the disk the copy is made on names: the source itself
// when it is made beside it, else the source's name in that folder (in a
// backup folder, the copy the backup lacks).
fs::path Snapshot::place_of(const Copy& c) const {
    if (!c.target.empty()) return c.target;
    return c.folder == c.real.parent_path() ? c.source : c.folder / c.source.filename();
}

void Snapshot::take_the_moment(const Readers& readers, const Window& window) {
    std::vector<MomentFile> files;
    // A second connection to each logged file, for its write lock at the moment.
    Readers write_locks;
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        Copy& c = copies_[i];
        if (c.moment.logged) {
            write_locks.emplace_back(new Database(c.real, OpenMode::ReadWrite, Database::Marking::None));
            c.moment.write_lock = write_locks.back().get();
        }
        const fs::path plain = c.target.empty()
                                   ? lock::hidden_copy_path(c.folder / (c.real.filename().string() + "-plain"))
                                   : passing_name(c.target);
        c.made.emplace(held_file(plain, place_of(c)));
        MomentFile& f = files.emplace_back(std::move(c.moment));
        f.reader = readers[i].get();
        f.real = c.real;
        f.source = c.source;
        f.copy = c.made->descriptor();
        f.copy_path = c.made->path();
        f.copy_place = place_of(c);
    }
    copy_the_moment(files, window.range, window.cache_kb);
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        copies_[i].moment = std::move(files[i]);
        copies_[i].moment.reader = nullptr;
        copies_[i].moment.write_lock = nullptr;
    }
}

// The plain copy compacted into a held file beside it, which takes its
// place when smaller.
void Snapshot::compact(Copy& c, const Window& window) {
    lock::HeldFile compacted = held_file(lock::hidden_copy_path(c.folder / c.real.filename()), place_of(c));
    PagePrints prints(c.moment.page_size);
    try {
        compact_copy(c.made->path(), compacted.path(), prints, window.cache_kb, c.source, place_of(c));
    } catch (...) {
        remove_journal_of(compacted.path());
        throw;
    }
    remove_journal_of(compacted.path());
    if (prints.size() >= c.moment.prints.size()) return;
    c.made.reset();
    c.made.emplace(std::move(compacted));
    c.moment.prints = std::move(prints);
    c.compacted = true;
}

// The copy given its source's permissions and made durable.
void Snapshot::finish(Copy& c) const {
    const int fd = c.made->descriptor();
    if (::fchmod(fd, static_cast<mode_t>(permissions_of(c.real))) != 0 || ::fsync(fd) != 0)
        throw file_error("cannot write a copy", place_of(c), last_error());
}

std::vector<std::uintmax_t> Snapshot::sizes() const {
    std::vector<std::uintmax_t> sizes;
    for (const Copy& c : copies_) sizes.push_back(c.moment.prints.size());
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
    // A copy made elsewhere goes once copied to its target: the disk it was
    // made on holds no more than the copies not yet there.
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        Copy& c = copies_[i];
        if (!c.made) throw DbError("the copy is no longer there", c.source);
        if (c.target == fs::absolute(targets[i])) continue;
        try {
            lock::HeldFile written =
                lock::write_held_copy(c.made->path(), passing_name(targets[i]), permissions_of(c.real));
            c.made.reset();
            c.made.emplace(std::move(written));
            c.target = fs::absolute(targets[i]);
        } catch (const fs::filesystem_error& e) {
            // A failure to read is the copy's where it was made.
            throw file_error("cannot copy", e.path1() == c.made->path() ? place_of(c) : targets[i], e.code());
        }
    }
    // Each copy read back from its disk once all are written: what writing
    // them to that disk broke, the last one's writing included.
    for (std::size_t i = 0; i < copies_.size(); ++i)
        if (!copies_[i].moment.prints.match_on_disk(copies_[i].made->path(), targets[i]))
            throw DbError("the copy read back from its disk is not what was written", targets[i], {}, SQLITE_IOERR);

    std::vector<fs::path> folders;
    {
        std::vector<lock::FolderLock> locks;
        for (const fs::path& target : targets) {
            const fs::path folder = fs::absolute(target).parent_path();
            if (std::find(folders.begin(), folders.end(), folder) != folders.end()) continue;
            folders.push_back(folder);
            const lock::FolderLock& locked = locks.emplace_back(folder);
            if (!locked.locked())
                log_line("the folder " + folder.string() + " was not locked: " + locked.error().message());
        }
        for (std::size_t i = 0; i < copies_.size(); ++i) {
            try {
                copies_[i].made->rename_over(targets[i]);
            } catch (const fs::filesystem_error& e) {
                throw file_error("cannot put the copy in place as " + targets[i].string(), targets[i], e.code());
            }
        }
    }
    for (const fs::path& folder : folders) sync_folder(folder);
    targets_ = targets;
}

bool Snapshot::unchanged_since_the_moment(const Copy& c, Database& writer) const {
    struct stat st {};
    if (::stat(c.real.c_str(), &st) != 0) return false;
    if (static_cast<std::uintmax_t>(st.st_dev) != c.moment.device ||
        static_cast<std::uintmax_t>(st.st_ino) != c.moment.inode ||
        static_cast<std::uintmax_t>(st.st_size) != c.moment.size)
        return false;
    // A file another program turned to write-ahead logging keeps changes beside it.
    fs::path wal = c.real;
    wal += "-wal";
    std::error_code ec;
    if (fs::exists(wal, ec) || ec) return false;
    std::string header(c.moment.header.size(), '\0');
    read_exactly(sqlite_file_of(writer), header.data(), header.size(), 0, c.source);
    return header == c.moment.header;
}

Snapshot::Replaced Snapshot::replace_sources() {
    if (targets_.size() != copies_.size()) throw DbError("the copies have not been put anywhere", {});
    Replaced result;
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        const Copy& c = copies_[i];
        if (!c.compacted) {
            result.compact_already.push_back(c.source);
            continue;
        }
        // Its saves lie in a log beside it, which a file put in its place
        // would be read with.
        if (c.moment.logged) {
            log_line("not compacted, the file keeps its saves in a write-ahead log: " + c.source.string());
            result.logged.push_back(c.source);
            continue;
        }
        // A file the shop made read-only stays as it is.
        if (nobody_writes(c.real)) {
            log_line("not compacted, the file is read-only: " + c.source.string());
            result.read_only.push_back(c.source);
            continue;
        }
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
