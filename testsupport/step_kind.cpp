#include "testsupport/step_kind.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace testsupport {

namespace {

// A call that changes what outlives the program, and which of its
// arguments hold a descriptor or a path (-1: none). `creating`: only an
// open whose flags (that argument) hold O_CREAT or O_TRUNC does.
struct Change {
    long nr;
    const char* name;
    int fd, path, second_path;
    int creating = -1;
};

// Writes, truncations, names made, changed and removed, a file's mode and
// owner, what a peer is sent or a connection made, a program started, a
// process made or signalled. Not a read, a stat, a lock, a close or a sync:
// a kill ends every lock and closes every file as well, and the files keep
// what was written whether synced or not (a kill is no power cut).
const Change Changes[] = {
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
    {SYS_openat, "openat", -1, 1, -1, 2},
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
#ifdef SYS_open
    {SYS_open, "open", -1, 0, -1, 1},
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
#endif
};

// The change a call makes with these arguments, if any.
const Change* change_of(std::uint64_t nr, const std::uint64_t (&args)[6]) {
    for (const Change& change : Changes)
        if (static_cast<std::uint64_t>(change.nr) == nr)
            return change.creating < 0 || (args[change.creating] & (O_CREAT | O_TRUNC)) != 0 ? &change : nullptr;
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

// What descriptor `fd` of the child is open on.
std::string descriptor(pid_t child, std::int64_t fd) {
    std::error_code ec;
    const std::filesystem::path target =
        std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/fd/" + std::to_string(fd), ec);
    if (ec) return "(no file)";
    const std::string name = target.string();
    return name.starts_with("/") ? short_name(name) : without_numbers(name);
}

std::string change_name(pid_t child, const Change& change, const std::uint64_t (&args)[6]) {
    std::string name = change.name;
    if (change.fd >= 0) name += " " + descriptor(child, static_cast<std::int64_t>(args[change.fd]));
    if (change.path >= 0) name += " " + short_name(child_string(child, args[change.path]));
    if (change.second_path >= 0) name += " to " + short_name(child_string(child, args[change.second_path]));
    return name;
}

}  // namespace

std::string StepKinds::kind_of(pid_t child, int stop_signal) {
    if (stop_signal != (SIGTRAP | 0x80)) return {};
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, reinterpret_cast<void*>(sizeof info), &info) <= 0 ||
        info.op != PTRACE_SYSCALL_INFO_ENTRY)
        return {};
    const Change* change = change_of(info.entry.nr, info.entry.args);
    if (!change) return {};
    std::string kind = (before_.empty() ? "at the start" : "after " + before_) + ", before ";
    before_ = change_name(child, *change, info.entry.args);
    return kind + before_;
}

}  // namespace testsupport
