/*
 * Tests a named lock across holders and processes, covering four cases: a holder may not lock
 * twice, a second holder of the same name times out, destroying the holder lets a waiting child
 * process in, and a lock folder that cannot be made refuses every lock and logs why. Each fixture
 * points XDG_RUNTIME_DIR at its own temporary folder, so tests never meet each other's locks.
 */
#include "platform/lock/named_mutex_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/log/log.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

class NamedMutexLockTest : public ::testing::Test {
protected:
    testsupport::TempDir locks_;
    // Members initialise in declaration order, so locks_ exists before its path is put into the
    // environment.
    testsupport::ScopedEnv runtime_{"XDG_RUNTIME_DIR", locks_.path().string()};
};

TEST_F(NamedMutexLockTest, HolderCannotLockTwiceAndUnlockNeedsAHold) {
    CNamedMutexLock lock("Folivra AddForm");
    // With no hold yet, Unlock answers false rather than succeeding quietly.
    EXPECT_FALSE(lock.Unlock());
    ASSERT_TRUE(lock.Lock(1000));
    // No recursion: refused at once (waiting, it would wait forever).
    EXPECT_FALSE(lock.Lock(CNamedMutexLock::kInfinite));
    EXPECT_TRUE(lock.IsLocked());

    CNamedMutexLock other("Folivra AddForm");
    // The conflict is per object, not per process: a second object in the same process with the
    // same name is kept out.
    EXPECT_FALSE(other.Lock(50));  // a second holder of the same name waits and times out
    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.Unlock());
    EXPECT_TRUE(other.Lock(50));
}

TEST_F(NamedMutexLockTest, DestroyingTheHolderLetsAnotherProcessIn) {
    auto holder = std::make_unique<CNamedMutexLock>("Folivra MakeWork");
    ASSERT_TRUE(holder->Lock(1000));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        CNamedMutexLock waiter("Folivra MakeWork");
        // Lock(0) tries once without waiting; failing here proves the parent's hold is seen across
        // processes.
        const bool early = waiter.Lock(0);  // held by the parent
        ::write(ready[1], "r", 1);
        const bool later =
            waiter.Lock(static_cast<std::uint32_t>(std::chrono::milliseconds(testsupport::kPatience).count()));
        ::_exit(!early && later ? 0 : 1);
    }
    char r;
    ASSERT_EQ(::read(ready[0], &r, 1), 1);
    // Destroying the holder must drop its hold; the child exits 0 only when its first try failed
    // and its long wait later succeeded.
    holder.reset();
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(NamedMutexLockTest, ALockFolderThatCannotBeMadeRefusesEveryLockAndIsLogged) {
    const std::filesystem::path not_a_folder = locks_.path() / "runtime";
    testsupport::write_file(not_a_folder, "");
    // A regular file where the runtime folder should be means no lock folder can be made under it.
    testsupport::ScopedEnv runtime{"XDG_RUNTIME_DIR", not_a_folder.string()};
    const std::filesystem::path log_file = locks_.path() / "log" / "Orvane.log";
    ASSERT_TRUE(platform::log::open(log_file));
    CNamedMutexLock lock("Folivra AddForm");
    EXPECT_FALSE(lock.Lock(0));
    EXPECT_FALSE(lock.IsLocked());
    // Closing before reading sends later lines back to standard error.
    platform::log::close();
    const std::string text = testsupport::read_file(log_file);
    EXPECT_NE(text.find("[lock] no lock file for Folivra AddForm: cannot open lock file"), std::string::npos) << text;
}

}  // namespace
}  // namespace fv
