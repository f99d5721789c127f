// The memory a process may still take, as the places that limit it say:
// a memory cgroup (its own, or one above it) that /proc/meminfo knows
// nothing of, and the address-space limit. On this machine's own cgroups,
// and on machines it cannot be (version 1 only, version 2 only, a
// container) laid out as their /proc and cgroup files in a folder.

#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/resource.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/db/memory_room.h"
#include "testsupport/memory_cgroup.h"
#include "testsupport/testsupport.h"

namespace {

using platform::db::memory_room;
using testsupport::TempDir;
namespace fs = std::filesystem;

constexpr std::uintmax_t MB = 1 << 20;

// `work` in a forked process put into a cgroup limited to `limit`, or
// into a cgroup without a limit below one limited to `limit`: what it
// found wrong, or why it could not run (skipped).
std::string in_a_cgroup_below(std::uintmax_t limit, bool nested, const std::function<std::string()>& work,
                              std::string& skipped) {
    std::string why_not;
    const std::unique_ptr<testsupport::MemoryCgroup> limited = testsupport::MemoryCgroup::make(limit, why_not);
    if (!limited) {
        skipped = why_not;
        return {};
    }
    TempDir notes;
    int go[2];
    if (::pipe(go) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(go[1]);
        char byte = 0;
        if (::read(go[0], &byte, 1) != 1) ::_exit(2);
        std::string unlimited_why_not;
        // Made from inside the limited cgroup: a cgroup below it.
        std::unique_ptr<testsupport::MemoryCgroup> below;
        if (nested) {
            below = testsupport::MemoryCgroup::make(std::uintmax_t{1} << 62, unlimited_why_not);
            if (!below || !below->add(::getpid())) {
                testsupport::write_file(notes / "found", "no cgroup below: " + unlimited_why_not);
                ::_exit(0);
            }
        }
        testsupport::write_file(notes / "found", work());
        // Out of the cgroup below again, so that it can go.
        if (below) limited->add(::getpid());
        below.reset();
        ::_exit(0);
    }
    ::close(go[0]);
    const bool added = limited->add(child);
    if (::write(go[1], "g", 1) != 1) return "the child did not start";
    ::close(go[1]);
    testsupport::exit_code_of(child);
    if (!added) {
        skipped = "the kernel did not put a process into the cgroup";
        return {};
    }
    return fs::exists(notes / "found") ? testsupport::read_file(notes / "found") : "ended without a word";
}

// The limit of the process's own cgroup, and that of a cgroup above its
// own (a capped login slice above the program's own scope), bound what
// it may take, far below what the machine has available: the limit less
// what the cgroup holds (here the 16 MB the process has written and more).
TEST(MemoryRoom, AMemoryCgroupItsOwnOrAboveItBoundsIt) {
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "a limit above its own cgroup" : "the limit of its own cgroup");
        std::string skipped;
        const std::string found = in_a_cgroup_below(
            48 * MB, nested,
            [] {
                // Memory of its own, charged to the cgroup it is in now.
                std::vector<char> held(16 * MB);
                std::memset(held.data(), 1, held.size());
                const std::uintmax_t room = memory_room();
                return room <= 32 * MB && room > 8 * MB
                           ? std::string()
                           : "room " + std::to_string(room) + " in a cgroup of 48 MB holding 16 MB and more";
            },
            skipped);
        if (!skipped.empty()) GTEST_SKIP() << skipped;
        EXPECT_EQ(found, "");
    }
}

// An address-space limit leaves the room between it and what the process
// maps now.
TEST(MemoryRoom, TheAddressSpaceLimitBoundsIt) {
    TempDir notes;
    const std::optional<std::string> found = testsupport::forked_findings(notes / "found", [] {
        testsupport::limit_memory_to_current_plus(32 * MB);
        const std::uintmax_t room = memory_room();
        return room <= 32 * MB && room > 16 * MB ? std::string() : "room " + std::to_string(room);
    });
    EXPECT_EQ(found.value_or("ended without a word"), "");
}

// A machine's /proc and memory cgroup files, laid out below a folder.
struct Machine {
    const char* what;
    std::string mountinfo;  // proc/self/mountinfo
    std::string cgroups;    // proc/self/cgroup
    std::uintmax_t available;
    std::vector<std::pair<std::string, std::string>> files;  // cgroup files: path below the root, contents
    std::uintmax_t room;                                     // what memory_room must say
};

std::string bytes(std::uintmax_t n) { return std::to_string(n) + "\n"; }

// What version 1 writes for a cgroup without a limit.
const std::string No_V1_Limit = "9223372036854771712\n";

// Machines this one cannot be made into: cgroups of version 1 alone, of
// version 2 alone, both (version 2 without the memory controller), a
// container's hierarchy mounted from its own cgroup. The room is the
// least of MemAvailable and what each cgroup, the process's own and every
// one above it, allows beyond what it holds, its file cache counted as room.
TEST(MemoryRoom, EachKindOfCgroupHierarchyIsReadAsTheKernelWritesIt) {
    rlimit address_space{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &address_space), 0);
    if (address_space.rlim_cur != RLIM_INFINITY) GTEST_SKIP() << "the test runs under an address-space limit";
    const std::string v1_mounts =
        "25 30 0:22 / /sys/fs/cgroup ro,nosuid shared:9 - tmpfs tmpfs ro,mode=755\n"
        "26 25 0:23 / /sys/fs/cgroup/cpu,cpuacct rw,nosuid shared:10 - cgroup cgroup rw,cpu,cpuacct\n"
        "27 25 0:24 / /sys/fs/cgroup/memory rw,nosuid shared:11 - cgroup cgroup rw,memory\n";
    const std::string v1_scope = "sys/fs/cgroup/memory/user.slice/user-1000.slice/session-2.scope/";
    const std::string v1_login = "sys/fs/cgroup/memory/user.slice/user-1000.slice/";
    const std::string v2_scope = "sys/fs/cgroup/user.slice/user-1000.slice/app.scope/";
    const std::string v2_login = "sys/fs/cgroup/user.slice/user-1000.slice/";
    const Machine machines[] = {
        {"version 1 alone: a capped login slice above the program's scope, 30 MB of it file cache",
         v1_mounts,
         "5:cpu,cpuacct:/user.slice\n4:memory:/user.slice/user-1000.slice/session-2.scope\n1:name=systemd:/\n",
         8192 * MB,
         {{"sys/fs/cgroup/memory/memory.limit_in_bytes", No_V1_Limit},
          {"sys/fs/cgroup/memory/memory.usage_in_bytes", bytes(3000 * MB)},
          {v1_login + "memory.limit_in_bytes", bytes(256 * MB)},
          {v1_login + "memory.usage_in_bytes", bytes(200 * MB)},
          {v1_login + "memory.stat", "cache 31457280\nrss 178257920\ntotal_inactive_file " + std::to_string(20 * MB) +
                                         "\ntotal_active_file " + std::to_string(10 * MB) + "\n"},
          {v1_scope + "memory.limit_in_bytes", No_V1_Limit},
          {v1_scope + "memory.usage_in_bytes", bytes(120 * MB)}},
         256 * MB - (200 - 30) * MB},
        {"version 2 alone: a capped login slice above the program's scope, 100 MB of it file cache",
         "30 25 0:26 / /sys/fs/cgroup rw,nosuid shared:4 - cgroup2 cgroup2 rw,nsdelegate\n",
         "0::/user.slice/user-1000.slice/app.scope\n",
         8192 * MB,
         {{v2_login + "memory.max", bytes(512 * MB)},
          {v2_login + "memory.current", bytes(400 * MB)},
          {v2_login + "memory.stat", "anon 314572800\nfile 104857600\nactive_file " + std::to_string(40 * MB) +
                                         "\ninactive_file " + std::to_string(60 * MB) + "\n"},
          {v2_scope + "memory.max", "max\n"},
          {v2_scope + "memory.current", bytes(300 * MB)}},
         512 * MB - (400 - 100) * MB},
        {"both: version 1 with the memory controller, version 2 without it",
         v1_mounts + "28 25 0:25 / /sys/fs/cgroup/unified rw,nosuid shared:12 - cgroup2 cgroup2 rw,nsdelegate\n",
         "4:memory:/user.slice/user-1000.slice/session-2.scope\n0::/user.slice/user-1000.slice/session-2.scope\n",
         8192 * MB,
         {{v1_scope + "memory.limit_in_bytes", bytes(128 * MB)},
          {v1_scope + "memory.usage_in_bytes", bytes(64 * MB)},
          {"sys/fs/cgroup/unified/user.slice/user-1000.slice/session-2.scope/cgroup.procs", "1\n"}},
         64 * MB},
        {"a container: the hierarchy mounted from the container's own cgroup",
         "40 35 0:30 /docker/4f2a /sys/fs/cgroup/memory ro,nosuid - cgroup cgroup rw,memory\n",
         "9:memory:/docker/4f2a\n",
         16384 * MB,
         {{"sys/fs/cgroup/memory/memory.limit_in_bytes", bytes(1024 * MB)},
          {"sys/fs/cgroup/memory/memory.usage_in_bytes", bytes(900 * MB)}},
         124 * MB},
        {"a version 1 limit as large as none: the system's room",
         v1_mounts,
         "4:memory:/user.slice/user-1000.slice/session-2.scope\n",
         3000 * MB,
         {{v1_scope + "memory.limit_in_bytes", No_V1_Limit}, {v1_scope + "memory.usage_in_bytes", bytes(64 * MB)}},
         3000 * MB},
        {"less available than any cgroup allows",
         "30 25 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n",
         "0::/app.scope\n",
         50 * MB,
         {{"sys/fs/cgroup/app.scope/memory.max", bytes(1024 * MB)},
          {"sys/fs/cgroup/app.scope/memory.current", bytes(100 * MB)}},
         50 * MB},
    };
    for (const Machine& machine : machines) {
        SCOPED_TRACE(machine.what);
        TempDir root;
        fs::create_directories(root / "proc/self");
        testsupport::write_file(root / "proc/self/mountinfo", machine.mountinfo);
        testsupport::write_file(root / "proc/self/cgroup", machine.cgroups);
        testsupport::write_file(root / "proc/meminfo", "MemTotal:       33554432 kB\nMemAvailable:   " +
                                                           std::to_string(machine.available / 1024) + " kB\n");
        for (const auto& [path, contents] : machine.files) {
            fs::create_directories((root / path).parent_path());
            testsupport::write_file(root / path, contents);
        }
        EXPECT_EQ(platform::db::memory_room(root.path()), machine.room);
    }
}

}  // namespace
