#include "testsupport/memory_cgroup.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

std::string read_text(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool write_text(const fs::path& file, const std::string& text) {
    std::ofstream out(file);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

// The number after `name` in a file of "name value" lines.
std::uintmax_t keyed_value(const fs::path& file, const std::string& name) {
    std::istringstream in(read_text(file));
    std::string key;
    std::uintmax_t value = 0;
    while (in >> key >> value)
        if (key == name) return value;
    return 0;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

bool has_item(const std::string& commas, const std::string& item) {
    const std::vector<std::string> items = split(commas, ',');
    return std::find(items.begin(), items.end(), item) != items.end();
}

// A memory cgroup this process is in.
struct OwnCgroup {
    fs::path folder;
    bool version2 = false;
};

// This process's own memory cgroups, version 1 first, found from what the
// kernel says (/proc/self/cgroup, and where /proc/self/mountinfo has each
// hierarchy mounted) and not through platform/db/memory_room: the tests of
// that code must not find their cgroups through the code they test.
std::vector<OwnCgroup> own_memory_cgroups() {
    // "<hierarchy id>:<controllers>:<path>"; version 2 is "0::<path>".
    std::optional<std::string> v1_path, v2_path;
    std::istringstream cgroups(read_text("/proc/self/cgroup"));
    for (std::string line; std::getline(cgroups, line);) {
        const std::size_t a = line.find(':'), b = line.find(':', a + 1);
        if (b == std::string::npos) continue;
        const std::string id = line.substr(0, a), controllers = line.substr(a + 1, b - a - 1),
                          path = line.substr(b + 1);
        if (has_item(controllers, "memory")) v1_path = path;
        if (id == "0" && controllers.empty()) v2_path = path;
    }
    // "<id> <parent> <dev> <root> <mount point> <options> [optional...] - <type> <source> <super options>"
    std::vector<OwnCgroup> found[2];
    std::istringstream mounts(read_text("/proc/self/mountinfo"));
    for (std::string line; std::getline(mounts, line);) {
        const std::vector<std::string> words = split(line, ' ');
        const auto dash = std::find(words.begin(), words.end(), "-");
        if (words.size() < 5 || dash == words.end() || words.end() - dash < 4) continue;
        const std::string &type = dash[1], &super_options = dash[3], &root = words[3], &mount_point = words[4];
        const bool version2 = type == "cgroup2";
        const std::optional<std::string>& path = version2 ? v2_path : v1_path;
        if (!path || !(version2 || (type == "cgroup" && has_item(super_options, "memory")))) continue;
        // Inside a container the hierarchy is mounted from the container's
        // cgroup, which the path names too.
        std::string below = *path;
        if (root != "/" && below.starts_with(root)) below.erase(0, root.size());
        found[version2].push_back({fs::path(mount_point) / fs::path(below).relative_path(), version2});
    }
    std::vector<OwnCgroup> own = found[0];
    own.insert(own.end(), found[1].begin(), found[1].end());
    return own;
}

std::string unique_name() {
    static std::atomic<int> made{0};
    return "orvane-test-" + std::to_string(::getpid()) + "-" + std::to_string(made++);
}

}  // namespace

std::unique_ptr<MemoryCgroup> MemoryCgroup::make(std::uintmax_t limit_bytes, std::string& why_not) {
    for (const OwnCgroup& own : own_memory_cgroups()) {
        const bool version2 = own.version2;
        // A version 2 cgroup limits memory below this one only where the
        // memory controller is handed down to its children.
        if (version2 &&
            (" " + read_text(own.folder / "cgroup.subtree_control") + " ").find(" memory") == std::string::npos)
            continue;
        const fs::path folder = own.folder / unique_name();
        std::error_code ec;
        if (!fs::create_directory(folder, ec)) {
            why_not = "cannot make a memory cgroup in " + own.folder.string() + ": " + ec.message();
            return nullptr;
        }
        std::unique_ptr<MemoryCgroup> made(new MemoryCgroup(folder, version2));
        if (!write_text(folder / (version2 ? "memory.max" : "memory.limit_in_bytes"), std::to_string(limit_bytes))) {
            why_not = "cannot set the memory limit of " + folder.string();
            return nullptr;
        }
        return made;
    }
    why_not = "no memory cgroup hierarchy this process may make a cgroup in";
    return nullptr;
}

MemoryCgroup::~MemoryCgroup() {
    // The kernel lets go of a cgroup a moment after its last process ended.
    for (int attempt = 0; attempt < 200 && ::rmdir(folder_.c_str()) != 0 && errno == EBUSY; ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool MemoryCgroup::add(pid_t process) const { return write_text(folder_ / "cgroup.procs", std::to_string(process)); }

std::uintmax_t MemoryCgroup::peak() const {
    std::istringstream in(read_text(folder_ / (version2_ ? "memory.peak" : "memory.max_usage_in_bytes")));
    std::uintmax_t bytes = 0;
    in >> bytes;
    return bytes;
}

std::uintmax_t MemoryCgroup::oom_kills() const {
    return keyed_value(folder_ / (version2_ ? "memory.events" : "memory.oom_control"), "oom_kill");
}

}  // namespace testsupport
