#include "testsupport/step_kind.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace testsupport {

namespace {

// A call on a file, a peer or a process, and which of its arguments hold a
// descriptor or a path (-1: none). `changes`: whether it changes what
// outlives the program; `creating`: an open changes only when its flags
// (that argument) hold O_CREAT or O_TRUNC.
struct Call {
    long nr;
    const char* name;
    int fd, path, second_path;
    bool changes = true;
    int creating = -1;
};

constexpr bool Looks = false;

// Changes: writes, truncations, names made, changed and removed, a file's
// mode and owner, what a peer is sent or a connection made, a program
// started, a process made or signalled. Not a read, a stat, a lock, a close
// or a sync: a kill ends every lock and closes every file as well, and the
// files keep what was written whether synced or not (a kill is no power
// cut). Those look: what another process did meanwhile shows in them.
const Call Calls[] = {
    {SYS_write, "write", 0, -1, -1},
    {SYS_pwrite64, "pwrite64", 0, -1, -1},
    {SYS_writev, "writev", 0, -1, -1},
    {SYS_pwritev, "pwritev", 0, -1, -1},
    {SYS_pwritev2, "pwritev2", 0, -1, -1},
    {SYS_ftruncate, "ftruncate", 0, -1, -1},
    {SYS_fallocate, "fallocate", 0, -1, -1},
    {SYS_copy_file_range, "copy_file_range", 2, -1, -1},
    {SYS_sendfile, "sendfile", 0, -1, -1},
    {SYS_fchmod, "fchmod", 0, -1, -1},
    {SYS_fchown, "fchown", 0, -1, -1},
    {SYS_connect, "connect", 0, -1, -1},
    {SYS_sendto, "sendto", 0, -1, -1},
    {SYS_sendmsg, "sendmsg", 0, -1, -1},
    {SYS_openat, "openat", -1, 1, -1, true, 2},
    {SYS_unlinkat, "unlinkat", -1, 1, -1},
    {SYS_renameat, "renameat", -1, 1, 3},
    {SYS_renameat2, "renameat2", -1, 1, 3},
    {SYS_mkdirat, "mkdirat", -1, 1, -1},
    {SYS_linkat, "linkat", -1, 1, 3},
    {SYS_symlinkat, "symlinkat", -1, 0, 2},
    {SYS_fchmodat, "fchmodat", -1, 1, -1},
    {SYS_utimensat, "utimensat", -1, 1, -1},
    {SYS_truncate, "truncate", -1, 0, -1},
    {SYS_execve, "execve", -1, 0, -1},
    {SYS_clone, "clone", -1, -1, -1},
    {SYS_clone3, "clone3", -1, -1, -1},
    {SYS_kill, "kill", -1, -1, -1},
    {SYS_read, "read", 0, -1, -1, Looks},
    {SYS_pread64, "pread64", 0, -1, -1, Looks},
    {SYS_readv, "readv", 0, -1, -1, Looks},
    {SYS_preadv, "preadv", 0, -1, -1, Looks},
    {SYS_recvfrom, "recvfrom", 0, -1, -1, Looks},
    {SYS_recvmsg, "recvmsg", 0, -1, -1, Looks},
    {SYS_fstat, "fstat", 0, -1, -1, Looks},
    {SYS_newfstatat, "newfstatat", -1, 1, -1, Looks},
    {SYS_statx, "statx", -1, 1, -1, Looks},
    {SYS_faccessat, "faccessat", -1, 1, -1, Looks},
    {SYS_faccessat2, "faccessat2", -1, 1, -1, Looks},
    {SYS_readlinkat, "readlinkat", -1, 1, -1, Looks},
    {SYS_getdents64, "getdents64", 0, -1, -1, Looks},
    {SYS_flock, "flock", 0, -1, -1, Looks},
    {SYS_fcntl, "fcntl", 0, -1, -1, Looks},
    {SYS_close, "close", 0, -1, -1, Looks},
    {SYS_mmap, "mmap", 4, -1, -1, Looks},
#ifdef SYS_open
    {SYS_open, "open", -1, 0, -1, true, 1},
    {SYS_creat, "creat", -1, 0, -1},
    {SYS_unlink, "unlink", -1, 0, -1},
    {SYS_rename, "rename", -1, 0, 1},
    {SYS_mkdir, "mkdir", -1, 0, -1},
    {SYS_rmdir, "rmdir", -1, 0, -1},
    {SYS_link, "link", -1, 0, 1},
    {SYS_symlink, "symlink", -1, 0, 1},
    {SYS_chmod, "chmod", -1, 0, -1},
    {SYS_fork, "fork", -1, -1, -1},
    {SYS_vfork, "vfork", -1, -1, -1},
    {SYS_stat, "stat", -1, 0, -1, Looks},
    {SYS_lstat, "lstat", -1, 0, -1, Looks},
    {SYS_access, "access", -1, 0, -1, Looks},
    {SYS_readlink, "readlink", -1, 0, -1, Looks},
#endif
};

// The call, if it is one of those that count for `sort` with these
// arguments.
const Call* counted_call(std::uint64_t nr, const std::uint64_t (&args)[6], StepSort sort) {
    for (const Call& call : Calls) {
        if (static_cast<std::uint64_t>(call.nr) != nr) continue;
        if (sort == StepSort::Meetings) return &call;
        const bool changes = call.changes && (call.creating < 0 || (args[call.creating] & (O_CREAT | O_TRUNC)) != 0);
        return changes ? &call : nullptr;
    }
    return nullptr;
}

// Each run of letters and digits that holds a digit as one '#': the
// numbers and random parts of names (process ids, dates, counters, SQLite's
// super-journal "-mj0A3F29C1"), not words such as "DATA" or "copying".
std::string without_numbers(const std::string& text) {
    const auto alphanumeric = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (!alphanumeric(text[i])) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        bool digit = false;
        for (; end < text.size() && alphanumeric(text[end]); ++end)
            digit |= std::isdigit(static_cast<unsigned char>(text[end])) != 0;
        out += digit ? std::string("#") : text.substr(i, end - i);
        i = end;
    }
    return out;
}

// A file by its folder and name: enough to tell the shop's files from their
// copies and journals, short enough to stay the same in every test folder.
std::string short_name(const std::string& path) {
    const std::filesystem::path p(path);
    const std::string folder = p.parent_path().filename().string();
    return without_numbers(folder.empty() ? p.filename().string() : folder + "/" + p.filename().string());
}

// The string the child holds at `address` (a path handed to a call).
std::string child_string(pid_t child, std::uint64_t address) {
    std::string text;
    if (address == 0) return "(none)";
    for (std::size_t offset = 0; offset < 4096; offset += sizeof(long)) {
        errno = 0;
        const long word = ::ptrace(PTRACE_PEEKDATA, child, reinterpret_cast<void*>(address + offset), nullptr);
        if (errno != 0) break;
        char bytes[sizeof(long)];
        std::memcpy(bytes, &word, sizeof word);
        for (const char c : bytes) {
            if (c == '\0') return text;
            text += c;
        }
    }
    return text;
}

// The child's folder in /proc. /proc numbers processes as the PID namespace
// it was mounted in does, which a tracer in a namespace of its own
// (process_namespace.h) does not share: there its child is found among the
// tracer's children by the id its own namespace gives it (the last of
// "NSpid").
std::string proc_folder_of(pid_t child) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator task("/proc/self/task", ec), end; !ec && task != end; task.increment(ec)) {
        std::ifstream children(task->path() / "children");
        for (long outer = 0; children >> outer;) {
            const std::string folder = "/proc/" + std::to_string(outer);
            std::ifstream status(folder + "/status");
            for (std::string line; std::getline(status, line);) {
                if (!line.starts_with("NSpid:")) continue;
                const std::size_t last = line.find_last_of(" \t");
                if (last != std::string::npos && line.substr(last + 1) == std::to_string(child)) return folder;
            }
        }
    }
    return "/proc/" + std::to_string(child);
}

// What descriptor `fd` of the child (whose folder in /proc is `proc`) is
// open on: its path, or what the system calls it (a socket, a pipe).
std::string descriptor(const std::string& proc, std::int64_t fd) {
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::read_symlink(proc + "/fd/" + std::to_string(fd), ec);
    return ec ? "(no file)" : target.string();
}

// What a call works on, by the descriptors and paths of its arguments.
std::vector<std::string> objects(pid_t child, const std::string& proc, const Call& call,
                                 const std::uint64_t (&args)[6]) {
    std::vector<std::string> found;
    if (call.fd >= 0) found.push_back(descriptor(proc, static_cast<std::int64_t>(args[call.fd])));
    for (const int path : {call.path, call.second_path})
        if (path >= 0) found.push_back(child_string(child, args[path]));
    return found;
}

bool under(const std::string& path, const std::string& folder) {
    return path == folder || (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

std::string call_name(const Call& call, const std::vector<std::string>& on) {
    std::string name = call.name;
    for (std::size_t i = 0; i < on.size(); ++i)
        name += (i == 0 ? " " : " to ") + (on[i].starts_with("/") ? short_name(on[i]) : without_numbers(on[i]));
    return name;
}

}  // namespace

StepKinds::StepKinds(StepSort sort, std::string within) : sort_(sort), within_(std::move(within)) {}

std::string StepKinds::kind_of(pid_t child, int stop_signal) {
    if (stop_signal != (SIGTRAP | 0x80)) return {};
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, reinterpret_cast<void*>(sizeof info), &info) <= 0 ||
        info.op != PTRACE_SYSCALL_INFO_ENTRY)
        return {};
    const Call* call = counted_call(info.entry.nr, info.entry.args, sort_);
    if (!call) return {};
    if (child != child_) {
        child_ = child;
        proc_ = proc_folder_of(child);
    }
    const std::vector<std::string> on = objects(child, proc_, *call, info.entry.args);
    if (!within_.empty() &&
        std::none_of(on.begin(), on.end(), [&](const std::string& path) { return under(path, within_); }))
        return {};
    std::string kind = (before_.empty() ? "at the start" : "after " + before_) + ", before ";
    before_ = call_name(*call, on);
    return kind + before_;
}

}  // namespace testsupport
