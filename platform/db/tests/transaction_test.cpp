// Transactions: all or nothing, as seen by another process.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/after_transactions.h"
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

// Work held back while a transaction is open (a message for the user) runs
// once the last open transaction of the thread has ended, however it ended,
// and only then: another process can write the file while it runs.
TEST_F(Transactions, HeldBackWorkRunsOnlyOnceNoTransactionIsOpen) {
    std::vector<std::string> ran;
    // The work writes through another process: with a lock still held, the
    // shell fails at once (it waits for no lock) and so does the test.
    auto note = [&](std::string what) {
        return [&ran, what, this] {
            sqlite_cli(db.file(), "INSERT INTO SLIP (NAME) VALUES ('" + what + "')");
            ran.push_back(what);
        };
    };
    run_after_transactions(note("none open"));
    EXPECT_EQ(ran, std::vector<std::string>{"none open"}) << "no transaction: at once";
    EXPECT_FALSE(transaction_open_in_thread());

    {
        Transaction tx = db.begin(TxMode::Immediate);
        EXPECT_TRUE(transaction_open_in_thread());
        db.execute("UPDATE COUNTER SET NEXT = NEXT + 1");
        run_after_transactions(note("committed"));
        run_after_transactions(note("in order"));
        EXPECT_EQ(ran.size(), 1u) << "held back while the file is locked";
        tx.commit();
        EXPECT_EQ(ran, (std::vector<std::string>{"none open", "committed", "in order"}));
    }

    // Two files: the work waits for both.
    Database other{dir / "OTHER.mdb", OpenMode::Create};
    {
        Transaction outer = db.begin(TxMode::Immediate);
        {
            Transaction inner = other.begin(TxMode::Immediate);
            run_after_transactions(note("rolled back"));
        }
        EXPECT_EQ(ran.size(), 3u) << "the first file is still locked";
        db.execute("UPDATE COUNTER SET NEXT = NEXT + 100");
    }  // rolled back on leaving the scope
    EXPECT_EQ(ran.back(), "rolled back");
    EXPECT_EQ(sqlite_cli(db.file(), "SELECT NEXT FROM COUNTER"), "3\n");

    // A commit of a transaction SQLite already ended releases the work too.
    {
        Transaction tx = db.begin();
        run_after_transactions(note("ended by SQLite"));
        db.execute("ROLLBACK");
        EXPECT_THROW(tx.commit(), DbError);
        EXPECT_EQ(ran.back(), "ended by SQLite");
    }

    // A step that throws is logged; the next one still runs.
    {
        Transaction tx = db.begin();
        run_after_transactions([] { throw std::runtime_error("broken step"); });
        run_after_transactions(note("after a failed step"));
        tx.commit();
    }
    EXPECT_EQ(ran.back(), "after a failed step");
    EXPECT_EQ(sqlite_cli(db.file(), "SELECT group_concat(NAME, ',') FROM SLIP WHERE DNO > 1"),
              "none open,committed,in order,rolled back,ended by SQLite,after a failed step\n");
}

}  // namespace
