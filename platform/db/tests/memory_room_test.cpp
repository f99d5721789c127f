// The memory a process may still take, as the places that limit it say:
// a memory cgroup (its own, or one above it) that /proc/meminfo knows
// nothing of, and the address-space limit.

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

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
// it may take, far below what the machine has available.
TEST(MemoryRoom, AMemoryCgroupItsOwnOrAboveItBoundsIt) {
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "a limit above its own cgroup" : "the limit of its own cgroup");
        std::string skipped;
        const std::string found = in_a_cgroup_below(
            48 * MB, nested,
            [] {
                const std::uintmax_t room = memory_room();
                return room <= 48 * MB && room > 8 * MB ? std::string()
                                                        : "room " + std::to_string(room) + " in a cgroup of 48 MB";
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

}  // namespace
