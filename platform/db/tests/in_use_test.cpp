// "Is this file in use": seen across processes, and only while open.

#include <gtest/gtest.h>

#include <csignal>

#include "platform/db/database.h"
#include "test_support.h"

namespace {

using namespace platform::db;
using dbtest::Child;
using dbtest::probe_path;
using dbtest::run;
using testsupport::TempDir;
namespace fs = std::filesystem;

// Database::in_use asked by another process: 0 in use, 1 not.
int in_use_elsewhere(const fs::path& file) { return run({probe_path(), "in_use", file.string()}).exit_code; }

// Each test gets its own folder and a file that already holds table T. The connection SetUp opens
// to create it is a temporary, closed at the end of that statement, so every test starts with the
// file not in use.
class InUse : public ::testing::Test {
protected:
    void SetUp() override { Database(file, OpenMode::Create).execute("CREATE TABLE T (A)"); }
    TempDir dir;
    // Declared after dir, so dir is built first; members are initialized in declaration order.
    fs::path file = dir / "DATA.mdb";
};

TEST_F(InUse, AnotherProcessSeesAnOpenFileUntilItIsClosed) {
    EXPECT_EQ(in_use_elsewhere(file), 1);
    {
        Database db(file);
        EXPECT_EQ(in_use_elsewhere(file), 0);
        EXPECT_TRUE(Database::in_use(file));
    }
    EXPECT_EQ(in_use_elsewhere(file), 1);
    EXPECT_FALSE(Database::in_use(file));
}

TEST_F(InUse, AFileOpenInAnotherProcessIsSeenHere) {
    Child holder({probe_path(), "hold", file.string()});
    ASSERT_EQ(holder.read_line(), "open");
    EXPECT_TRUE(Database::in_use(file));
    holder.close_input();
    EXPECT_EQ(holder.wait(), 0);
    EXPECT_FALSE(Database::in_use(file));
}

// The holder does no cleanup, so the mark must be one that ends with the process; wait reports the
// signal as a negative exit code.
TEST_F(InUse, AKilledHolderLeavesNoStaleMark) {
    Child holder({probe_path(), "hold", file.string()});
    ASSERT_EQ(holder.read_line(), "open");
    EXPECT_TRUE(Database::in_use(file));
    holder.kill(SIGKILL);
    EXPECT_EQ(holder.wait(), -SIGKILL);
    EXPECT_FALSE(Database::in_use(file));
}

// The mark lasts while any connection is open, read-only ones included; closing the second leaves
// the first's mark standing.
TEST_F(InUse, EveryOpenConnectionCounts) {
    auto first = std::make_unique<Database>(file);
    {
        Database second(file, OpenMode::ReadOnly);
        EXPECT_TRUE(Database::in_use(file));
    }
    EXPECT_TRUE(Database::in_use(file));  // the first is still open
    first.reset();
    EXPECT_FALSE(Database::in_use(file));
}

// The file is opened through the link, then asked about through its real path, a relative path and
// a path with ".", all of which must give the same answer.
TEST_F(InUse, EveryNameOfTheFileFindsTheSameMark) {
    fs::create_symlink(file, dir / "link.mdb");
    Database db(dir / "link.mdb");
    EXPECT_TRUE(Database::in_use(file));
    const fs::path relative = fs::relative(file);
    EXPECT_TRUE(Database::in_use(relative));
    EXPECT_TRUE(Database::in_use(dir.path() / "." / "DATA.mdb"));
}

// A missing file, or a missing folder, gives false rather than an error.
TEST_F(InUse, AFileNeverOpenedOrMissingIsNotInUse) {
    EXPECT_FALSE(Database::in_use(dir / "OldDATA.mdb"));
    EXPECT_FALSE(Database::in_use(dir / "no folder" / "DATA.mdb"));
    // Asking leaves nothing behind.
    EXPECT_FALSE(fs::exists(dir / "OldDATA.mdb-lock"));
}

}  // namespace
