// Transactions: all or nothing, as seen by another process.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/db/database.h"
#include "test_support.h"

namespace {

using namespace platform::db;
using dbtest::Child;
using dbtest::sqlite_cli;
using ::testing::HasSubstr;
using testsupport::TempDir;

// Whether a process is asleep (state "S" in /proc). The sqlite3 shell
// waiting for a lock sleeps between its attempts; reading input that is
// already there, writing a line or starting up it does not.
bool asleep(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text{std::istreambuf_iterator<char>(stat), {}};
    const auto name_end = text.rfind(')');  // the state follows the program name
    return name_end != std::string::npos && name_end + 2 < text.size() && text[name_end + 2] == 'S';
}

class Transactions : public ::testing::Test {
protected:
    void SetUp() override {
        db.execute_script(
            "CREATE TABLE SLIP (DNO INTEGER PRIMARY KEY, NAME TEXT);"
            "CREATE TABLE COUNTER (NAME TEXT PRIMARY KEY, NEXT INTEGER);"
            "INSERT INTO SLIP VALUES (1, 'first');"
            "INSERT INTO COUNTER VALUES ('Dno_Next', 2);");
        before = contents();
    }
    // The file's rows, read by an independent process.
    std::string contents() const {
        return sqlite_cli(db.file(), "SELECT * FROM SLIP ORDER BY DNO; SELECT * FROM COUNTER");
    }

    TempDir dir;
    Database db{dir / "DATA.mdb", OpenMode::Create};
    std::string before;
};

TEST_F(Transactions, AnExceptionHalfWayLeavesTheFileUnchanged) {
    for (TxMode mode : {TxMode::Deferred, TxMode::Immediate}) {
        try {
            Transaction tx = db.begin(mode);
            db.execute("INSERT INTO SLIP VALUES (?, ?)", {std::int64_t{2}, std::string("second")});
            db.execute("UPDATE COUNTER SET NEXT = NEXT + 1");
            // The second insert fails: primary key taken.
            db.execute("INSERT INTO SLIP VALUES (?, ?)", {std::int64_t{1}, std::string("again")});
            tx.commit();
            FAIL() << "no error";
        } catch (const DbError& e) {
            EXPECT_THAT(e.what(), HasSubstr("UNIQUE"));
        }
        EXPECT_FALSE(db.in_transaction());
        EXPECT_EQ(contents(), before);
    }
}

TEST_F(Transactions, ACommitIsSeenByAnotherProcess) {
    Transaction tx = db.begin(TxMode::Immediate);
    db.execute("INSERT INTO SLIP VALUES (?, ?)", {std::int64_t{2}, std::string("second")});
    db.execute("UPDATE COUNTER SET NEXT = NEXT + 1");
    EXPECT_TRUE(db.in_transaction());
    EXPECT_EQ(contents(), before);  // not yet
    tx.commit();
    EXPECT_FALSE(db.in_transaction());
    EXPECT_EQ(contents(), "1|first\n2|second\nDno_Next|3\n");
    EXPECT_THROW(tx.commit(), DbError);  // only once
}

TEST_F(Transactions, TheyDoNotNest) {
    Transaction outer = db.begin();
    EXPECT_THROW(db.begin(), DbError);
    EXPECT_THROW(db.begin(TxMode::Immediate), DbError);
    db.execute("INSERT INTO SLIP VALUES (2, 'kept')");
    outer.commit();
    EXPECT_EQ(db.scalar("SELECT count(*) FROM SLIP"), Value(std::int64_t{2}));
}

TEST_F(Transactions, AMovedTransactionRollsBackOnce) {
    {
        Transaction tx = db.begin();
        db.execute("INSERT INTO SLIP VALUES (2, 'gone')");
        Transaction moved(std::move(tx));
        EXPECT_TRUE(db.in_transaction());  // the moved-from one let go of nothing
    }
    EXPECT_FALSE(db.in_transaction());
    EXPECT_EQ(contents(), before);
}

TEST_F(Transactions, CommitDoesNotReportATransactionSQLiteAlreadyEnded) {
    // SQLite ends a transaction by itself after some errors (full disk, out of
    // memory); here the same state is reached by a rollback behind its back.
    Transaction tx = db.begin();
    db.execute("INSERT INTO SLIP VALUES (2, 'lost')");
    db.execute("ROLLBACK");
    EXPECT_THROW(tx.commit(), DbError);
    EXPECT_EQ(contents(), before);
}

TEST_F(Transactions, AnImmediateTransactionHoldsOffAWriterInAnotherProcess) {
    Transaction tx = db.begin(TxMode::Immediate);
    db.execute("UPDATE COUNTER SET NEXT = NEXT + 1");

    // Another process increments the same counter, waiting for the lock as
    // long as a test may take.
    Child writer({"sqlite3", "-cmd", ".timeout 240000", db.file().string()});
    writer.write_line(".print started");
    writer.write_line(
        "UPDATE COUNTER SET NEXT = NEXT + 10; INSERT INTO SLIP VALUES (3, 'other'); SELECT NEXT FROM COUNTER;");
    writer.close_input();
    ASSERT_EQ(writer.read_line(), "started");
    // Its next step is the update: it either waits for our lock, asleep
    // between attempts, or (wrongly) gets through and ends.
    ASSERT_TRUE(testsupport::wait_for([&] { return asleep(writer.pid()) || !writer.running(); }));
    EXPECT_TRUE(writer.running()) << "the other writer did not wait";
    db.execute("INSERT INTO SLIP VALUES (2, 'ours')");
    tx.commit();

    // It went on after our commit and saw our increment.
    EXPECT_EQ(writer.read_line(), "13");
    EXPECT_EQ(writer.wait(), 0);
    EXPECT_EQ(contents(), "1|first\n2|ours\n3|other\nDno_Next|13\n");
}

}  // namespace
