// Statements over two files: ATTACH under a schema name.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/db/database.h"
#include "test_support.h"
#include "testsupport/database_lock.h"

namespace {

using namespace platform::db;
using dbtest::sqlite_cli;
using ::testing::HasSubstr;
using testsupport::TempDir;
namespace fs = std::filesystem;

class Attach : public ::testing::Test {
protected:
    void SetUp() override {
        db.execute_script(
            "CREATE TABLE M_TOKUISAKI (CODE INTEGER PRIMARY KEY, NAME TEXT);"
            "INSERT INTO M_TOKUISAKI VALUES (1, 'Aoyama'), (2, 'O''Brien'), (3, 'Chiba');");
        Database(old_path, OpenMode::Create).execute("CREATE TABLE M_TOKUISAKI (CODE INTEGER PRIMARY KEY, NAME TEXT)");
    }

    TempDir dir;
    Database db{dir / "DATA.mdb", OpenMode::Create};
    // A file name with a quote and a space: it travels as a bound value.
    fs::path old_path = dir / "Old DATA's.mdb";
};

TEST_F(Attach, InsertIntoTheAttachedFileFromASelectOnMain) {
    db.attach(old_path, "OldDb");
    {
        Transaction tx = db.begin();
        EXPECT_EQ(db.execute("INSERT INTO OldDb.M_TOKUISAKI SELECT * FROM main.M_TOKUISAKI WHERE CODE >= ?",
                             {std::int64_t{2}}),
                  2);
        tx.commit();
    }
    EXPECT_TRUE(db.has_table("M_TOKUISAKI", "OldDb"));
    db.detach("OldDb");
    EXPECT_EQ(sqlite_cli(old_path, "SELECT CODE, NAME FROM M_TOKUISAKI ORDER BY CODE"), "2|O'Brien\n3|Chiba\n");
    EXPECT_EQ(sqlite_cli(db.file(), "SELECT count(*) FROM M_TOKUISAKI"), "3\n");
    // After detaching, the schema name is gone.
    EXPECT_THROW(db.execute("SELECT * FROM OldDb.M_TOKUISAKI"), DbError);
}

TEST_F(Attach, ReservedAndMalformedSchemaNamesAreRefused) {
    for (const char* schema :
         {"main", "MAIN", "temp", "Temp", "", "1abc", "a b", "x; DROP TABLE M_TOKUISAKI", "\"q\"", "o'db"}) {
        SCOPED_TRACE(schema);
        EXPECT_THROW(db.attach(old_path, schema), DbError);
    }
    EXPECT_EQ(sqlite_cli(db.file(), "SELECT count(*) FROM M_TOKUISAKI"), "3\n");
    EXPECT_FALSE(Database::in_use(old_path));  // no mark left behind by a refusal
    EXPECT_THROW(db.detach("x; DROP TABLE M_TOKUISAKI"), DbError);
}

TEST_F(Attach, AMissingFileIsNotCreated) {
    const fs::path missing = dir / "JFTD.mdb";
    try {
        db.attach(missing, "Jftd");
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.file(), missing);
    }
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(Attach, AFileThatIsNotADatabaseIsNamedAndNotAttached) {
    const fs::path text = dir / "notes.mdb";
    std::ofstream(text) << "plain text, not a database\n";
    try {
        db.attach(text, "Notes");
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.file(), text);
        EXPECT_THAT(e.what(), HasSubstr("not a database"));
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM pragma_database_list WHERE name = 'Notes'"), Value(std::int64_t{0}));
    EXPECT_FALSE(Database::in_use(text));
}

TEST_F(Attach, TheAttachedFileIsInUseUntilDetached) {
    EXPECT_FALSE(Database::in_use(old_path));
    db.attach(old_path, "OldDb");
    EXPECT_TRUE(Database::in_use(old_path));
    EXPECT_THROW(Database::compact(old_path), DbError);
    db.detach("olddb");  // schema names are case-insensitive
    EXPECT_FALSE(Database::in_use(old_path));
    Database::compact(old_path);
}

TEST_F(Attach, AttachingTwiceUnderOneNameFails) {
    db.attach(old_path, "OldDb");
    EXPECT_THROW(db.attach(old_path, "OldDb"), DbError);
    // The first attachment still works and still marks the file.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM OldDb.M_TOKUISAKI"), Value(std::int64_t{0}));
    EXPECT_TRUE(Database::in_use(old_path));
}

// Another program's lock met through a connection with a file attached is
// named as the file that is locked, so that the shop is told which one:
// the attached file when its lock was met, also while this connection
// writes its own file; its own file when that is the one held; and the
// file whose reader keeps the commit out (before, a reader of the attached
// file was named as the connection's own).
TEST_F(Attach, TheFileWhoseLockWasMetIsTheOneNamed) {
    using Kind = testsupport::HeldDatabaseLock::Kind;
    db.attach(old_path, "OldDb");
    const std::function<void()> write_both = [this] {
        Transaction tx = db.begin(TxMode::Immediate);
        db.execute("INSERT INTO main.M_TOKUISAKI VALUES (4, 'Daimon')");
        db.execute("INSERT INTO OldDb.M_TOKUISAKI VALUES (4, 'Daimon')");
        tx.commit();
    };
    struct Case {
        const char* what;
        fs::path held;
        Kind kind;
        std::function<void()> work;
    };
    const Case cases[] = {
        {"both files taken at once", old_path, Kind::Write, [this] { Transaction tx = db.begin(TxMode::Immediate); }},
        {"its own file written first", old_path, Kind::Write,
         [this] {
             Transaction tx = db.begin();
             db.execute("INSERT INTO main.M_TOKUISAKI VALUES (4, 'Daimon')");
             db.execute("INSERT INTO OldDb.M_TOKUISAKI VALUES (4, 'Daimon')");
         }},
        {"its own file held", db.file(), Kind::Write, [this] { Transaction tx = db.begin(TxMode::Immediate); }},
        {"a reader of the attached file keeps the commit out", old_path, Kind::Read, write_both},
        {"a reader of its own file keeps the commit out", db.file(), Kind::Read, write_both},
        {"the attached file held against readers", old_path, Kind::Exclusive,
         [this] { db.scalar("SELECT count(*) FROM OldDb.M_TOKUISAKI"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::HeldDatabaseLock other(c.held, c.kind);
        try {
            c.work();
            ADD_FAILURE() << "no lock met";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.busy());
            EXPECT_EQ(e.file().filename(), c.held.filename()) << e.what();
        }
    }
}

}  // namespace
