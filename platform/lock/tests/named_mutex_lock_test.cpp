#include "platform/lock/named_mutex_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "testsupport/testsupport.h"

namespace fv {
namespace {

class NamedMutexLockTest : public ::testing::Test {
protected:
    testsupport::TempDir locks_;
    testsupport::ScopedEnv runtime_{"XDG_RUNTIME_DIR", locks_.path().string()};
};

TEST_F(NamedMutexLockTest, HolderCannotLockTwiceAndUnlockNeedsAHold) {
    CNamedMutexLock lock("Folivra AddForm");
    EXPECT_FALSE(lock.Unlock());
    ASSERT_TRUE(lock.Lock(1000));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(lock.Lock(CNamedMutexLock::kInfinite));  // at once, no recursion
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_TRUE(lock.IsLocked());

    CNamedMutexLock other("Folivra AddForm");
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
        const bool early = waiter.Lock(0);  // held by the parent
        ::write(ready[1], "r", 1);
        const bool later = waiter.Lock(10000);
        ::_exit(!early && later ? 0 : 1);
    }
    char r;
    ASSERT_EQ(::read(ready[0], &r, 1), 1);
    holder.reset();
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
}  // namespace fv
