// The held file against other processes: util-linux's flock(1) probes and
// holds it as a separate program would, and a child killed with SIGKILL
// leaves one behind as a crashed send does.
#include "platform/lock/held_file.h"
#include "platform/lock/held_copy.h"
#include "platform/lock/process_tag.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testsupport/background_process.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
namespace lk = platform::lock;

// 0 when flock(1) could take the file at once, 7 when someone holds it.
int probe(const fs::path& file) {
    return testsupport::run({"flock", "-n", "-E", "7", file.string(), "true"}).exit_code;
}

lk::Unheld_Removal remove_unless_held(const fs::path& file) {
    std::error_code error;
    const lk::Unheld_Removal r = lk::remove_unless_held(file, error);
    EXPECT_EQ(!!error, r == lk::Unheld_Removal::Failed) << error.message();
    return r;
}

TEST(HeldFile, IsTheOwnersAloneHeldWhileItLivesAndGoneAfter) {
    testsupport::TempDir dir{"held"};
    const fs::path file = dir / "hachu.xml";
    testsupport::write_file(file, "an older request");
    {
        const lk::HeldFile held(file, "user and password");
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(testsupport::read_file(file), "user and password");
        EXPECT_EQ(probe(file), 7);
        EXPECT_EQ(remove_unless_held(file), lk::Unheld_Removal::Held);
        EXPECT_TRUE(fs::exists(file));
    }
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(remove_unless_held(file), lk::Unheld_Removal::Absent);
}

TEST(HeldFile, OneACrashLeftGoesAndOneAnotherProgramHoldsStays) {
    testsupport::TempDir dir{"held"};
    const fs::path file = dir / "hachu.xml";
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            const lk::HeldFile held(file, "left behind");
            ::kill(::getpid(), SIGKILL);
        } catch (...) {}
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(testsupport::read_file(file), "left behind");
    EXPECT_EQ(probe(file), 0);
    EXPECT_EQ(remove_unless_held(file), lk::Unheld_Removal::Removed);
    EXPECT_FALSE(fs::exists(file));

    // Another program's send holds its file: it is neither removed nor
    // replaced.
    testsupport::write_file(file, "another program's request");
    testsupport::BackgroundProcess holder(
        {"flock", file.string(), "sh", "-c", "touch \"$0/holding\"; while [ ! -e \"$0/release\" ]; do sleep 0.05; done",
         dir.path().string()},
        dir / "holder.log");
    ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(dir / "holding"); }));
    EXPECT_EQ(remove_unless_held(file), lk::Unheld_Removal::Held);
    try {
        lk::HeldFile mine(file, "mine");
        ADD_FAILURE() << "made over a held file";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code().value(), EBUSY);
    }
    EXPECT_EQ(testsupport::read_file(file), "another program's request");
    testsupport::write_file(dir / "release", "");
    EXPECT_EQ(holder.wait_exit(), 0);
}

TEST(HeldFile, ASymbolicLinkIsNeitherFollowedNorRemoved) {
    testsupport::TempDir dir{"held"};
    testsupport::write_file(dir / "elsewhere", "keep");
    fs::create_symlink(dir / "elsewhere", dir / "hachu.xml");
    EXPECT_EQ(remove_unless_held(dir / "hachu.xml"), lk::Unheld_Removal::Failed);
    EXPECT_TRUE(fs::is_symlink(dir / "hachu.xml"));
    EXPECT_THROW(lk::HeldFile(dir / "hachu.xml", "x"), std::system_error);
    EXPECT_EQ(testsupport::read_file(dir / "elsewhere"), "keep");
}

// A copy that is to replace a file: complete and held from the moment it
// has its passing name, its hold kept under the target's name until it is
// let go; a source that cannot be read leaves nothing behind.
TEST(HeldCopy, IsNamedOnlyWholeAndHeldAndTakesTheTargetsPlace) {
    testsupport::TempDir dir{"held"};
    const fs::path from = dir / "fetched", target = dir / "Orvane";
    testsupport::write_file(from, "the new program");
    testsupport::write_file(target, "the old program");
    const fs::perms mode = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
    {
        lk::HeldFile copy = lk::write_held_copy(from, lk::hidden_copy_path(target), mode);
        EXPECT_EQ(copy.path(), dir / (".Orvane.new" + lk::held_copy_tag()));
        EXPECT_EQ(testsupport::read_file(copy.path()), "the new program");
        EXPECT_EQ(fs::status(copy.path()).permissions(), mode);
        EXPECT_EQ(probe(copy.path()), 7);
        EXPECT_EQ(testsupport::read_file(target), "the old program");
        lk::put_in_place(copy, target);
        EXPECT_EQ(testsupport::read_file(target), "the new program");
        EXPECT_EQ(probe(target), 7);
    }
    EXPECT_EQ(probe(target), 0);
    EXPECT_EQ(testsupport::read_file(target), "the new program");
    EXPECT_THROW(lk::write_held_copy(dir / "missing", lk::hidden_copy_path(target), mode), fs::filesystem_error);
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"Orvane", "fetched"}));
}

}  // namespace
