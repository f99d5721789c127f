#include "platform/db/writer_turn.h"

#include <fcntl.h>
#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/db/busy_file.h"
#include "platform/db/database.h"
#include "platform/db/lock_bytes.h"
#include "platform/db/lock_holder.h"
#include "platform/log/log.h"

namespace platform::db {

namespace {

// The first byte after SQLite's own locks: no program using SQLite locks it.
constexpr off_t kWaitingWriterByte = kSharedFirst + kSharedSize;

bool lock_waiting_byte(int fd, short type) {
    struct flock want = byte_range(type, kWaitingWriterByte, 1);
    return ::fcntl(fd, F_OFD_SETLK, &want) == 0;
}

// Whether a description other than this process's own holds the mark; a
// file whose locks cannot be looked at counts as waited for by nobody.
bool another_waits(int fd) {
    struct flock probe = byte_range(F_WRLCK, kWaitingWriterByte, 1);
    if (::fcntl(fd, F_OFD_GETLK, &probe) != 0) {
        platform::log::write("db", std::string("whether a write waits cannot be told: ") + std::strerror(errno));
        return false;
    }
    return probe.l_type != F_UNLCK;
}

// The marks of this process: the descriptions of the files of each
// connection whose write waits, and how many such writes mark each file
// (connections of one process share its description of a file, and so
// its one mark).
std::mutex mutex;
std::map<const Database*, std::vector<int>> marked;
std::map<int, int> marks_of;
std::atomic<bool> any_marked{false};

}  // namespace

namespace detail {

void writer_waits(const Database& database) noexcept {
    try {
        const std::lock_guard lock(mutex);
        if (marked.contains(&database)) return;
        std::vector<int>& fds = marked[&database];
        any_marked.store(true);
        for (const std::string& file : files_of(database)) {
            const int fd = lock_descriptor(file);
            if (fd < 0) continue;
            if (marks_of[fd]++ == 0 && !lock_waiting_byte(fd, F_RDLCK))
                platform::log::write("db",
                                     "a waiting write could not be marked on " + file + ": " + std::strerror(errno));
            fds.push_back(fd);
        }
    } catch (const std::exception& e) {  // out of memory: this wait goes unmarked
        platform::log::write("db", std::string("marking a waiting write: ") + e.what());
    }
}

void writer_done(const Database& database) noexcept {
    if (!any_marked.load()) return;
    const std::lock_guard lock(mutex);
    const auto it = marked.find(&database);
    if (it == marked.end()) return;
    for (int fd : it->second)
        if (--marks_of[fd] == 0) {
            marks_of.erase(fd);
            lock_waiting_byte(fd, F_UNLCK);
        }
    marked.erase(it);
    any_marked.store(!marked.empty());
}

}  // namespace detail

bool let_waiting_writers_in(const Database& database) {
    std::vector<int> fds;
    for (const std::string& file : detail::files_of(database))
        if (const int fd = detail::lock_descriptor(file); fd >= 0) fds.push_back(fd);
    const auto waiting = [&fds] {
        for (int fd : fds)
            if (another_waits(fd)) return true;
        return false;
    };
    if (!waiting()) return false;
    // Each writer's mark goes once it holds the lock (or gave up): it sleeps
    // up to 100 ms between its tries, and nothing here holds a lock now.
    for (int waited = 0; waiting() && waited < Database::busy_timeout_ms; ++waited) sqlite3_sleep(1);
    return true;
}

}  // namespace platform::db
