#include "platform/db/memory_room.h"

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace platform::db {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> fields_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string field; in >> field;) fields.push_back(field);
    return fields;
}

bool lists(const std::string& commas, const char* name) {
    return ("," + commas + ",").find("," + std::string(name) + ",") != std::string::npos;
}

// Where a hierarchy is mounted, and which of its cgroups shows there.
struct Mount {
    fs::path at;
    std::string root;
};

// The version 2 hierarchy's mount, or the version 1 hierarchy's that has
// the memory controller.
std::optional<Mount> mount_of(const fs::path& root, bool version2) {
    std::ifstream mountinfo(root / "proc/self/mountinfo");
    for (std::string line; std::getline(mountinfo, line);) {
        const std::size_t dash = line.find(" - ");
        if (dash == std::string::npos) continue;
        const std::vector<std::string> before = fields_of(line.substr(0, dash)),
                                       after = fields_of(line.substr(dash + 3));
        if (before.size() < 5 || after.size() < 3) continue;
        const bool fits = version2 ? after[0] == "cgroup2" : after[0] == "cgroup" && lists(after[2], "memory");
        if (fits) return Mount{before[4], before[3]};
    }
    return std::nullopt;
}

// The process's cgroup in that hierarchy, as /proc/self/cgroup names it.
std::optional<std::string> own_cgroup(const fs::path& root, bool version2) {
    std::ifstream cgroups(root / "proc/self/cgroup");
    for (std::string line; std::getline(cgroups, line);) {
        const std::size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const bool fits =
            version2 ? line.compare(0, first, "0") == 0 && controllers.empty() : lists(controllers, "memory");
        if (fits) return line.substr(second + 1);
    }
    return std::nullopt;
}

std::optional<std::uintmax_t> number_in(const fs::path& file) {
    std::ifstream in(file);
    std::uintmax_t value = 0;
    if (in >> value) return value;
    return std::nullopt;
}

// The sum of the values named in a file of "name value" lines.
std::uintmax_t sum_of(const fs::path& file, std::initializer_list<const char*> names) {
    std::ifstream in(file);
    std::string key;
    std::uintmax_t value = 0, sum = 0;
    while (in >> key >> value)
        if (std::find_if(names.begin(), names.end(), [&](const char* n) { return key == n; }) != names.end())
            sum += value;
    return sum;
}

// What one cgroup allows beyond what it holds, its file cache counted as
// room; nullopt where it sets no limit ("max", or version 1's huge
// number, which is no real limit either).
std::optional<std::uintmax_t> cgroup_room(const fs::path& folder, bool version2) {
    const std::optional<std::uintmax_t> limit = number_in(folder / (version2 ? "memory.max" : "memory.limit_in_bytes"));
    const std::optional<std::uintmax_t> used =
        number_in(folder / (version2 ? "memory.current" : "memory.usage_in_bytes"));
    if (!limit || !used || *limit >= (std::uintmax_t{1} << 62)) return std::nullopt;
    const std::uintmax_t cache = version2
                                     ? sum_of(folder / "memory.stat", {"active_file", "inactive_file"})
                                     : sum_of(folder / "memory.stat", {"total_active_file", "total_inactive_file"});
    const std::uintmax_t held = *used > cache ? *used - cache : 0;
    return *limit > held ? *limit - held : 0;
}

std::uintmax_t kilobytes_after(const fs::path& file, const char* name) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string key;
        std::uintmax_t kilobytes = 0;
        if (fields >> key >> kilobytes && key == name) return kilobytes * 1024;
    }
    return 0;
}

// A memory cgroup of this process: the folder of its own cgroup in a
// hierarchy (version 1 with the memory controller, or version 2), and the
// top of that hierarchy as mounted here.
struct MemoryCgroupFolder {
    fs::path folder;
    fs::path top;
    bool version2 = false;
};

// The process's own memory cgroups, version 1 first.
std::vector<MemoryCgroupFolder> memory_cgroup_folders(const fs::path& root) {
    std::vector<MemoryCgroupFolder> folders;
    for (const bool version2 : {false, true}) {
        const std::optional<Mount> mount = mount_of(root, version2);
        std::optional<std::string> cgroup = own_cgroup(root, version2);
        if (!mount || !cgroup) continue;
        // A hierarchy mounted from one of its cgroups (inside a container)
        // shows the process's cgroup below that one.
        if (mount->root != "/" && cgroup->rfind(mount->root, 0) == 0) cgroup->erase(0, mount->root.size());
        const fs::path mounted_at = mount->at.relative_path();
        const fs::path top = mounted_at.empty() ? root : root / mounted_at;
        const fs::path below = fs::path(*cgroup).relative_path();
        folders.push_back({below.empty() ? top : top / below, top, version2});
    }
    return folders;
}

}  // namespace

std::uintmax_t memory_room() { return memory_room("/"); }

std::uintmax_t memory_room(const fs::path& root) {
    std::uintmax_t room = Unlimited_Memory;
    if (const std::uintmax_t available = kilobytes_after(root / "proc/meminfo", "MemAvailable:"); available > 0)
        room = available;
    // The process's own cgroup and each above it: any of them may be the
    // one whose limit it meets.
    for (const MemoryCgroupFolder& cgroup : memory_cgroup_folders(root)) {
        for (fs::path folder = cgroup.folder;; folder = folder.parent_path()) {
            if (const std::optional<std::uintmax_t> allowed = cgroup_room(folder, cgroup.version2))
                room = std::min(room, *allowed);
            if (folder == cgroup.top || folder == folder.parent_path()) break;
        }
    }
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const std::uintmax_t mapped = kilobytes_after(root / "proc/self/status", "VmSize:");
        const auto cap = static_cast<std::uintmax_t>(limit.rlim_cur);
        room = std::min(room, cap > mapped ? cap - mapped : 0);
    }
    return room;
}

}  // namespace platform::db
