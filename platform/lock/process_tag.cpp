/*
 * Builds and reads the tag "<pid>-<machine>-<boot>-<namespace>", where machine and boot are salted
 * 16-digit hex hashes of ids read from the first line of files under /etc, /var/lib/dbus and
 * /proc, and namespace is the inode of /proc/self/ns/pid. parse splits a tag back into those
 * fields, and tagged_process compares them with this process's own, one at a time, before asking
 * the kernel whether the pid lives.
 */
#include "platform/lock/process_tag.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <vector>

namespace platform::lock {

namespace {

std::string first_line(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The machine id is not to be shown as it is; a hash of it says only
// "same machine" or not.
std::string hashed(std::string_view salt, const std::string& text) {
    // Folds the salt and then the text in byte by byte (xor, then multiply), so one id under two
    // salts hashes apart; printed as exactly 16 lowercase hex digits, the width parse demands.
    std::uint64_t h = 14695981039346656037ull;
    for (const std::string_view part : {salt, std::string_view(text)})
        for (const char c : part) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

std::string machine() {
    std::string id = first_line("/etc/machine-id");
    if (id.empty()) id = first_line("/var/lib/dbus/machine-id");
    return id.empty() ? std::string() : hashed("orvane machine ", id);
}

std::string boot() { return hashed("orvane boot ", first_line("/proc/sys/kernel/random/boot_id")); }

std::string pid_namespace() {
    struct stat st {};
    // Without that file the namespace is "0", which parse still accepts as a one-digit field.
    if (::stat("/proc/self/ns/pid", &st) != 0) return "0";
    return std::to_string(static_cast<unsigned long long>(st.st_ino));
}

struct Tag {
    pid_t pid = 0;
    std::string machine, boot, pid_namespace;
};

bool only_of(std::string_view text, std::string_view allowed, std::size_t most) {
    return !text.empty() && text.size() <= most && text.find_first_not_of(allowed) == std::string_view::npos;
}

std::optional<Tag> parse(std::string_view tag) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t dash = tag.find('-', at);
        parts.push_back(tag.substr(at, dash == std::string_view::npos ? std::string_view::npos : dash - at));
        if (dash == std::string_view::npos) break;
        at = dash + 1;
    }
    constexpr std::string_view digits = "0123456789", hex = "0123456789abcdef";
    // Splitting at every dash means any extra dash, such as a "-held" suffix left on, gives a
    // fifth part and fails; "412-<16 hex>-<16 hex>-12345" passes, and nine digits at most keep
    // from_chars inside pid_t.
    if (parts.size() != 4 || !only_of(parts[0], digits, 9) || parts[1].size() != 16 || !only_of(parts[1], hex, 16) ||
        parts[2].size() != 16 || !only_of(parts[2], hex, 16) || !only_of(parts[3], digits, 20))
        return std::nullopt;
    Tag t;
    std::from_chars(parts[0].data(), parts[0].data() + parts[0].size(), t.pid);
    t.machine = parts[1];
    t.boot = parts[2];
    t.pid_namespace = parts[3];
    return t;
}

constexpr std::string_view Held_Suffix = "-held";

// EPERM means the pid exists but this process may not signal it, so it still counts as running.
bool running(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

std::string tag_of_machine(const std::string& machine_hash) {
    return std::to_string(::getpid()) + "-" + machine_hash + "-" + boot() + "-" + pid_namespace();
}

}  // namespace

std::string process_tag() {
    const std::string id = machine();
    return id.empty() ? std::to_string(::getpid()) : tag_of_machine(id);
}

Tagged_Process tagged_process(std::string_view tag) {
    const std::optional<Tag> t = parse(tag);
    const std::string id = machine();
    if (!t || id.empty() || t->machine != id) return Tagged_Process::Unknown;
    // This machine started again since, or a clone of its disk runs it.
    if (t->boot != boot()) return Tagged_Process::Other_Boot;
    // Checked after the boot, so a tag of an earlier boot is Other_Boot whatever its namespace; a
    // pid of 0 or below would make kill address a process group.
    if (t->pid_namespace != pid_namespace() || t->pid <= 0) return Tagged_Process::Unknown;
    return running(t->pid) ? Tagged_Process::Running : Tagged_Process::Ended;
}

std::string held_copy_tag() {
    // Whole even without a machine id: the boot and the namespace still keep
    // the names of two computers' copies apart.
    const std::string id = machine();
    return tag_of_machine(id.empty() ? hashed("orvane machine ", "") : id) + std::string(Held_Suffix);
}

bool is_held_copy_tag(std::string_view tag) {
    if (!tag.ends_with(Held_Suffix)) return false;
    tag.remove_suffix(Held_Suffix.size());
    return parse(tag).has_value();
}

}  // namespace platform::lock
