#include "platform/lock/named_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/lock/install_mark.h"
#include "testsupport/testsupport.h"

namespace lk = platform::lock;
using namespace std::chrono_literals;

namespace {

class LockTest : public ::testing::Test {
protected:
    testsupport::TempDir dir_;
    testsupport::ScopedEnv runtime_{"XDG_RUNTIME_DIR", dir_.path().string()};
};

// Runs `body` in a child process and returns its exit code.
template <typename Body>
int in_child(Body body) {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Asks util-linux's flock(1), a separately started program, whether it can
// take the lock file: 0 when free, 7 when held.
int probe_with_flock_command(const std::string& name) {
    return testsupport::run({"flock", "-n", "-E", "7", lk::lock_file(name).string(), "true"}).exit_code;
}

TEST_F(LockTest, SecondProcessSeesTheInstanceLock) {
    const std::string name = lk::instance_lock_name("Orvane");
    EXPECT_EQ(in_child([] { return lk::acquire_instance_lock("Orvane") ? 0 : 1; }), 0);  // nobody holds it yet
    EXPECT_EQ(probe_with_flock_command(name), 0);  // and the child's ending released it
    ASSERT_TRUE(lk::acquire_instance_lock("Orvane"));
    EXPECT_TRUE(lk::acquire_instance_lock("Orvane"));  // idempotent in the holder
    EXPECT_EQ(probe_with_flock_command(name), 7);
    EXPECT_EQ(probe_with_flock_command(lk::instance_lock_name("OrvaneShell")), 0);
}

TEST_F(LockTest, TimeoutExpiresWhileAnotherHolderKeepsIt) {
    lk::NamedLock a("Global\\FvDocLock");
    lk::NamedLock b("Global\\FvDocLock");
    ASSERT_TRUE(a.lock());
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(b.lock(50ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
    a.unlock();
    EXPECT_TRUE(b.lock(50ms));
}

TEST_F(LockTest, CrossProcessMutualExclusion) {
    // Two processes increment a counter in a file under the lock; lost
    // updates would show as a total below the expected one.
    const auto counter = dir_ / "counter";
    testsupport::write_file(counter, "0");
    auto work = [&] {
        lk::NamedLock lock("counter");
        for (int i = 0; i < 200; ++i) {
            lk::ScopedNamedLock hold(lock);
            int v = std::stoi(testsupport::read_file(counter));
            testsupport::write_file(counter, std::to_string(v + 1));
        }
        return 0;
    };
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(work());
    work();
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(testsupport::read_file(counter), "400");
}

TEST_F(LockTest, LockOfADeadProcessIsFree) {
    EXPECT_EQ(in_child([] {
                  static lk::NamedLock lock("crashy");
                  lock.lock();
                  ::abort();
                  return 0;
              }),
              -1);
    lk::NamedLock lock("crashy");
    EXPECT_TRUE(lock.try_lock());
}

// The install mark of a shared folder is made so that every user of the
// folder can open it for writing (over NFS an exclusive lock needs that),
// whatever the umask of the user who made it; a mark an older version left
// with the umask's mode is given the mode by its owner.
TEST_F(LockTest, AnInstallMarkEveryUserOfTheFolderCanLock) {
    struct Case {
        const char* what;
        mode_t umask;
        int left_before = -1;  // the mode of a mark already there
    };
    const Case cases[] = {
        {"made under the usual umask", 022},
        {"made under a private umask", 077},
        {"left by an older version under the usual umask", 022, 0644},
        {"left by an older version under a private umask", 077, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path folder = dir_ / c.what;
        std::filesystem::create_directories(folder);
        const std::filesystem::path mark = folder / ".install-lock";
        if (c.left_before >= 0) {
            testsupport::write_file(mark, "");
            ASSERT_EQ(::chmod(mark.c_str(), static_cast<mode_t>(c.left_before)), 0);
        }
        // In a process of its own: the umask is the process's.
        EXPECT_EQ(in_child([&] {
                      ::umask(c.umask);
                      lk::InstallMark install(folder);
                      return install.try_lock() ? 0 : 1;
                  }),
                  0);
        struct stat st {};
        ASSERT_EQ(::stat(mark.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0666u);
    }
}

}  // namespace
