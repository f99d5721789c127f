// Held work folders against other processes: makers killed with SIGKILL at
// a cover of their steps, makers still running (one in a process namespace
// and boot of its own, as another computer sharing the folder), older
// versions' folders without a mark, and sweeps that meet a maker at every
// step it takes or are killed themselves.
#include "platform/lock/held_folder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <regex>

#include "testsupport/kill_cover.h"
#include "testsupport/process_namespace.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
namespace lk = platform::lock;

const std::string kPrefix = "work-";

// A made folder with something in it: a file and a folder of files.
fs::path filled(const lk::HeldFolder& folder) {
    testsupport::write_file(folder.path() / "document.pdf", std::string(100'000, 'x'));
    fs::create_directories(folder.path() / "pictures");
    testsupport::write_file(folder.path() / "pictures" / "1", "a painting");
    return folder.path();
}

// What the sweep found, by folder name.
std::map<std::string, lk::Folder_Removal> sweep(const fs::path& base) {
    std::map<std::string, lk::Folder_Removal> found;
    for (const lk::Left_Folder& left : lk::remove_unheld_folders(base, {kPrefix})) {
        EXPECT_EQ(!!left.error, left.outcome == lk::Folder_Removal::Failed) << left.error.message();
        found[left.folder.filename().string()] = left.outcome;
    }
    return found;
}

void note_whole(const fs::path& note, const std::string& text) {
    testsupport::write_file(note.string() + ".tmp", text);
    fs::rename(note.string() + ".tmp", note);
}

// A process that makes a held folder in `base`, fills it, names it in
// `base`/`note` and holds it until `base`/`note`.release appears; with
// `become`, one that first becomes another computer (noting "" when the
// system does not allow it).
pid_t holder(const fs::path& base, const std::string& note, const std::function<bool()>& become = {}) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    const auto hold = [&] {
        const lk::HeldFolder folder(base, kPrefix);
        filled(folder);
        note_whole(base / note, folder.path().filename().string());
        while (!fs::exists(base / (note + ".release"))) ::usleep(20'000);
        return 0;
    };
    int code = become ? testsupport::No_Namespace : hold();
    if (become && become()) code = testsupport::run_in_own_pid_namespace(hold, 4242);
    if (code == testsupport::No_Namespace) note_whole(base / note, "");
    ::_exit(code);
}

TEST(HeldFolder, IsHeldWhileItLivesAndGoesWithEverythingInIt) {
    testsupport::TempDir dir{"held-folder"};
    fs::path made;
    {
        const lk::HeldFolder folder(dir.path(), kPrefix);
        made = filled(folder);
        EXPECT_TRUE(std::regex_match(made.filename().string(), std::regex("work-[0-9]{12}")));
        EXPECT_EQ(made.parent_path(), dir.path());
        EXPECT_TRUE(testsupport::flock_held(made / lk::kHeldFolderMark));
        EXPECT_EQ(sweep(dir.path()),
                  (std::map<std::string, lk::Folder_Removal>{{made.filename().string(), lk::Folder_Removal::Held}}));
        EXPECT_TRUE(fs::exists(made / "pictures" / "1"));
    }
    EXPECT_EQ(dir.listing(), std::vector<std::string>{});
    EXPECT_THROW(lk::HeldFolder(dir.path() / "missing", kPrefix), std::system_error);
    EXPECT_EQ(dir.listing(), std::vector<std::string>{});
}

// What ended programs left goes; what running programs hold, here or on
// another computer, stays, and so does what older versions left without a
// mark, and anything not named as a work folder.
TEST(RemoveUnheldFolders, TakesWhatEndedProgramsLeftAndKeepsWhatRunningOnesHold) {
    testsupport::TempDir dir{"held-folder"};
    const fs::path base = dir.path();

    const pid_t killed = ::fork();
    if (killed == 0) {
        const lk::HeldFolder folder(base, kPrefix);
        filled(folder);
        ::kill(::getpid(), SIGKILL);
    }
    ASSERT_EQ(testsupport::exit_code_of(killed), -1);
    const pid_t here = holder(base, "here");
    const pid_t elsewhere = holder(base, "elsewhere", [&] { return testsupport::see_boot_id("another-boot", base); });
    ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(base / "here") && fs::exists(base / "elsewhere"); }));
    const std::string held_here = testsupport::read_file(base / "here");
    const std::string held_elsewhere = testsupport::read_file(base / "elsewhere");

    fs::create_directory(base / "work-000000000001");  // a maker killed before it held it
    fs::create_directory(base / "work-Ab1xQz");        // an older version's, still filling
    testsupport::write_file(base / "work-Ab1xQz" / "job.pdf", "%PDF");
    fs::create_directory(base / "work-AbCdEf");  // an older version's, not yet filled
    testsupport::write_file(base / "work-000000000002", "a file, no folder");
    fs::create_directory_symlink(base / "work-Ab1xQz", base / "work-000000000003");
    fs::create_directory(base / "test-000000000004");

    std::map<std::string, lk::Folder_Removal> found = sweep(base);
    EXPECT_EQ(found[held_here], lk::Folder_Removal::Held);
    found.erase(held_here);
    if (!held_elsewhere.empty()) {
        EXPECT_EQ(found[held_elsewhere], lk::Folder_Removal::Held);
        found.erase(held_elsewhere);
    }
    ASSERT_EQ(found.size(), 4u) << ::testing::PrintToString(testsupport::listing(base));
    EXPECT_EQ(std::count_if(found.begin(), found.end(),
                            [](const auto& f) { return f.second == lk::Folder_Removal::Removed; }),
              2)
        << "the killed maker's, and the one it left before its mark";
    EXPECT_EQ(found["work-000000000001"], lk::Folder_Removal::Removed);
    EXPECT_EQ(found["work-Ab1xQz"], lk::Folder_Removal::Unmarked);
    EXPECT_EQ(found["work-AbCdEf"], lk::Folder_Removal::Unmarked);
    EXPECT_TRUE(fs::exists(base / held_here / "pictures" / "1"));
    if (!held_elsewhere.empty()) EXPECT_TRUE(fs::exists(base / held_elsewhere / "pictures" / "1"));
    EXPECT_TRUE(fs::exists(base / "work-Ab1xQz" / "job.pdf"));
    for (const char* kept : {"work-000000000002", "work-000000000003", "test-000000000004", "work-AbCdEf"})
        EXPECT_TRUE(fs::exists(fs::symlink_status(base / kept))) << kept;

    testsupport::write_file(base / "here.release", "");
    testsupport::write_file(base / "elsewhere.release", "");
    EXPECT_EQ(testsupport::exit_code_of(here), 0);
    EXPECT_EQ(testsupport::exit_code_of(elsewhere), held_elsewhere.empty() ? testsupport::No_Namespace : 0);
    EXPECT_FALSE(fs::exists(base / held_here)) << "its holder took it away";
    if (held_elsewhere.empty()) GTEST_SKIP() << "no process namespace here: another computer not played";
}

// A maker or a sweep killed at any step leaves nothing the next sweep does
// not take; a sweep that meets a maker at any step of its making takes
// nothing of it.
TEST(RemoveUnheldFolders, WhateverStepAKillOrAMeetingFallsAtTheNextSweepLeavesNothing) {
    testsupport::TempDir dir{"held-folder"};
    const fs::path base = dir.path() / "work";
    fs::create_directories(base);
    const auto make = [&] {
        const lk::HeldFolder folder(base, kPrefix);
        filled(folder);
    };
    const auto left_over = [&](testsupport::StepOutcome) {
        sweep(base);
        EXPECT_EQ(testsupport::listing(base), std::vector<std::string>{});
    };
    const testsupport::StepCover made = testsupport::cover_steps(make, {}, 2, testsupport::StepSort::Changes, base);
    if (made.outcome == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "no tracing here";
    ASSERT_NO_FATAL_FAILURE(testsupport::kill_at_each(made, made.points, make, {}, left_over));

    // A sweep killed: what a killed maker left, taken away by the next.
    const auto leave_one = [&] {
        const pid_t child = ::fork();
        if (child == 0) {
            const lk::HeldFolder folder(base, kPrefix);
            filled(folder);
            ::kill(::getpid(), SIGKILL);
        }
        testsupport::exit_code_of(child);
    };
    leave_one();
    const auto sweep_work = [&] { lk::remove_unheld_folders(base, {kPrefix}); };
    const testsupport::StepCover swept =
        testsupport::cover_steps(sweep_work, {}, 2, testsupport::StepSort::Changes, base);
    ASSERT_NO_FATAL_FAILURE(testsupport::kill_at_each(swept, swept.points, sweep_work, {}, left_over, leave_one));

    // Sweeps meeting a maker: it ends with its folder whole and held.
    const auto make_and_look = [&] {
        const lk::HeldFolder folder(base, kPrefix);
        const fs::path made = filled(folder);
        if (!testsupport::flock_held(made / lk::kHeldFolderMark) || !fs::exists(made / "pictures" / "1"))
            throw std::runtime_error("the folder was taken");
    };
    const testsupport::StepCover met =
        testsupport::cover_steps(make_and_look, {}, 2, testsupport::StepSort::Meetings, base);
    for (const testsupport::KillPoint& at : met.points) {
        SCOPED_TRACE("met at " + at.name());
        EXPECT_EQ(testsupport::run_stopped_at(at, make_and_look, [&] { sweep(base); }),
                  testsupport::StepOutcome::Ended);
        EXPECT_EQ(testsupport::listing(base), std::vector<std::string>{});
    }
}

}  // namespace
