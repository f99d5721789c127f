/*
 * Keeps one process-wide log destination behind a mutex and appends time-stamped lines to it,
 * rotating numbered copies when a line would push the file past its size. open proves the file can
 * be created before recording it. write builds the line, then under the mutex calls append,
 * falling back to standard error when no file is set or the append fails. Across processes, append
 * serialises on a side ".lock" file with flock, so the size check, any rotation and the write
 * happen as one step.
 */
#include "platform/log/log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <system_error>

#include "platform/clock/clock.h"

namespace platform::log {
namespace fs = std::filesystem;

namespace {

// An empty file path means lines go to standard error; every access holds the mutex.
struct State {
    std::mutex mutex;
    fs::path file;
    Options options;
};

State& state() {
    static State s;
    return s;
}

std::string line_of(std::string_view area, std::string_view text) {
    std::string line = clock::format(clock::now());
    line += " [";
    line += area;
    line += "] ";
    // Carriage returns and line feeds become spaces, so "a\nb" is logged as "a b".
    for (char c : text) line += (c == '\n' || c == '\r') ? ' ' : c;
    line += '\n';
    return line;
}

// For example, "x.log" with 2 gives "x.log.2".
fs::path numbered(const fs::path& file, int n) { return fs::path(file.string() + "." + std::to_string(n)); }

// Shifts <file> to <file>.1, <file>.1 to <file>.2 ... dropping the oldest.
// Runs under the file's lock, so two processes never rotate at once.
void rotate(const fs::path& file, int kept) {
    // Errors are ignored, so a missing numbered copy is just skipped. With kept 3: ".2" is
    // removed, ".1" becomes ".2", and the file becomes ".1".
    std::error_code ec;
    // One kept file leaves no room for copies, so the full file is simply dropped.
    if (kept <= 1) {
        fs::remove(file, ec);
        return;
    }
    fs::remove(numbered(file, kept - 1), ec);
    for (int n = kept - 2; n >= 1; --n) fs::rename(numbered(file, n), numbered(file, n + 1), ec);
    fs::rename(file, numbered(file, 1), ec);
}

bool append(const fs::path& file, const Options& options, const std::string& line) {
    // The lock lives on a side file: the log itself is renamed while rotating.
    const int lock = ::open((file.string() + ".lock").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    // If the side file cannot be opened, the append goes on without the cross-process lock.
    if (lock >= 0) ::flock(lock, LOCK_EX);
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    // Size above zero keeps an empty file from rotating. With max 200 and a 190-byte file, a
    // 20-byte line gives 210 and rotates first; an over-long line still lands alone in a fresh
    // file.
    if (!ec && size > 0 && size + line.size() > options.max_bytes) rotate(file, options.kept_files);
    bool written = false;
    // Reopened for every line because rotation may have renamed the previous file away.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        ::close(fd);
    }
    // Closing the side file drops the flock.
    if (lock >= 0) ::close(lock);
    return written;
}

}  // namespace

bool open(const fs::path& file, Options options) {
    std::error_code ec;
    // A failure here is left to the open below to report.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // A path that cannot be opened, such as a folder, returns before the state changes, so earlier
    // lines keep their destination.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    State& s = state();
    std::lock_guard guard(s.mutex);
    s.file = file;
    s.options = options;
    // Below one, rotation would have nowhere to go, so the floor is one kept file.
    if (s.options.kept_files < 1) s.options.kept_files = 1;
    return true;
}

void close() {
    State& s = state();
    std::lock_guard guard(s.mutex);
    s.file.clear();
}

fs::path file() {
    State& s = state();
    std::lock_guard guard(s.mutex);
    return s.file;
}

void write(std::string_view area, std::string_view text) noexcept {
    try {
        // The line is built before taking the mutex, so other threads are not held up while it is
        // formatted.
        const std::string line = line_of(area, text);
        State& s = state();
        std::lock_guard guard(s.mutex);
        if (s.file.empty() || !append(s.file, s.options, line)) std::fputs(line.c_str(), stderr);
    } catch (...) {
        std::fputs("log: a line could not be written\n", stderr);
    }
}

}  // namespace platform::log
