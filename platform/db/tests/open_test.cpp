// Opening database files: the modes, and the errors that name the file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>

#include "platform/db/database.h"
#include "test_support.h"

namespace {

using namespace platform::db;
using dbtest::Child;
using dbtest::sqlite_cli;
using ::testing::HasSubstr;
using testsupport::TempDir;
namespace fs = std::filesystem;

// Writes the bytes raw, replacing any existing file; the temporary stream is closed at the end of
// the statement, so the content is on disk before the next line opens the file.
void write_file(const fs::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

// The error of opening `file`, which must fail.
DbError open_error(const fs::path& file, OpenMode mode = OpenMode::ReadWrite) {
    try {
        Database db(file, mode);
    } catch (const DbError& e) {
        return e;
    }
    ADD_FAILURE() << "opening " << file << " did not fail";
    return DbError("", {});
}

TEST(Open, AMissingFileIsNamedAndNotCreated) {
    TempDir dir;
    // Both modes must report the missing path. The file's absence is checked only after the loop,
    // so neither open may create it.
    for (OpenMode mode : {OpenMode::ReadWrite, OpenMode::ReadOnly}) {
        const DbError e = open_error(dir / "DATA.mdb", mode);
        EXPECT_EQ(e.file(), dir / "DATA.mdb");
        EXPECT_THAT(e.what(), HasSubstr((dir / "DATA.mdb").string()));
        EXPECT_THAT(e.what(), HasSubstr("not found"));
    }
    EXPECT_FALSE(fs::exists(dir / "DATA.mdb"));
}

TEST(Open, AFileThatIsNotADatabaseIsNamed) {
    TempDir dir;
    // Short text, 8192 bytes of 'x', and binary data. The binary string gives its length of 6
    // explicitly because the literal holds NUL bytes, which would otherwise end it at the first
    // character; 6 plus 4090 makes 4096 bytes.
    const std::pair<std::string, std::string> files[] = {
        {"short.mdb", "hello, not a database\n"},
        {"long.mdb", std::string(8192, 'x')},
        {"binary.mdb", std::string("\0\x01\0\0\xff\xfe", 6) + std::string(4090, '\0')},
    };
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        write_file(dir / name, content);
        const DbError e = open_error(dir / name);
        EXPECT_EQ(e.file(), dir / name);
        EXPECT_EQ(e.code(), SQLITE_NOTADB);
        EXPECT_TRUE(e.not_a_database());
        EXPECT_FALSE(e.busy());
        EXPECT_THAT(e.what(), HasSubstr("file is not a database"));
        EXPECT_THAT(e.what(), HasSubstr((dir / name).string()));
        // Opening read-only does not let it pass either, and the file is untouched.
        EXPECT_THROW(Database(dir / name, OpenMode::ReadOnly), DbError);
        // Reads the whole file back and compares it, so neither failed open rewrote it.
        std::ifstream in(dir / name, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
    }
    // A folder with a database's name also fails to open, and the message still names it.
    fs::create_directory(dir / "folder.mdb");
    EXPECT_THAT(open_error(dir / "folder.mdb").what(), HasSubstr("folder.mdb"));
}

TEST(Open, AFileLockedByAnotherProcessIsNamed) {
    TempDir dir;
    // The temporary Database closes at the end of the statement, so the sqlite3 shell below can
    // take its lock.
    Database(dir / "DATA.mdb", OpenMode::Create).execute("CREATE TABLE T (X)");
    Child shell({"sqlite3", (dir / "DATA.mdb").string()});
    shell.write_line("BEGIN EXCLUSIVE; INSERT INTO T VALUES (1);");
    shell.write_line(".print locked");
    ASSERT_EQ(shell.read_line(), "locked");

    const auto start = std::chrono::steady_clock::now();
    const DbError e = open_error(dir / "DATA.mdb");
    // It waited for the lock before giving up.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(Database::busy_timeout_ms - 500));
    EXPECT_EQ(e.code(), SQLITE_BUSY);
    EXPECT_TRUE(e.busy());
    EXPECT_FALSE(e.not_a_database());
    EXPECT_THAT(e.what(), HasSubstr("database is locked"));
    EXPECT_THAT(e.what(), HasSubstr((dir / "DATA.mdb").string()));

    // Once the shell commits and exits with status 0, a fresh open sees its one row, so the failed
    // open left the other process's write intact.
    shell.write_line("COMMIT;");
    shell.close_input();
    EXPECT_EQ(shell.wait(), 0);
    EXPECT_EQ(Database(dir / "DATA.mdb").scalar("SELECT count(*) FROM T"), Value(std::int64_t{1}));
}

// Busy like a file another connection keeps locked: trying later may work.
TEST(Open, AFileBeingCompactedIsBusy) {
    TempDir dir;
    Database(dir / "DATA.mdb", OpenMode::Create).execute("CREATE TABLE T (X)");
    // An exclusive FileLock on the database path, as a compaction takes, must make the open fail
    // as busy rather than as not a database.
    FileLock compaction;
    ASSERT_EQ(compaction.acquire(dir / "DATA.mdb", FileLock::Kind::Exclusive), FileLock::Result::Held);
    const DbError e = open_error(dir / "DATA.mdb");
    EXPECT_TRUE(e.busy()) << e.what();
    EXPECT_FALSE(e.not_a_database());
    EXPECT_THAT(e.what(), HasSubstr((dir / "DATA.mdb").string()));
}

TEST(Open, CreateMakesANewFileAndKeepsAnExistingOne) {
    TempDir dir;
    {
        Database db(dir / "Temp.Mdb", OpenMode::Create);
        // Create makes the file at open time, before any table is written.
        EXPECT_TRUE(fs::exists(dir / "Temp.Mdb"));
        db.execute("CREATE TABLE W (A)");
        db.execute("INSERT INTO W VALUES (?)", {std::string("kept")});
    }
    // Opening an existing file with Create keeps its row instead of emptying it, and the separate
    // sqlite3 program finds the file sound.
    Database again(dir / "Temp.Mdb", OpenMode::Create);
    EXPECT_EQ(again.scalar("SELECT A FROM W"), Value(std::string("kept")));
    EXPECT_EQ(sqlite_cli(dir / "Temp.Mdb", "PRAGMA integrity_check"), "ok\n");
}

TEST(Open, CreateInAMissingFolderIsNamed) {
    TempDir dir;
    // The parent folder does not exist: Create fails with SQLITE_CANTOPEN and does not make the
    // folder either.
    const fs::path file = dir / "no folder" / "DATA.mdb";
    const DbError e = open_error(file, OpenMode::Create);
    EXPECT_EQ(e.file(), file);
    EXPECT_EQ(e.code(), SQLITE_CANTOPEN);
    EXPECT_FALSE(fs::exists(dir / "no folder"));
}

TEST(Open, ReadOnlyRefusesWrites) {
    TempDir dir;
    Database(dir / "Zip.mdb", OpenMode::Create).execute("CREATE TABLE Z (A)");
    Database db(dir / "Zip.mdb", OpenMode::ReadOnly);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Z"), Value(std::int64_t{0}));
    // The write is refused with SQLITE_READONLY, and the error carries the exact text of the
    // statement that failed.
    try {
        db.execute("INSERT INTO Z VALUES (1)");
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), SQLITE_READONLY);
        EXPECT_EQ(e.statement(), "INSERT INTO Z VALUES (1)");
    }
}

TEST(Open, TheConnectionIsSetUpForSharing) {
    TempDir dir;
    Database db(dir / "DATA.mdb", OpenMode::Create);
    // Foreign key enforcement is expected to be off on a new connection.
    EXPECT_EQ(db.scalar("PRAGMA foreign_keys"), Value(std::int64_t{0}));
    // A rollback journal: the file is complete on its own when copied.
    EXPECT_EQ(db.scalar("PRAGMA journal_mode"), Value(std::string("delete")));
}

TEST(Open, APathIsAlwaysAFileNameNeverAUri) {
    TempDir dir;
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    {
        // A name shaped like a URI, even one with a mode=memory query, must be taken literally. A
        // file with that exact name appears in the folder, and it holds table T.
        Database db("file:DATA.mdb?mode=memory", OpenMode::Create);
        db.execute("CREATE TABLE T (A)");
        EXPECT_EQ(db.file(), fs::path("file:DATA.mdb?mode=memory"));
    }
    fs::current_path(before);
    EXPECT_TRUE(fs::exists(dir / "file:DATA.mdb?mode=memory"));
    EXPECT_EQ(sqlite_cli(dir / "file:DATA.mdb?mode=memory", "SELECT name FROM sqlite_master"), "T\n");
}

TEST(Open, AMovedDatabaseKeepsWorking) {
    TempDir dir;
    Database first(dir / "DATA.mdb", OpenMode::Create);
    first.execute("CREATE TABLE T (A)");
    Database second(std::move(first));
    second.execute("INSERT INTO T VALUES (1)");
    // The connection moved into second still counts as using DATA.mdb.
    EXPECT_TRUE(Database::in_use(dir / "DATA.mdb"));

    Database third(dir / "OldDATA.mdb", OpenMode::Create);
    // Move assignment closes the connection third held, and third then reports DATA.mdb's path and
    // sees the row inserted through second.
    third = std::move(second);  // closes OldDATA.mdb
    EXPECT_FALSE(Database::in_use(dir / "OldDATA.mdb"));
    EXPECT_EQ(third.scalar("SELECT count(*) FROM T"), Value(std::int64_t{1}));
    EXPECT_EQ(third.file(), dir / "DATA.mdb");
}

}  // namespace
