#include "platform/lock/named_lock.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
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

// Runs `body` in a child process as the user and group `uid`, with no
// other groups, and returns its exit code.
template <typename Body>
int as_user(uid_t uid, Body body) {
    return in_child([&] {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0)
            return 99;
        return body();
    });
}

// A process of user `uid` that holds a lock while it lives: `take` (run
// as that user) takes it and says whether it did.
class Held_As {
public:
    Held_As(uid_t uid, std::function<bool()> take) {
        int ready[2], release[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(release), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const bool set =
                ::setgroups(0, nullptr) == 0 && ::setresgid(uid, uid, uid) == 0 && ::setresuid(uid, uid, uid) == 0;
            const char held = set && take() ? 'y' : 'n';
            if (::write(ready[1], &held, 1) != 1) ::_exit(2);
            char end = 0;
            const bool read = ::read(release[0], &end, 1) == 1;
            ::_exit(read ? 0 : 3);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char held = 0;
        EXPECT_EQ(::read(ready[0], &held, 1), 1);
        ::close(ready[0]);
        held_ = held == 'y';
    }
    ~Held_As() { release(); }
    bool held() const { return held_; }
    void release() {
        if (pid_ <= 0) return;
        const char end = 'x';
        EXPECT_EQ(::write(release_, &end, 1), 1);
        ::close(release_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool held_ = false;
};

// Three users of one program folder. An older version of user A's made the
// mark at A's private mode, so that no other user may open it: while A's
// program holds it, user B's install waits and the mark stays A's; once
// it is free, B replaces it by one every user may open and takes it, and
// while B holds it user C's install waits.
TEST_F(LockTest, AMarkAnotherUserLeftAtAPrivateModeIsReplacedOnlyWhenNoOneHoldsIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "playing three users needs root";
    constexpr uid_t a = 61001, b = 61002, c = 61003;
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
    const std::filesystem::path folder = dir_ / "program";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const std::filesystem::path mark = folder / ".install-lock";
    ASSERT_EQ(as_user(a,
                      [&] {
                          ::umask(077);
                          const int fd = ::open(mark.c_str(), O_RDWR | O_CREAT, 0666);
                          return fd >= 0 && ::close(fd) == 0 ? 0 : 1;
                      }),
              0);
    struct stat left {};
    ASSERT_EQ(::stat(mark.c_str(), &left), 0);
    ASSERT_EQ(left.st_mode & 07777, 0600u);

    const auto install_takes = [&](uid_t user) {
        return as_user(user, [&] {
            lk::InstallMark install(folder);
            if (install.try_lock()) return 0;
            return install.lock(100ms) ? 0 : 1;
        });
    };
    {
        // A's older program, holding the mark as it did.
        Held_As older(a, [&] {
            const int fd = ::open(mark.c_str(), O_RDWR);
            return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        });
        ASSERT_TRUE(older.held());
        EXPECT_EQ(install_takes(b), 1) << "a held mark keeps the others out";
        struct stat kept {};
        ASSERT_EQ(::stat(mark.c_str(), &kept), 0);
        EXPECT_EQ(kept.st_ino, left.st_ino);
        EXPECT_EQ(kept.st_uid, a);
    }
    {
        Held_As install(b, [&] {
            auto* held = new lk::InstallMark(folder);  // lives as long as the process
            return held->try_lock();
        });
        ASSERT_TRUE(install.held());
        struct stat made {};
        ASSERT_EQ(::stat(mark.c_str(), &made), 0);
        EXPECT_EQ(made.st_uid, b);
        EXPECT_EQ(made.st_mode & 07777, 0666u);
        EXPECT_EQ(install_takes(c), 1) << "B holds the mark";
        EXPECT_EQ(install_takes(a), 1) << "B holds the mark";
    }
    EXPECT_EQ(install_takes(c), 0);
    EXPECT_EQ(install_takes(a), 0);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".install-lock", ".install-lock-replace"}));
}

}  // namespace
