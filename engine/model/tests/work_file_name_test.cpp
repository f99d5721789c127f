// Unique work-file names, within one process and between processes.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/model/core/file_paths.h"
#include "engine/model/core/work_file_name.h"
#include "platform/lock/named_lock.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

namespace fs = std::filesystem;

class WorkFileNames : public ::testing::Test {
protected:
    testsupport::TempDir dir_;
    testsupport::TempDir locks_;
    // Declared after locks_ because members are built in declaration order and this one reads
    // locks_.path(); while the test runs, XDG_RUNTIME_DIR points at a folder of the test's own.
    testsupport::ScopedEnv runtime_{"XDG_RUNTIME_DIR", locks_.path().string()};
};

TEST_F(WorkFileNames, FirstFreeNumberIsCreated) {
    testsupport::write_file(dir_ / "Fvdoc1.cid", "");
    testsupport::write_file(dir_ / "Fvdoc2.cid", "");
    std::string result;
    // With numbers 1 and 2 taken, a search from 1 stops at 3, and the name is created on disk as
    // well as returned.
    EXPECT_EQ(MakeWorkFileName(result, dir_.path().string(), "Fvdoc", "cid", 1, false), kPathOk);
    EXPECT_EQ(result, (dir_ / "Fvdoc3.cid").string());
    EXPECT_TRUE(fs::exists(result));
    // A trailing separator on the folder gives the same joined path, and 3, now existing, is
    // passed over.
    EXPECT_EQ(MakeWorkFileName(result, dir_.path().string() + "/", "Fvdoc", "cid", 1, false), kPathOk);
    EXPECT_EQ(result, (dir_ / "Fvdoc4.cid").string());
    // A folder with a candidate's name is skipped like a file.
    fs::create_directory(dir_ / "Fvdoc5.cid");
    EXPECT_EQ(MakeWorkFileName(result, dir_.path().string(), "Fvdoc", "cid", 1, false), kPathOk);
    EXPECT_EQ(result, (dir_ / "Fvdoc6.cid").string());
    // The search starts at the number given, and only names with the asked extension count.
    EXPECT_EQ(MakeWorkFileName(result, dir_.path().string(), "Fvdoc", "sld", 7, false), kPathOk);
    EXPECT_EQ(result, (dir_ / "Fvdoc7.sld").string());
}

// The lock stays held in this process for the whole call, so the missing-folder answer comes
// without it; the result is emptied even though it held text.
TEST_F(WorkFileNames, MissingDirectoryDoesNotTouchTheLock) {
    platform::lock::NamedLock held{kMakeWorkLockName};
    ASSERT_TRUE(held.lock());
    std::string result = "stale";
    EXPECT_EQ(MakeWorkFileName(result, (dir_ / "missing").string(), "Fvdoc", "cid", 1, false), kPathNoDirectory);
    EXPECT_EQ(result, "");
}

TEST_F(WorkFileNames, LastNumberOf32BitsEndsTheSearch) {
    testsupport::write_file(dir_ / "W2147483647.tmp", "");
    std::string result;
    // 2147483647, the largest 32-bit value, is taken, so from 2147483646 the first call gets
    // 2147483646 and the second has no number left to try.
    EXPECT_EQ(MakeWorkFileName(result, dir_.path().string(), "W", "tmp", 2147483646, false), kPathOk);
    EXPECT_EQ(result, (dir_ / "W2147483646.tmp").string());
    EXPECT_EQ(MakeWorkFileName(result, dir_.path().string(), "W", "tmp", 2147483646, false), kPathNoAccess);
}

TEST_F(WorkFileNames, AttemptsThatFailGiveUpAfterThirty) {
    // A dangling link is no file, yet a file cannot be created in its place:
    // every such candidate is a failed attempt.
    for (int n = 1; n <= 29; ++n) fs::create_symlink(dir_ / "nowhere", dir_ / ("Fvdoc" + std::to_string(n) + ".cid"));
    std::string result;
    // 29 failed attempts still leave room, so the 30th candidate is created.
    EXPECT_EQ(MakeWorkFileName(result, dir_.path().string(), "Fvdoc", "cid", 1, false), kPathOk);
    EXPECT_EQ(result, (dir_ / "Fvdoc30.cid").string());
    fs::remove(dir_ / "Fvdoc30.cid");
    // The real file is removed so a link can take its place; with 30 failures the search gives up,
    // although 31 is free.
    fs::create_symlink(dir_ / "nowhere", dir_ / "Fvdoc30.cid");
    EXPECT_EQ(MakeWorkFileName(result, dir_.path().string(), "Fvdoc", "cid", 1, false), kPathNoAccess);
    EXPECT_EQ(result, "");
}

// Runs `count` requests in a child process, started together with the
// others through a pipe, and writes the names it got to `out`.
pid_t StartChild(const std::string& folder, int count, int start_fd, const fs::path& out) {
    // The parent gets the child's pid back at once; the child blocks on the pipe until the test
    // writes to it, then exits with _exit, skipping the test framework's exit handlers.
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    char go;
    // Exit codes tell failures apart: 3 if the start byte never came, 2 if a request failed.
    if (::read(start_fd, &go, 1) != 1) ::_exit(3);
    std::string names;
    for (int i = 0; i < count; ++i) {
        std::string result;
        if (MakeWorkFileName(result, folder, "Fvdoc", "cid", 1, false) != kPathOk) ::_exit(2);
        names += result + "\n";
    }
    testsupport::write_file(out, names);
    ::_exit(0);
}

TEST_F(WorkFileNames, TwoProcessesAskingAtOnceGetDifferentNames) {
    testsupport::write_file(dir_ / "Fvdoc1.cid", "");
    testsupport::write_file(dir_ / "Fvdoc2.cid", "");
    // The round of 40 runs after the round of 1, so its files are already in the folder.
    for (int count : {1, 40}) {
        SCOPED_TRACE(count);
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        const pid_t first = StartChild(dir_.path().string(), count, start[0], dir_ / "first.txt");
        const pid_t second = StartChild(dir_.path().string(), count, start[0], dir_ / "second.txt");
        // One byte per child, so each child's single read releases it.
        ASSERT_EQ(::write(start[1], "gg", 2), 2);  // both go
        ::close(start[0]);
        ::close(start[1]);
        for (pid_t pid : {first, second}) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        std::set<std::string> names;
        for (const char* file : {"first.txt", "second.txt"}) {
            std::string text = testsupport::read_file(dir_ / file);
            // Each line is one name; a name seen already in either child's list fails.
            for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
                EXPECT_TRUE(names.insert(text.substr(at, end - at)).second)
                    << "given twice: " << text.substr(at, end - at);
        }
        EXPECT_EQ(names.size(), static_cast<std::size_t>(2 * count));
        // Only the first round's numbers are known exactly: 1 and 2 exist, so the two children
        // must get 3 and 4 between them.
        if (count == 1) {
            EXPECT_EQ(names, (std::set<std::string>{(dir_ / "Fvdoc3.cid").string(), (dir_ / "Fvdoc4.cid").string()}));
        }
        for (const std::string& name : names) EXPECT_TRUE(fs::exists(name));
    }
}

}  // namespace
}  // namespace fv
