// Temporary files of a control and the file copy.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/model/core/file_copy.h"
#include "engine/model/core/temp_file_list.h"
#include "platform/archive/file.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

namespace fs = std::filesystem;

// Each test gets its own work folder plus a folder that TMPDIR names for the test's lifetime. The
// fallback to the system temporary folder therefore lands where the test can look.
class TempFiles : public ::testing::Test {
protected:
    testsupport::TempDir work_;
    testsupport::TempDir system_temp_;
    testsupport::ScopedEnv tmpdir_{"TMPDIR", system_temp_.path().string()};
};

TEST_F(TempFiles, AreMadeInTheDefaultDirectoryOrTheSystemTemporaryFolder) {
    // The trailing separator does not change the folder: the file's parent is still the work
    // folder.
    std::string folder = work_.path().string() + "/";  // with a trailing separator
    CTempFileList list(&folder);
    std::string path;
    ASSERT_TRUE(list.CreateTempFile(path));
    EXPECT_EQ(fs::path(path).parent_path(), work_.path());
    // Names start with ~FE and end with .TMP, and the file exists, empty, as soon as it is made.
    EXPECT_TRUE(fs::path(path).filename().string().starts_with("~FE"));
    EXPECT_TRUE(path.ends_with(".TMP"));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);

    // Since the folder is read at each call, this missing folder sends the next file to the folder
    // TMPDIR names.
    folder = (work_ / "missing").string();  // read at each call
    std::string other;
    ASSERT_TRUE(list.CreateTempFile(other));
    EXPECT_EQ(fs::path(other).parent_path(), system_temp_.path());
    EXPECT_NE(other, path);

    const std::string given = (work_ / "given").string();
    fs::create_directory(given);
    std::string third;
    // A folder passed to the call is used for that file. All three files made so far are listed.
    ASSERT_TRUE(list.CreateTempFile(third, &given));
    EXPECT_EQ(fs::path(third).parent_path(), fs::path(given));
    EXPECT_EQ(list.GetFiles().size(), 3u);
}

TEST_F(TempFiles, FailureIsReportedAndNothingIsListed) {
    // No usable directory at all: the system's temporary folder is missing.
    testsupport::ScopedEnv gone("TMPDIR", (work_ / "gone").string());
    // With no default folder and TMPDIR naming a missing folder, creation fails, clears the path
    // it was given and lists nothing.
    CTempFileList list(nullptr);
    std::string path = "stale";
    EXPECT_FALSE(list.CreateTempFile(path));
    EXPECT_EQ(path, "");
    EXPECT_TRUE(list.GetFiles().empty());
}

TEST_F(TempFiles, RemoveFindsTheEntryInAnotherLetterCaseAndDeleteAllEmptiesTheList) {
    const std::string folder = work_.path().string();
    std::string a, b;
    {
        CTempFileList list(&folder);
        ASSERT_TRUE(list.CreateTempFile(a));
        ASSERT_TRUE(list.CreateTempFile(b));
        std::string upper = a;
        // The whole path is upper-cased, folder included, yet it still finds a's entry and deletes
        // its file.
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        list.RemoveTempFile(upper);
        EXPECT_FALSE(fs::exists(a));
        EXPECT_TRUE(fs::exists(b));
        ASSERT_EQ(list.GetFiles().size(), 1u);
        // A path that is not in the list is ignored.
        list.RemoveTempFile("/nowhere/else");
        EXPECT_EQ(list.GetFiles().size(), 1u);
        fs::remove(b);
        list.DeleteAll();  // a file already gone is no failure
        EXPECT_TRUE(list.GetFiles().empty());
        // A file made after DeleteAll is left for the destructor.
        ASSERT_TRUE(list.CreateTempFile(a));
    }
    EXPECT_FALSE(fs::exists(a));  // the destructor deleted it
}

// Both entries exist, and removing b deletes b's file but not a's.
TEST_F(TempFiles, RemovePrefersTheExactPath) {
    const std::string folder = work_.path().string();
    CTempFileList list(&folder);
    std::string a, b;
    ASSERT_TRUE(list.CreateTempFile(a));
    ASSERT_TRUE(list.CreateTempFile(b));
    list.RemoveTempFile(b);
    EXPECT_TRUE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
}

// Whether anyone holds the mark of the list whose file `file` is.
bool MarkHeld(const fs::path& file) {
    const std::string name = file.filename().string();
    // The mark sits in the file's folder and is named by the part of the file name before '-',
    // plus ".held". flock_held reports whether some process holds a lock on it.
    return testsupport::flock_held(file.parent_path() / (name.substr(0, name.find('-')) + ".held"));
}

// A list holds its mark in the folder while it lives, and it goes with the
// list. The first list of a process to make a file in a folder (a
// control's next start) removes the files a killed program's list left
// there, and keeps those of a list running in another program and those
// of older versions, which held none.
TEST_F(TempFiles, TheNextStartRemovesWhatAKilledProgramLeftAndKeepsWhatRunningOnesHold) {
    const std::string folder = work_.path().string();
    // Forks a child that makes two files with its own list and writes their paths to a note. A
    // killed child then sends itself SIGKILL, so its list's destructor never runs. A running child
    // instead polls every 20 ms for the release note.
    const auto made_in_a_child = [&](bool killed) {
        const pid_t child = ::fork();
        if (child == 0) {
            {
                CTempFileList list(&folder);
                std::string a, b;
                if (!list.CreateTempFile(a) || !list.CreateTempFile(b)) ::_exit(1);
                testsupport::write_file(work_ / (killed ? "killed" : "running"), a + "\n" + b);
                if (killed) ::kill(::getpid(), SIGKILL);
                while (!fs::exists(work_ / "release")) ::usleep(20'000);
            }
            ::_exit(0);
        }
        return child;
    };
    const pid_t running = made_in_a_child(false);
    // Released however the test ends.
    struct Release {
        fs::path note;
        pid_t child;
        // Writes the release note and waits for the running child, so the child is not left behind
        // when an assertion ends the test early.
        ~Release() {
            testsupport::write_file(note, "");
            testsupport::exit_code_of(child);
        }
    } release{work_ / "release", running};
    ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(work_ / "running"); }));
    // testsupport reports the exit code of the child that killed itself as -1.
    ASSERT_EQ(testsupport::exit_code_of(made_in_a_child(true)), -1);
    // A file in the older naming, with no '-' in its name and no mark beside it.
    const fs::path older = work_ / "~FEab3xQz.TMP";
    testsupport::write_file(older, "an older version's");
    const std::string killed_files = testsupport::read_file(work_ / "killed"),
                      running_files = testsupport::read_file(work_ / "running");
    const fs::path killed_file(killed_files.substr(0, killed_files.find('\n')));
    const fs::path running_file(running_files.substr(0, running_files.find('\n')));
    ASSERT_TRUE(fs::exists(killed_file));
    // The killed child's lock ended with its process, while the running child still holds its
    // mark.
    EXPECT_FALSE(MarkHeld(killed_file));
    EXPECT_TRUE(MarkHeld(running_file));
    // New names hold twelve digits, a '-' and further digits before .TMP.
    EXPECT_TRUE(std::regex_match(killed_file.filename().string(), std::regex(R"(~FE\d{12}-\d+\.TMP)")));

    std::string mine;
    {
        // This list's first file is the start that sweeps the folder.
        CTempFileList list(&folder);
        ASSERT_TRUE(list.CreateTempFile(mine));
        EXPECT_TRUE(MarkHeld(mine));
        std::vector<std::string> left = work_.listing();
        std::erase_if(left, [](const std::string& name) { return !name.starts_with("~FE"); });
        const auto name = [](const std::string& file) { return fs::path(file).filename().string(); };
        const auto mark = [&](const std::string& file) { return name(file).substr(0, name(file).find('-')) + ".held"; };
        std::vector<std::string> expected{name(older.string()),
                                          name(mine),
                                          mark(mine),
                                          name(running_file.string()),
                                          name(running_files.substr(running_files.find('\n') + 1)),
                                          mark(running_file.string())};
        // Only ~FE names take part. The expected names are sorted so that they can be compared
        // with the listing.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(left, expected) << "the killed list's two files and its mark gone";
    }
    // The list's destructor removed its file.
    EXPECT_FALSE(fs::exists(mine));
    testsupport::write_file(work_ / "release", "");
    // Once released, the running child leaves its scope, so its list's destructor runs, and it
    // exits with 0.
    EXPECT_EQ(testsupport::exit_code_of(running), 0);
    std::vector<std::string> left = work_.listing();
    std::erase_if(left, [](const std::string& name) { return !name.starts_with("~FE"); });
    EXPECT_EQ(left, std::vector<std::string>{older.filename().string()}) << "each list's mark went with it";
}

TEST_F(TempFiles, CopyFileContentsCopiesEveryByte) {
    std::string content;
    // 70000 bytes whose values run from 0 to 250 in a pattern that repeats every 251 bytes.
    for (int i = 0; i < 70000; ++i) content += static_cast<char>((i * 7919) % 251);
    const auto source = work_ / "source.FVF";
    const auto target = work_ / "copy.tmp";
    testsupport::write_file(source, content);
    // The target starts out longer than the source, so a copy that did not truncate would leave
    // trailing 'x' bytes.
    testsupport::write_file(target, std::string(100000, 'x'));  // longer: truncated
    CopyFileContents(target.string(), source.string());
    EXPECT_EQ(testsupport::read_file(target), content);
    // cmp compares the two files byte for byte as a second, independent check.
    EXPECT_EQ(testsupport::run({"cmp", source.string(), target.string()}).exit_code, 0);

    // An empty source leaves an empty target.
    testsupport::write_file(source, "");
    CopyFileContents(target.string(), source.string());
    EXPECT_EQ(testsupport::read_file(target), "");
}

TEST_F(TempFiles, CopyFailuresRaiseFileExceptionsAndNeverDestroyTheSource) {
    using platform::archive::FileException;
    const auto source = work_ / "a.FVF";
    testsupport::write_file(source, "form");
    // A missing source, a missing target folder, the same path twice, and the same file reached by
    // another path each throw FileException. Afterwards the source still holds "form".
    EXPECT_THROW(CopyFileContents((work_ / "b").string(), (work_ / "missing").string()), FileException);
    EXPECT_THROW(CopyFileContents((work_ / "no" / "b").string(), source.string()), FileException);
    EXPECT_THROW(CopyFileContents(source.string(), source.string()), FileException);
    EXPECT_THROW(CopyFileContents((work_.path() / "." / "a.FVF").string(), source.string()), FileException);
    EXPECT_EQ(testsupport::read_file(source), "form");
}

}  // namespace
}  // namespace fv
