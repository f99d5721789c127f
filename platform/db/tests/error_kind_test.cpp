// The kind of each failure a caller must tell apart without reading the
// English text: a lock held elsewhere is Busy (wait, try again), a damaged or
// foreign file is not, a missing file cannot be opened.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/db/database.h"
#include "test_support.h"

namespace {

using namespace platform::db;
using dbtest::Child;
using testsupport::TempDir;
namespace fs = std::filesystem;

void make_table(const fs::path& file) { Database(file, OpenMode::Create).execute("CREATE TABLE T (X UNIQUE)"); }

DbErrorKind kind_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const DbError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no DbError";
    return DbErrorKind::Other;
}

struct Case {
    const char* name;
    std::function<void(const fs::path& file)> action;
    DbErrorKind kind;
};

TEST(ErrorKind, EachFailureHasItsKind) {
    const Case cases[] = {
        {"missing file", [](const fs::path& f) { Database db(f); }, DbErrorKind::CannotOpen},
        {"a folder in place of the file",
         [](const fs::path& f) {
             fs::create_directory(f);
             Database db(f);
         },
         DbErrorKind::NotADatabase},
        {"a text file",
         [](const fs::path& f) {
             std::ofstream(f) << "<html>not a database</html>\n";
             Database db(f);
         },
         DbErrorKind::NotADatabase},
        {"a damaged database",
         [](const fs::path& f) {
             make_table(f);
             Database(f).execute("INSERT INTO T VALUES (1)");
             {
                 std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
                 io.seekp(4096);  // the table's own page (the second)
                 const std::string junk(4096, '\x5a');
                 io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
             }
             Database db(f);
             db.query("SELECT * FROM T").next();
         },
         DbErrorKind::Corrupt},
        {"a write to a file opened read-only",
         [](const fs::path& f) {
             make_table(f);
             Database(f, OpenMode::ReadOnly).execute("INSERT INTO T VALUES (1)");
         },
         DbErrorKind::ReadOnly},
        {"a row breaking the schema",
         [](const fs::path& f) {
             make_table(f);
             Database db(f);
             db.execute("INSERT INTO T VALUES (1)");
             db.execute("INSERT INTO T VALUES (1)");
         },
         DbErrorKind::Constraint},
        {"compaction of a file open elsewhere",
         [](const fs::path& f) {
             make_table(f);
             Database open(f);
             Database::compact(f);
         },
         DbErrorKind::Busy},
        {"a program fault (unknown column)",
         [](const fs::path& f) {
             make_table(f);
             Database(f).execute("UPDATE T SET NOPE = 1");
         },
         DbErrorKind::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "DATA.mdb";
        EXPECT_EQ(kind_of([&] { c.action(file); }), c.kind);
    }
}

// The lock of another clerk's program (here the sqlite3 shell) on a file
// this connection already has open: the write waits, then fails as Busy.
TEST(ErrorKind, AWriteLockHeldByAnotherProcessIsBusy) {
    TempDir dir;
    const fs::path file = dir / "DATA.mdb";
    make_table(file);
    Database db(file);
    Child shell({"sqlite3", file.string()});
    shell.write_line("BEGIN EXCLUSIVE; INSERT INTO T VALUES (7);");
    shell.write_line(".print locked");
    ASSERT_EQ(shell.read_line(), "locked");

    const DbErrorKind kind = kind_of([&] {
        Transaction tx = db.begin(TxMode::Immediate);
        db.execute("INSERT INTO T VALUES (8)");
        tx.commit();
    });
    EXPECT_EQ(kind, DbErrorKind::Busy);

    shell.write_line("COMMIT;");
    shell.close_input();
    EXPECT_EQ(shell.wait(), 0);
    // Once the other program let go the same connection writes again.
    Transaction tx = db.begin(TxMode::Immediate);
    db.execute("INSERT INTO T VALUES (8)");
    tx.commit();
    EXPECT_EQ(db.scalar("SELECT count(*) FROM T"), Value(std::int64_t{2}));
}

}  // namespace
