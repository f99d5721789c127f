#include "testsupport/memory_cgroup.h"

#include <unistd.h>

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

// A cgroup hierarchy's mount: where it is and which of its cgroups it
// shows at that place.
struct Mount {
    fs::path at;
    std::string root;
};

std::vector<std::string> fields_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string field; in >> field;) fields.push_back(field);
    return fields;
}

// The mount of the version 2 hierarchy (`version2`), or of the version 1
// hierarchy that has the memory controller.
std::optional<Mount> mount_of(bool version2) {
    std::ifstream mountinfo("/proc/self/mountinfo");
    for (std::string line; std::getline(mountinfo, line);) {
        const std::size_t dash = line.find(" - ");
        if (dash == std::string::npos) continue;
        const std::vector<std::string> before = fields_of(line.substr(0, dash)),
                                       after = fields_of(line.substr(dash + 3));
        if (before.size() < 5 || after.size() < 3) continue;
        if (version2 ? after[0] == "cgroup2"
                     : after[0] == "cgroup" && ("," + after[2] + ",").find(",memory,") != std::string::npos)
            return Mount{before[4], before[3]};
    }
    return std::nullopt;
}

// This process's cgroup in the hierarchy, as /proc/self/cgroup names it.
std::optional<std::string> own_cgroup(bool version2) {
    std::ifstream cgroups("/proc/self/cgroup");
    for (std::string line; std::getline(cgroups, line);) {
        const std::size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        if (version2 ? line.compare(0, first, "0") == 0 && controllers.empty()
                     : ("," + controllers + ",").find(",memory,") != std::string::npos)
            return line.substr(second + 1);
    }
    return std::nullopt;
}

// The folder of this process's own cgroup.
std::optional<fs::path> own_folder(bool version2) {
    const std::optional<Mount> mount = mount_of(version2);
    std::optional<std::string> cgroup = own_cgroup(version2);
    if (!mount || !cgroup) return std::nullopt;
    if (mount->root != "/" && cgroup->rfind(mount->root, 0) == 0) cgroup->erase(0, mount->root.size());
    return mount->at / fs::path(*cgroup).relative_path();
}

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

std::string unique_name() {
    static std::atomic<int> made{0};
    return "orvane-test-" + std::to_string(::getpid()) + "-" + std::to_string(made++);
}

}  // namespace

std::unique_ptr<MemoryCgroup> MemoryCgroup::make(std::uintmax_t limit_bytes, std::string& why_not) {
    for (const bool version2 : {false, true}) {
        const std::optional<fs::path> own = own_folder(version2);
        if (!own) continue;
        // A version 2 cgroup limits memory below this one only where the
        // memory controller is handed down to its children.
        if (version2 && (" " + read_text(*own / "cgroup.subtree_control") + " ").find(" memory") == std::string::npos)
            continue;
        const fs::path folder = *own / unique_name();
        std::error_code ec;
        if (!fs::create_directory(folder, ec)) {
            why_not = "cannot make a memory cgroup in " + own->string() + ": " + ec.message();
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
