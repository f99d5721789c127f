// Another program's lock waited for once per user action: inside a
// OneBusyWait scope a file whose lock outlasted one wait fails at once while
// the lock stays, other files and the file itself after the lock has gone
// run as ever, and another program's write after that lock, or the same
// program's after it committed, is waited for; outside a scope every
// statement waits. Waits are counted, not timed.
#include <gtest/gtest.h>

#include "platform/db/busy_wait.h"
#include "platform/db/database.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::db;
using dbtest::Child;
using testsupport::TempDir;

// The sqlite3 shell holding `file` with an exclusive lock until released.
class ShellLock {
public:
    explicit ShellLock(const fs::path& file) : shell_({"sqlite3", file.string()}) {
        shell_.write_line("BEGIN EXCLUSIVE; INSERT INTO T VALUES (9);");
        shell_.write_line(".print locked");
        EXPECT_EQ(shell_.read_line(), "locked");
    }
    ~ShellLock() { release(); }
    void release() {
        if (released_) return;
        released_ = true;
        shell_.write_line("ROLLBACK;");
        shell_.close_input();
        EXPECT_EQ(shell_.wait(), 0);
    }

private:
    Child shell_;
    bool released_ = false;
};

// Whether the statement met the lock, and how many waits it gave up.
struct Attempt {
    bool busy = false;
    std::uint64_t waits = 0;
};

Attempt attempt(Database& db, const char* sql) {
    const std::uint64_t before = busy_waits_given_up();
    Attempt a;
    try {
        db.execute(sql);
    } catch (const DbError& e) {
        EXPECT_TRUE(e.busy()) << e.what();
        a.busy = true;
    }
    a.waits = busy_waits_given_up() - before;
    return a;
}

class BusyWait : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"DATA.mdb", "JFTD.mdb"})
            Database(dir / name, OpenMode::Create).execute("CREATE TABLE T (X)");
    }
    TempDir dir;
};

TEST_F(BusyWait, OutsideAnActionEveryStatementWaits) {
    Database data(dir / "DATA.mdb");
    ShellLock other(dir / "DATA.mdb");
    for (int i = 0; i < 2; ++i) {
        const Attempt a = attempt(data, "SELECT count(*) FROM T");
        EXPECT_TRUE(a.busy);
        EXPECT_EQ(a.waits, 1u);
    }
}

TEST_F(BusyWait, OneActionWaitsOnceForAFile) {
    Database data(dir / "DATA.mdb");
    Database jftd(dir / "JFTD.mdb");
    Database data_again(dir / "." / "DATA.mdb");  // another connection, spelled otherwise
    ShellLock other(dir / "DATA.mdb");
    {
        OneBusyWait action;
        EXPECT_EQ(attempt(data, "SELECT count(*) FROM T").waits, 1u);
        const Attempt read = attempt(data, "SELECT count(*) FROM T");
        EXPECT_TRUE(read.busy);
        EXPECT_EQ(read.waits, 0u) << "failed at once";
        {
            OneBusyWait nested;  // a handler run inside the action
            const Attempt write = attempt(data_again, "INSERT INTO T VALUES (1)");
            EXPECT_TRUE(write.busy);
            EXPECT_EQ(write.waits, 0u);
        }
        EXPECT_EQ(attempt(data, "SELECT count(*) FROM T").waits, 0u) << "still the same action";
        const Attempt free = attempt(jftd, "INSERT INTO T VALUES (1)");
        EXPECT_FALSE(free.busy) << "another file is not held";

        other.release();
        EXPECT_FALSE(attempt(data, "INSERT INTO T VALUES (2)").busy) << "the lock has gone";
    }
    EXPECT_EQ(data.scalar("SELECT count(*) FROM T"), Value(std::int64_t{1}));
}

// The action gave up on a long lock; once it has gone, another clerk's
// ordinary write (200 ms) is waited for and the action's own write is saved.
TEST_F(BusyWait, AShortWriteAfterTheLockWaitedForHasGoneIsWaitedFor) {
    const fs::path file = dir / "DATA.mdb";
    Database data(file);
    OneBusyWait action;
    {
        ShellLock long_lock(file);
        EXPECT_EQ(attempt(data, "INSERT INTO T VALUES (1)").waits, 1u);
    }

    Child other({"sqlite3", file.string()});
    other.write_line("BEGIN IMMEDIATE; INSERT INTO T VALUES (8);");
    other.write_line(".print locked");
    ASSERT_EQ(other.read_line(), "locked");
    other.write_line(".shell sleep 0.2");
    other.write_line("COMMIT;");
    other.close_input();
    const Attempt save = attempt(data, "INSERT INTO T VALUES (2)");
    EXPECT_FALSE(save.busy) << "a new lock, not the one given up on";
    EXPECT_EQ(save.waits, 0u);
    EXPECT_EQ(other.wait(), 0);
    EXPECT_EQ(dbtest::sqlite_cli(file, "SELECT group_concat(X) FROM (SELECT X FROM T ORDER BY X);"), "2,8\n");
}

// The program that held the lock given up on commits and at once saves
// again, once or several times back to back (another clerk entering slips
// one after another): each of its later locks is waited for in the same
// action, and the action's write is stored.
TEST_F(BusyWait, TheSameProgramsSavesRightAfterTheLockGivenUpOnAreWaitedFor) {
    const fs::path file = dir / "DATA.mdb";
    for (const int saves : {1, 3}) {
        SCOPED_TRACE(saves);
        dbtest::sqlite_cli(file, "DELETE FROM T;");
        Database data(file);
        OneBusyWait action;
        Child other({"sqlite3", file.string()});
        other.write_line(".timeout 60000");  // its own saves wait for the action's
        other.write_line("BEGIN IMMEDIATE; INSERT INTO T VALUES (9);");
        other.write_line(".print locked");
        ASSERT_EQ(other.read_line(), "locked");
        EXPECT_EQ(attempt(data, "INSERT INTO T VALUES (1)").waits, 1u);

        // Each commit is followed at once by the next save's lock.
        const std::string next = "COMMIT; BEGIN IMMEDIATE; INSERT INTO T VALUES (8);";
        other.write_line(next);
        other.write_line(".print saving");
        for (int s = 1; s < saves; ++s) {
            other.write_line(".shell sleep 0.2");
            other.write_line(next);
        }
        other.write_line(".shell sleep 0.2");
        other.write_line("COMMIT;");
        other.close_input();
        ASSERT_EQ(other.read_line(), "saving");
        const Attempt save = attempt(data, "INSERT INTO T VALUES (2)");
        EXPECT_FALSE(save.busy) << "a later lock, not the one given up on";
        EXPECT_EQ(save.waits, 0u);
        EXPECT_EQ(other.wait(), 0);
        EXPECT_EQ(dbtest::sqlite_cli(file,
                                     "SELECT count(*) FILTER (WHERE X = 8), group_concat(X) FILTER (WHERE X <> 8) "
                                     "FROM (SELECT X FROM T ORDER BY X);"),
                  std::to_string(saves) + "|2,9\n");
    }
}

TEST_F(BusyWait, TheNextActionWaitsAgain) {
    Database data(dir / "DATA.mdb");
    ShellLock other(dir / "DATA.mdb");
    for (int action = 0; action < 2; ++action) {
        OneBusyWait scope;
        EXPECT_EQ(attempt(data, "BEGIN IMMEDIATE").waits, 1u) << action;
        EXPECT_EQ(attempt(data, "BEGIN IMMEDIATE").waits, 0u) << action;
    }
}

}  // namespace
