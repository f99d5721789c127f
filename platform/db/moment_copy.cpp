#include "platform/db/moment_copy.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/db/database.h"
#include "platform/db/file_sync.h"
#include "platform/db/logged_copy.h"
#include "platform/db/sqlite_file.h"

namespace platform::db {

namespace fs = std::filesystem;

namespace {

// The database header: the file's format, its page count and the change
// counter SQLite advances at every commit.
constexpr std::size_t Header_Bytes = 100;

// Unlocked passes over the files before the last is read under the lock
// of the moment: the first copies, the second catches up with what
// changed meanwhile.
constexpr int Free_Passes = 2;

// The transactions `take` takes, all or none: when it meets a busy file
// it throws, letting go of those it took, and all are tried again a
// millisecond later, in between the commits of a writer that never
// pauses. Waiting for one file while holding another could wait on a
// writer that waits for us.
template <class Take>
auto all_or_none(const Take& take) {
    for (int attempt = 0;; ++attempt) {
        try {
            return take();
        } catch (const DbError& e) {
            if (!e.busy() || attempt >= Database::busy_timeout_ms) throw;
        }
        sqlite3_sleep(1);
    }
}

// A read transaction begun on `reader` and its first read done.
Transaction read_of(Database& reader) {
    Transaction read = reader.begin(TxMode::Deferred);
    reader.scalar("SELECT count(*) FROM sqlite_master");
    return read;
}

// A read transaction on every reader. While a connection of this process
// holds one, no other process can commit to the file (a commit needs the
// file to itself), unless the file is in write-ahead logging.
std::vector<Transaction> hold_reads(const std::vector<Database*>& readers) {
    return all_or_none([&] {
        std::vector<Transaction> reads;
        for (Database* reader : readers) reads.push_back(read_of(*reader));
        return reads;
    });
}

// The moment, an instant at which nobody can commit to any of the files:
// a read transaction on each file of the rollback journal, held until
// their copies are confirmed or made; the write lock of each logged file,
// held only while a read transaction on it is opened, which sees it as it
// is at that instant and is kept for its copy. (A logged file's commit is
// seen by its readers before a commit spanning it and another file is
// done with the other: its write lock keeps the moment out of that gap.)
struct Moment {
    std::vector<Transaction> reads;      // on the files of the rollback journal
    std::vector<Transaction> snapshots;  // on the logged files, in their order
};

Moment hold_the_moment(std::vector<MomentFile>& files) {
    return all_or_none([&] {
        Moment moment;
        std::vector<Transaction> write_locks;
        for (MomentFile& f : files) {
            if (f.logged)
                write_locks.push_back(f.write_lock->begin(TxMode::Immediate));
            else
                moment.reads.push_back(read_of(*f.reader));
        }
        for (MomentFile& f : files)
            if (f.logged) moment.snapshots.push_back(read_of(*f.reader));
        return moment;
    });
}

// The file's header and size, as they are under a read lock.
struct State {
    std::string header;
    std::uintmax_t size = 0;
    bool operator==(const State&) const = default;
};

State state_of(MomentFile& f) {
    sqlite3_file* file = sqlite_file_of(*f.reader);
    sqlite3_int64 size = 0;
    if (const int rc = file->pMethods->xFileSize(file, &size); rc != SQLITE_OK)
        throw DbError("cannot read the size of the database file", f.source, {}, rc & 0xff);
    State state;
    state.size = static_cast<std::uintmax_t>(size);
    state.header.resize(std::min<std::uintmax_t>(Header_Bytes, state.size));
    read_exactly(file, state.header.data(), state.header.size(), 0, f.source);
    return state;
}

void write_at(const MomentFile& f, const char* bytes, std::size_t count, std::uintmax_t at) {
    while (count > 0) {
        const ssize_t n = ::pwrite(f.copy, bytes, count, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw file_error(
                "cannot write a copy", f.copy_place,
                n < 0 ? std::error_code(errno, std::generic_category()) : std::make_error_code(std::errc::io_error));
        bytes += n;
        at += static_cast<std::uintmax_t>(n);
        count -= static_cast<std::size_t>(n);
    }
}

// The pages of `bytes` (read from the file's byte `at`) that the copy does
// not hold yet, written into it, runs of them at once.
void write_changed_pages(MomentFile& f, const char* bytes, std::size_t count, std::uintmax_t at) {
    const std::size_t page = f.page_size;
    std::size_t run = 0, run_length = 0;
    for (std::size_t in = 0; in < count; in += page) {
        const std::size_t length = std::min(page, count - in);
        const std::uintmax_t index = (at + in) / page;
        const std::uint64_t print = PagePrints::of(bytes + in, length);
        if (f.prints.holds(index, print) && f.prints.size() >= at + in + length) {
            if (run_length > 0) write_at(f, bytes + run, run_length, at + run);
            run_length = 0;
            continue;
        }
        if (run_length == 0) run = in;
        run_length += length;
        f.prints.set(index, print, length);
    }
    if (run_length > 0) write_at(f, bytes + run, run_length, at + run);
}

// One pass over the file: each range read under a lock of its own (none
// when the caller holds the file), what its copy lacks written. Whether
// the file stayed the same through the pass.
bool copy_pass(MomentFile& f, std::vector<char>& buffer, bool held) {
    std::optional<State> start, last;
    bool same = true;
    for (std::uintmax_t at = 0;;) {
        std::vector<Transaction> lock;
        if (!held) lock = hold_reads({f.reader});
        last = state_of(f);
        if (!start)
            start = last;
        else if (*last != *start)
            same = false;
        const std::size_t bytes =
            at < last->size ? static_cast<std::size_t>(std::min<std::uintmax_t>(buffer.size(), last->size - at)) : 0;
        if (bytes > 0) read_exactly(sqlite_file_of(*f.reader), buffer.data(), bytes, at, f.source);
        lock.clear();
        if (bytes == 0) break;
        write_changed_pages(f, buffer.data(), bytes, at);
        // A save another program waits to commit goes in between two
        // ranges: it holds SQLite's pending lock meanwhile, which keeps the
        // next range's read lock out until the save is done.
        at += bytes;
    }
    // A file cut shorter meanwhile: its copy too.
    if (f.prints.size() > last->size) {
        if (::ftruncate(f.copy, static_cast<off_t>(last->size)) != 0)
            throw file_error("cannot write a copy", f.copy_place, {errno, std::generic_category()});
        f.prints.resize(last->size);
    }
    f.header = start->header;
    f.size = last->size;
    return same;
}

// Whether the file is, under the caller's lock, the one its copy holds. A
// file another program turned to write-ahead logging while it was copied
// keeps its saves since in a log its copy did not read: another program is
// busy with it.
bool unchanged(MomentFile& f) {
    const State now = state_of(f);
    if (now.header.size() > Format_Versions_At && now.header[Format_Versions_At] == Write_Ahead_Logging_Version)
        throw DbError("the file was turned to write-ahead logging while it was copied", f.source, {}, SQLITE_BUSY);
    return f.settled && now == State{f.header, f.size};
}

void note_identity(MomentFile& f) {
    struct stat st {};
    if (::stat(f.real.c_str(), &st) != 0)
        throw file_error("cannot look at the database file", f.source, {errno, std::generic_category()});
    f.device = static_cast<std::uintmax_t>(st.st_dev);
    f.inode = static_cast<std::uintmax_t>(st.st_ino);
}

}  // namespace

void copy_the_moment(std::vector<MomentFile>& files, std::size_t range, int cache_kb) {
    for (MomentFile& f : files) {
        // Tried every millisecond, as the moment is (all_or_none).
        sqlite3_busy_handler(f.reader->handle_for_layer_only(), nullptr, nullptr);
        if (f.write_lock) sqlite3_busy_handler(f.write_lock->handle_for_layer_only(), nullptr, nullptr);
        f.prints = PagePrints(f.page_size);
    }
    std::vector<char> buffer(range);
    for (int pass = 0;; ++pass) {
        for (MomentFile& f : files)
            if (!f.logged && !f.settled) f.settled = copy_pass(f, buffer, false);
        Moment moment = hold_the_moment(files);
        bool all = true;
        for (MomentFile& f : files) {
            if (f.logged) continue;
            f.settled = unchanged(f);
            all = all && f.settled;
        }
        if (!all && pass + 1 >= Free_Passes) {
            for (MomentFile& f : files) {
                if (f.logged || f.settled) continue;
                copy_pass(f, buffer, true);
                f.settled = true;
            }
            all = true;
        }
        if (all) {
            // Writers of the other files go on; each logged file is read
            // as the moment saw it.
            moment.reads.clear();
            std::size_t snapshot = 0;
            for (MomentFile& f : files) {
                if (!f.logged) continue;
                copy_logged(f, range, cache_kb);
                // Its read transaction ends: checkpoints may carry on.
                const Transaction ended = std::move(moment.snapshots[snapshot++]);
            }
            for (MomentFile& f : files) note_identity(f);
            return;
        }
    }
}

}  // namespace platform::db
