// Paths, resolution over directory lists, directory preparation and roots.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/model/core/file_paths.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

namespace fs = std::filesystem;

// Only a leading separator makes a path full. Joining puts exactly one separator between directory
// and name, and an empty directory adds none. A name that is already full replaces the directory.
TEST(FilePaths, FullPathsAndJoining) {
    EXPECT_TRUE(IsFullPath("/work/a.cid"));
    EXPECT_FALSE(IsFullPath("work/a.cid"));
    EXPECT_FALSE(IsFullPath(""));

    const struct {
        const char* directory;
        const char* name;
        const char* joined;
    } cases[] = {
        {"/forms", "a.FVF", "/forms/a.FVF"},
        {"/forms/", "a.FVF", "/forms/a.FVF"},
        {"", "a.FVF", "a.FVF"},
        {"/forms", "/other/b.FVF", "/other/b.FVF"},
        {".", "x", "./x"},
    };
    for (const auto& c : cases) {
        // Seeded with text so each case proves that AppendPath overwrites its output rather than
        // appending to it.
        std::string result = "stale";
        AppendPath(result, c.directory, c.name);
        EXPECT_EQ(result, c.joined) << c.directory << " + " << c.name;
    }
}

// Moves the process into a fresh temporary directory containing empty folders a and b, so empty
// list entries and the "./" results resolve there. TearDown restores the previous working
// directory so later tests are not affected.
class PathResolution : public ::testing::Test {
protected:
    void SetUp() override {
        old_cwd_ = fs::current_path();
        // This must happen before any test resolves an empty list entry, because such an entry is
        // taken against the current folder.
        fs::current_path(dir_.path());
        fs::create_directories(dir_ / "a");
        fs::create_directories(dir_ / "b");
    }
    void TearDown() override { fs::current_path(old_cwd_); }
    void Touch(const fs::path& p) { testsupport::write_file(p, "x"); }

    testsupport::TempDir dir_;
    fs::path old_cwd_;
};

TEST_F(PathResolution, ListIsTriedInOrderWithAnEmptyEntryForTheCurrentFolder) {
    const std::string a = (dir_ / "a").string(), b = (dir_ / "b").string();
    // The two semicolons leave an empty middle entry for the current folder, so the search order
    // is a, then the current folder, then b.
    const std::string list = a + ";;" + b;
    std::string result;
    EXPECT_EQ(ResolveFilePath(result, list, "x", false), kPathNotFound);

    // Files are added from the back of the list toward the front. Each new file wins over the one
    // before it, which shows the entries are tried in order.
    Touch(dir_ / "b" / "x");
    EXPECT_EQ(ResolveFilePath(result, list, "x", false), kPathOk);
    EXPECT_EQ(result, b + "/x");
    Touch(dir_ / "x");  // the current folder comes before b
    EXPECT_EQ(ResolveFilePath(result, list, "x", false), kPathOk);
    EXPECT_EQ(result, "./x");
    Touch(dir_ / "a" / "x");
    EXPECT_EQ(ResolveFilePath(result, list, "x", false), kPathOk);
    EXPECT_EQ(result, a + "/x");

    // An empty list tests the current folder once; a trailing ";" adds none.
    EXPECT_EQ(ResolveFilePath(result, "", "x", false), kPathOk);
    EXPECT_EQ(result, "./x");
    fs::remove(dir_ / "x");
    EXPECT_EQ(ResolveFilePath(result, b + ";", "y", false), kPathNotFound);
}

// The last argument decides whether a missing full name is searched again by its bare file name
// over the list. With false the missing old path fails even though a/x.FVF exists; with true that
// file is found.
TEST_F(PathResolution, FullNamesAndTheSearchByName) {
    const std::string a = (dir_ / "a").string();
    const std::string old_path = (dir_ / "old" / "x.FVF").string();
    std::string result;
    EXPECT_EQ(ResolveFilePath(result, a, old_path, false), kPathNotFound);
    EXPECT_EQ(ResolveFilePath(result, a, old_path, true), kPathNotFound);
    Touch(dir_ / "a" / "x.FVF");
    EXPECT_EQ(ResolveFilePath(result, a, old_path, false), kPathNotFound);
    EXPECT_EQ(ResolveFilePath(result, a, old_path, true), kPathOk);
    EXPECT_EQ(result, a + "/x.FVF");
    // A full name that ends with the separator names no file.
    EXPECT_EQ(ResolveFilePath(result, a, (dir_ / "old").string() + "/", true), kPathNotFound);
    // A full name that exists is taken as it is.
    EXPECT_EQ(ResolveFilePath(result, "", a + "/x.FVF", false), kPathOk);
    EXPECT_EQ(result, a + "/x.FVF");
}

// Names that differ only in letter case still resolve, and the result uses the spelling on disk,
// both for a list search and for a full name. FindFileIgnoringCase gives nullopt when no spelling
// matches.
TEST_F(PathResolution, FileSpelledInAnotherCaseIsFound) {
    const std::string a = (dir_ / "a").string();
    Touch(dir_ / "a" / "LabelSheet.fvf");
    std::string result;
    EXPECT_EQ(ResolveFilePath(result, a, "LABELSHEET.FVF", false), kPathOk);
    EXPECT_EQ(result, a + "/LabelSheet.fvf");
    EXPECT_EQ(ResolveFilePath(result, "", a + "/labelsheet.FVF", false), kPathOk);
    EXPECT_EQ(result, a + "/LabelSheet.fvf");
    EXPECT_EQ(FindFileIgnoringCase(a + "/nothing.fvf"), std::nullopt);
}

// The boolean chooses how a folder or an unreadable file is reported: no access for false, in use
// for true. Missing paths, including one under a missing parent and the empty string, are not
// found either way.
TEST_F(PathResolution, AccessStatusOfFoldersAndUnreadableFiles) {
    EXPECT_EQ(GetFileAccessStatus((dir_ / "a").string(), false), kPathNoAccess);
    EXPECT_EQ(GetFileAccessStatus((dir_ / "a").string(), true), kPathInUse);
    EXPECT_EQ(GetFileAccessStatus((dir_ / "none").string(), true), kPathNotFound);
    EXPECT_EQ(GetFileAccessStatus((dir_ / "none" / "deeper").string(), true), kPathNotFound);
    EXPECT_EQ(GetFileAccessStatus("", false), kPathNotFound);
    std::string result;
    EXPECT_EQ(ResolveFilePath(result, dir_.path().string(), "a", false), kPathNoAccess);  // a folder, not a file
    // Skipped for root, because root can open a file whose permission bits are all cleared, so the
    // expected statuses would not appear.
    if (::geteuid() != 0) {
        Touch(dir_ / "secret");
        fs::permissions(dir_ / "secret", fs::perms::none);
        EXPECT_EQ(GetFileAccessStatus((dir_ / "secret").string(), false), kPathNoAccess);
        EXPECT_EQ(GetFileAccessStatus((dir_ / "secret").string(), true), kPathInUse);
    }
}

// An empty directory stays empty, and an existing directory gets exactly one trailing separator. A
// relative name stays relative. A missing path or a regular file gives kPathNoDirectory, and "/"
// stays "/".
TEST_F(PathResolution, PrepareDirectoryAndRoots) {
    std::string result = "stale";
    EXPECT_EQ(PrepareDirectory(result, "", false), kPathOk);
    EXPECT_EQ(result, "");
    const std::string a = (dir_ / "a").string();
    EXPECT_EQ(PrepareDirectory(result, a, false), kPathOk);
    EXPECT_EQ(result, a + "/");
    EXPECT_EQ(PrepareDirectory(result, a + "/", false), kPathOk);
    EXPECT_EQ(result, a + "/");
    EXPECT_EQ(PrepareDirectory(result, "a", false), kPathOk);  // relative to the current folder
    EXPECT_EQ(result, "a/");
    EXPECT_EQ(PrepareDirectory(result, (dir_ / "missing").string(), false), kPathNoDirectory);
    Touch(dir_ / "file");
    EXPECT_EQ(PrepareDirectory(result, (dir_ / "file").string(), false), kPathNoDirectory);
    EXPECT_EQ(PrepareDirectory(result, "/", false), kPathOk);
    EXPECT_EQ(result, "/");

    // "/tmp/.." must count as a root while "/tmp/" must not, so a trailing separator alone never
    // makes a root.
    EXPECT_TRUE(IsRootPath("/"));
    EXPECT_TRUE(IsRootPath("/tmp/.."));
    EXPECT_FALSE(IsRootPath("/tmp"));
    EXPECT_FALSE(IsRootPath("/tmp/"));
    EXPECT_FALSE(IsRootPath("a"));
    EXPECT_FALSE(IsRootPath(""));
}

// CreateNewFile makes an empty file only when none exists. An existing file is left as it is, and
// both that case and a missing parent folder report kPathNoAccess.
TEST_F(PathResolution, CreateNewFileOnlyWhenItDoesNotExist) {
    const std::string f = (dir_ / "new.cid").string();
    EXPECT_EQ(CreateNewFile(f), kPathOk);
    EXPECT_EQ(fs::file_size(f), 0u);
    testsupport::write_file(f, "kept");
    EXPECT_EQ(CreateNewFile(f), kPathNoAccess);
    EXPECT_EQ(testsupport::read_file(f), "kept");
    EXPECT_EQ(CreateNewFile((dir_ / "none" / "x").string()), kPathNoAccess);
}

}  // namespace
}  // namespace fv
