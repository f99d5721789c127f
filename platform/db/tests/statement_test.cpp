// Statements: execute/query/scalar, the prepared-statement cache, and the
// errors a statement can give.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/db/database.h"
#include "test_support.h"

namespace {

using namespace platform::db;
using dbtest::sqlite_cli;
using ::testing::HasSubstr;
using testsupport::TempDir;

// Tests Database statements against a database file in a temporary directory, which SetUp fills
// with table T holding rows 1 'a', 2 'b' and 3 'c' in a UNIQUE text column. Tests call execute,
// query, scalar and execute_script. They check results through Rows and through
// prepared_statements(), which counts the statements the connection holds prepared. sqlite_cli
// reads the file back to confirm what was written. dir is declared before db, so the directory
// exists before the database is created in it and outlives it on destruction.
class Statements : public ::testing::Test {
protected:
    void SetUp() override {
        db.execute_script(
            "CREATE TABLE T (ID INTEGER PRIMARY KEY, V TEXT UNIQUE);"
            "INSERT INTO T (ID, V) VALUES (1, 'a'), (2, 'b'), (3, 'c');");
    }
    int prepared_statements() const {
        int count = 0;
        // Starting from nullptr, sqlite3_next_stmt walks every statement prepared on the
        // connection, so both cached statements and those held by live Rows are counted.
        for (sqlite3_stmt* s = sqlite3_next_stmt(db.handle_for_layer_only(), nullptr); s;
             s = sqlite3_next_stmt(db.handle_for_layer_only(), s))
            ++count;
        return count;
    }
    std::vector<std::string> texts(Rows rows) {
        std::vector<std::string> result;
        // Reads column V of every row until the result ends.
        for (const Row& row : rows) result.push_back(row.text("V"));
        return result;
    }

    TempDir dir;
    Database db{dir / "DATA.mdb", OpenMode::Create};
};

TEST_F(Statements, ExecuteCountsOnlyTheRowsItChanged) {
    // Only IDs 2 and 3 satisfy ID >= 2, so 2 rows changed.
    EXPECT_EQ(db.execute("UPDATE T SET V = V || '!' WHERE ID >= ?", {std::int64_t{2}}), 2);
    // Statements that change nothing report 0, not the previous count.
    EXPECT_EQ(db.execute("UPDATE T SET V = 'z' WHERE ID = ?", {std::int64_t{99}}), 0);
    // Setting V to itself still counts as a change for each of the 3 matching rows.
    EXPECT_EQ(db.execute("UPDATE T SET V = V WHERE ID > 0"), 3);
    // DDL and a plain SELECT change no rows, so both report 0.
    EXPECT_EQ(db.execute("CREATE TABLE U (X)"), 0);
    EXPECT_EQ(db.execute("SELECT * FROM T"), 0);
    EXPECT_EQ(db.execute("DELETE FROM T"), 3);
}

TEST_F(Statements, ARepeatedStatementIsPreparedOnce) {
    // 100 inserts of one text with IDs 10 to 109, which with SetUp's 3 rows makes the 103 checked
    // below.
    for (std::int64_t i = 10; i < 110; ++i) db.execute("INSERT INTO T (ID, V) VALUES (?, ?)", {i, std::to_string(i)});
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(texts(db.query("SELECT V FROM T WHERE ID = ?", {std::int64_t{1}})), std::vector<std::string>{"a"});
    // One statement for the INSERT and one for the SELECT, however many times each ran.
    EXPECT_EQ(prepared_statements(), 2);
    EXPECT_EQ(sqlite_cli(db.file(), "SELECT count(*) FROM T"), "103\n");
}

TEST_F(Statements, NestedResultsOfTheSameTextDoNotDisturbEachOther) {
    const char* sql = "SELECT V FROM T ORDER BY ID";
    db.execute(sql);  // the outer loop below then runs the cached statement
    std::vector<std::string> outer;
    for (const Row& row : db.query(sql)) {
        outer.push_back(row.text("V"));
        // The same text while the outer result is live: a separate statement.
        EXPECT_EQ(texts(db.query(sql)), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(db.execute(sql), 0);
    }
    EXPECT_EQ(outer, (std::vector<std::string>{"a", "b", "c"}));
    // Both statements were kept for the next use.
    EXPECT_EQ(prepared_statements(), 2);
}

TEST_F(Statements, AResultLeftEarlyHandsItsStatementBack) {
    {
        // The result is left after one step when it goes out of scope at the closing brace.
        Rows rows = db.query("SELECT V FROM T ORDER BY ID");
        ASSERT_TRUE(rows.next());
    }
    // Not stepping on from the old position: the statement was reset.
    EXPECT_EQ(texts(db.query("SELECT V FROM T ORDER BY ID")), (std::vector<std::string>{"a", "b", "c"}));
    // And its read lock is gone: another process may write.
    EXPECT_EQ(sqlite_cli(db.file(), "INSERT INTO T (ID, V) VALUES (4, 'd'); SELECT count(*) FROM T"), "4\n");
}

TEST_F(Statements, AResultKeepsItsParametersAfterTheCall) {
    // The parameter values are temporaries gone before the first step.
    Rows rows = db.query("SELECT ? AS LONG_TEXT, ? AS DATA", {std::string(1000, 'k'), Blob(300, 7)});
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.row().text("LONG_TEXT"), std::string(1000, 'k'));
    EXPECT_EQ(rows.row().value("DATA"), Value(Blob(300, 7)));
}

TEST_F(Statements, ResultsCanBeMovedAndReadOnlyOnARow) {
    Rows first = db.query("SELECT V FROM T WHERE ID = ?", {std::int64_t{2}});
    EXPECT_THROW(first.row().text("V"), DbError);  // before next()
    Rows moved(std::move(first));
    ASSERT_TRUE(moved.next());
    EXPECT_EQ(moved.row().text("V"), "b");
    EXPECT_FALSE(moved.next());
    EXPECT_THROW(moved.row().text("V"), DbError);  // after the end
    // The moved-from result yields no rows instead of throwing.
    EXPECT_FALSE(first.next());
}

TEST_F(Statements, CachedStatementsFollowSchemaChanges) {
    const char* sql = "SELECT * FROM T WHERE ID = 1";
    // begin() steps to the first row, and the temporary result ends with this line.
    EXPECT_FALSE(db.query(sql).begin()->has_column("EXTRA"));
    db.execute("ALTER TABLE T ADD COLUMN EXTRA INTEGER DEFAULT 5");
    Rows rows = db.query(sql);
    ASSERT_TRUE(rows.next());
    // The lowercase name finds EXTRA, and the existing row reads the column default 5.
    EXPECT_EQ(rows.row().integer("extra"), 5);
}

TEST_F(Statements, TheCacheStaysBounded) {
    // 600 distinct texts run twice would hold 600 statements without eviction, against the limit
    // of 256 checked below.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 600; ++i) EXPECT_EQ(db.scalar("SELECT " + std::to_string(i)), Value(std::int64_t{i}));
    }
    EXPECT_LE(prepared_statements(), 256);
}

TEST_F(Statements, ScalarGivesTheFirstValueOrNothing) {
    EXPECT_EQ(db.scalar("SELECT V FROM T WHERE ID = ?", {std::int64_t{3}}), Value(std::string("c")));
    // No row gives std::nullopt, while a row holding NULL gives Value(Null{}), so the two cases
    // stay distinct.
    EXPECT_EQ(db.scalar("SELECT V FROM T WHERE ID = ?", {std::int64_t{9}}), std::nullopt);
    EXPECT_EQ(db.scalar("SELECT NULL"), Value(Null{}));
}

TEST_F(Statements, ErrorsNameTheStatementAndTheFile) {
    struct Case {
        std::string sql;
        std::string sqlite_message;
        int code;
    };
    // The cases fail at different stages: an unknown table, a parse error, and a UNIQUE clash
    // because 'a' already belongs to ID 1.
    const Case cases[] = {
        {"SELECT * FROM NO_SUCH_TABLE", "no such table: NO_SUCH_TABLE", SQLITE_ERROR},
        {"SELEC V FROM T", "syntax error", SQLITE_ERROR},
        {"INSERT INTO T (ID, V) VALUES (9, 'a')", "UNIQUE constraint failed: T.V", SQLITE_CONSTRAINT},
    };
    for (const Case& c : cases) {
        // Tags any failed expectation with the statement being tried.
        SCOPED_TRACE(c.sql);
        try {
            db.execute(c.sql);
            FAIL() << "no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.statement(), c.sql);
            EXPECT_EQ(e.file(), db.file());
            EXPECT_EQ(e.code(), c.code);
            EXPECT_THAT(e.what(), HasSubstr(c.sqlite_message));
            EXPECT_THAT(e.what(), HasSubstr(c.sql));
            EXPECT_THAT(e.what(), HasSubstr(db.file().string()));
        }
    }
    // The failed insert left nothing behind and the cache still works.
    EXPECT_EQ(sqlite_cli(db.file(), "SELECT count(*) FROM T"), "3\n");
    // The same ID 9 now inserts with the new value 'i', so the rejected insert left no row behind.
    EXPECT_EQ(db.execute("INSERT INTO T (ID, V) VALUES (9, 'i')"), 1);
}

TEST_F(Statements, AnErrorWhileSteppingNamesTheStatement) {
    // A fourth row means rows remain after the failing one, so the final next() shows that none of
    // them are read.
    db.execute("INSERT INTO T (ID, V) VALUES (4, ?)", {std::string("x")});
    // abs() of the smallest integer overflows at run time, on the second row.
    const std::string sql =
        "SELECT abs(CASE WHEN ID = 2 THEN -9223372036854775807 - 1 ELSE ID END) AS A FROM T ORDER BY ID";
    // -9223372036854775807 - 1 is the smallest 64-bit integer written as integer arithmetic, so
    // row 1 gives 1 and row 2 fails inside abs().
    Rows rows = db.query(sql);
    ASSERT_TRUE(rows.next());
    try {
        rows.next();
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.statement(), sql);
        EXPECT_THAT(e.what(), HasSubstr("integer overflow"));
    }
    // After a stepping error the result is finished, and next() gives false instead of throwing
    // again.
    EXPECT_FALSE(rows.next());
}

TEST_F(Statements, OneCallRunsExactlyOneStatement) {
    // The second statement would otherwise be ignored without a word.
    EXPECT_THROW(db.execute("INSERT INTO T (ID, V) VALUES (5, 'e'); DROP TABLE T"), DbError);
    EXPECT_THROW(db.query("SELECT 1; SELECT 2"), DbError);
    // Neither the INSERT nor the DROP ran, so T keeps its 3 rows.
    EXPECT_EQ(sqlite_cli(db.file(), "SELECT count(*) FROM T"), "3\n");
    // A trailing semicolon or comment is not a second statement.
    EXPECT_EQ(db.scalar("SELECT 1; -- done"), Value(std::int64_t{1}));
    // Text made only of whitespace holds no statement and is rejected.
    EXPECT_THROW(db.execute("   "), DbError);
}

TEST_F(Statements, ParametersMustMatchThePlaceholders) {
    // A missing value would otherwise be bound as Null.
    EXPECT_THROW(db.execute("INSERT INTO T (ID, V) VALUES (?, ?)", {std::int64_t{5}}), DbError);
    EXPECT_THROW(
        db.execute("INSERT INTO T (ID, V) VALUES (?, ?)", {std::int64_t{5}, std::string("e"), std::string("extra")}),
        DbError);
    // One placeholder with no values at all is rejected as well.
    EXPECT_THROW(db.query("SELECT V FROM T WHERE ID = ?"), DbError);
    // None of the rejected inserts wrote a row.
    EXPECT_EQ(sqlite_cli(db.file(), "SELECT count(*) FROM T"), "3\n");
}

TEST_F(Statements, ScriptsRunInOrderAndNameTheFailingStatement) {
    // The leading comment and blank lines are skipped, and the three statements run in order.
    db.execute_script(R"(
        -- schema of a work table
        CREATE TABLE W1 (A INTEGER);
        CREATE TABLE W2 (B TEXT DEFAULT 'x');
        INSERT INTO W1 VALUES (1);
    )");
    EXPECT_EQ(sqlite_cli(db.file(), "SELECT name FROM sqlite_master WHERE name LIKE 'W%' ORDER BY name"), "W1\nW2\n");
    try {
        // W3 is created first, then the INSERT fails on a missing table, so W4 is never reached.
        db.execute_script("CREATE TABLE W3 (C); INSERT INTO NOPE VALUES (1); CREATE TABLE W4 (D);");
        FAIL() << "no error";
    } catch (const DbError& e) {
        // The error carries only the failing statement, not the whole script.
        EXPECT_THAT(e.statement(), HasSubstr("INSERT INTO NOPE"));
        EXPECT_THAT(e.statement(), ::testing::Not(HasSubstr("W3")));
    }
    // Statements before the failure ran, the ones after did not.
    EXPECT_EQ(sqlite_cli(db.file(), "SELECT name FROM sqlite_master WHERE name IN ('W3', 'W4')"), "W3\n");
}

}  // namespace
