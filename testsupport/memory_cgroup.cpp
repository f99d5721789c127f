#include "testsupport/memory_cgroup.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/db/memory_room.h"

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

std::string unique_name() {
    static std::atomic<int> made{0};
    return "orvane-test-" + std::to_string(::getpid()) + "-" + std::to_string(made++);
}

}  // namespace

std::unique_ptr<MemoryCgroup> MemoryCgroup::make(std::uintmax_t limit_bytes, std::string& why_not) {
    for (const platform::db::MemoryCgroupFolder& own : platform::db::memory_cgroup_folders()) {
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
