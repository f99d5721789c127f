// Temporary files of a control and the file copy.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "engine/model/core/file_copy.h"
#include "engine/model/core/temp_file_list.h"
#include "platform/archive/file.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

namespace fs = std::filesystem;

class TempFiles : public ::testing::Test {
protected:
    testsupport::TempDir work_;
    testsupport::TempDir system_temp_;
    testsupport::ScopedEnv tmpdir_{"TMPDIR", system_temp_.path().string()};
};

TEST_F(TempFiles, AreMadeInTheDefaultDirectoryOrTheSystemTemporaryFolder) {
    std::string folder = work_.path().string() + "/";  // with a trailing separator
    CTempFileList list(&folder);
    std::string path;
    ASSERT_TRUE(list.CreateTempFile(path));
    EXPECT_EQ(fs::path(path).parent_path(), work_.path());
    EXPECT_TRUE(fs::path(path).filename().string().starts_with("~FE"));
    EXPECT_TRUE(path.ends_with(".TMP"));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);

    folder = (work_ / "missing").string();  // read at each call
    std::string other;
    ASSERT_TRUE(list.CreateTempFile(other));
    EXPECT_EQ(fs::path(other).parent_path(), system_temp_.path());
    EXPECT_NE(other, path);

    const std::string given = (work_ / "given").string();
    fs::create_directory(given);
    std::string third;
    ASSERT_TRUE(list.CreateTempFile(third, &given));
    EXPECT_EQ(fs::path(third).parent_path(), fs::path(given));
    EXPECT_EQ(list.GetFiles().size(), 3u);
}

TEST_F(TempFiles, FailureIsReportedAndNothingIsListed) {
    // No usable directory at all: the system's temporary folder is missing.
    testsupport::ScopedEnv gone("TMPDIR", (work_ / "gone").string());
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
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        list.RemoveTempFile(upper);
        EXPECT_FALSE(fs::exists(a));
        EXPECT_TRUE(fs::exists(b));
        ASSERT_EQ(list.GetFiles().size(), 1u);
        list.RemoveTempFile("/nowhere/else");
        EXPECT_EQ(list.GetFiles().size(), 1u);
        fs::remove(b);
        list.DeleteAll();  // a file already gone is no failure
        EXPECT_TRUE(list.GetFiles().empty());
        ASSERT_TRUE(list.CreateTempFile(a));
    }
    EXPECT_FALSE(fs::exists(a));  // the destructor deleted it
}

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

TEST_F(TempFiles, CopyFileContentsCopiesEveryByte) {
    std::string content;
    for (int i = 0; i < 70000; ++i) content += static_cast<char>((i * 7919) % 251);
    const auto source = work_ / "source.FVF";
    const auto target = work_ / "copy.tmp";
    testsupport::write_file(source, content);
    testsupport::write_file(target, std::string(100000, 'x'));  // longer: truncated
    CopyFileContents(target.string(), source.string());
    EXPECT_EQ(testsupport::read_file(target), content);
    EXPECT_EQ(testsupport::run({"cmp", source.string(), target.string()}).exit_code, 0);

    testsupport::write_file(source, "");
    CopyFileContents(target.string(), source.string());
    EXPECT_EQ(testsupport::read_file(target), "");
}

TEST_F(TempFiles, CopyFailuresRaiseFileExceptionsAndNeverDestroyTheSource) {
    using platform::archive::FileException;
    const auto source = work_ / "a.FVF";
    testsupport::write_file(source, "form");
    EXPECT_THROW(CopyFileContents((work_ / "b").string(), (work_ / "missing").string()), FileException);
    EXPECT_THROW(CopyFileContents((work_ / "no" / "b").string(), source.string()), FileException);
    EXPECT_THROW(CopyFileContents(source.string(), source.string()), FileException);
    EXPECT_THROW(CopyFileContents((work_.path() / "." / "a.FVF").string(), source.string()), FileException);
    EXPECT_EQ(testsupport::read_file(source), "form");
}

}  // namespace
}  // namespace fv
