// Compaction: smaller file, same data, and an original that survives every
// way the work can stop.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <chrono>
#include <fstream>
#include <future>

#include "platform/db/database.h"
#include "test_support.h"
#include "testsupport/kill_cover.h"
#include "testsupport/killed_at_step.h"

namespace {

using namespace platform::db;
using dbtest::Child;
using dbtest::probe_path;
using dbtest::sqlite_cli;
using ::testing::HasSubstr;
using testsupport::TempDir;
namespace fs = std::filesystem;

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the file holds, as the independent reader sees it.
std::string fingerprint(const fs::path& file) {
    return sqlite_cli(file,
                      "SELECT sql FROM sqlite_master ORDER BY name;"
                      "SELECT count(*), sum(ID), sum(length(V)), hex(min(V)), hex(max(V)) FROM T;");
}

bool has_leftovers(const TempDir& dir) {
    for (const std::string& name : dir.listing()) {
        if (name.find("-compact") != std::string::npos || name.find("-journal") != std::string::npos) return true;
    }
    return false;
}

// A file with `rows` rows of `size` random bytes, every other row deleted.
void make_holey_file(const fs::path& file, int rows, int size) {
    sqlite_cli(file,
               "CREATE TABLE T (ID INTEGER PRIMARY KEY, V BLOB);"
               "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " +
                   std::to_string(rows) + ") INSERT INTO T SELECT x, randomblob(" + std::to_string(size) +
                   ") FROM c;"
                   "CREATE INDEX T_V ON T (substr(V, 1, 8));"
                   "DELETE FROM T WHERE ID % 2 = 0;");
}

TEST(Compact, ShrinksAFileAfterDeletesAndKeepsTheData) {
    TempDir dir;
    const fs::path file = dir / "DATA.mdb";
    make_holey_file(file, 2000, 1000);
    const std::string before = fingerprint(file);
    const auto size_before = fs::file_size(file);

    Database::compact(file);

    EXPECT_LT(fs::file_size(file), size_before * 2 / 3);
    EXPECT_EQ(fingerprint(file), before);
    EXPECT_EQ(sqlite_cli(file, "PRAGMA integrity_check"), "ok\n");
    EXPECT_FALSE(has_leftovers(dir));
    // The compacted file opens and takes writes as before.
    Database db(file);
    db.execute("INSERT INTO T (V) VALUES (?)", {Blob{1, 2, 3}});
}

TEST(Compact, KeepsPermissionsAndSymbolicLinks) {
    TempDir dir;
    const fs::path file = dir / "DATA.mdb";
    make_holey_file(file, 200, 100);
    const std::string before = fingerprint(file);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    fs::create_symlink(file, dir / "link.mdb");

    Database::compact(dir / "link.mdb");

    EXPECT_TRUE(fs::is_symlink(dir / "link.mdb"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(fingerprint(dir / "link.mdb"), before);
    EXPECT_FALSE(has_leftovers(dir));
}

TEST(Compact, IsRefusedWhileTheFileIsInUse) {
    TempDir dir;
    const fs::path file = dir / "DATA.mdb";
    make_holey_file(file, 200, 100);
    const std::string bytes = file_bytes(file);

    // Open in this process.
    {
        Database db(file, OpenMode::ReadOnly);
        try {
            Database::compact(file);
            FAIL() << "no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.file(), file);
            EXPECT_THAT(e.what(), HasSubstr("in use"));
        }
    }
    // Open in another process.
    {
        Child holder({probe_path(), "hold", file.string()});
        ASSERT_EQ(holder.read_line(), "open");
        EXPECT_THROW(Database::compact(file), DbError);
        holder.close_input();
        EXPECT_EQ(holder.wait(), 0);
    }
    EXPECT_EQ(file_bytes(file), bytes);
    EXPECT_FALSE(has_leftovers(dir));
    Database::compact(file);
}

TEST(Compact, AnOpenWaitsForARunningCompaction) {
    TempDir dir;
    const fs::path file = dir / "DATA.mdb";
    make_holey_file(file, 10, 10);
    // Stand in for a compaction by taking its lock.
    FileLock compaction;
    ASSERT_EQ(compaction.acquire(file, FileLock::Kind::Exclusive), FileLock::Result::Held);
    auto opened = std::async(std::launch::async, [&] {
        Database db(file);
        return std::get<std::int64_t>(*db.scalar("SELECT count(*) FROM T"));
    });
    EXPECT_EQ(opened.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    compaction.release();
    EXPECT_EQ(opened.get(), 5);
}

TEST(Compact, AFileThatIsNotADatabaseIsLeftAlone) {
    TempDir dir;
    const fs::path file = dir / "DATA.mdb";
    const std::string text(10000, 't');
    std::ofstream(file, std::ios::binary) << text;
    try {
        Database::compact(file);
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_THAT(e.what(), HasSubstr("not a database"));
    }
    EXPECT_EQ(file_bytes(file), text);
    EXPECT_FALSE(has_leftovers(dir));
    EXPECT_THROW(Database::compact(dir / "missing.mdb"), DbError);
    EXPECT_FALSE(fs::exists(dir / "missing.mdb"));
}

TEST(Compact, LeftoversOfAnEarlierRunAreCleared) {
    TempDir dir;
    const fs::path file = dir / "DATA.mdb";
    make_holey_file(file, 200, 100);
    const std::string before = fingerprint(file);
    std::ofstream(dir / "DATA.mdb-compact", std::ios::binary) << "half written";
    std::ofstream(dir / "DATA.mdb-compact-journal", std::ios::binary) << "junk";

    Database::compact(file);

    EXPECT_FALSE(has_leftovers(dir));
    EXPECT_EQ(fingerprint(file), before);
}

// Kills a compaction at every kind of step it takes (testsupport's
// cover_steps: a few stops of each kind of change it makes):
// while it writes its copy, removes what an earlier run left, renames the
// copy over the original. After any kill the file is either the original,
// byte for byte, or the complete compacted copy (the kill came after the
// rename); never missing, never anything in between; and the next
// compaction clears what the kill left and ends with the same data.
TEST(Compact, AKillAtAnyMomentLeavesTheOriginalIntact) {
    TempDir dir;
    const fs::path file = dir / "DATA.mdb";
    make_holey_file(file, 2000, 1000);  // some 2 MB, half of it free
    const std::string data = fingerprint(file);
    const std::string original = file_bytes(file);
    const auto compaction = [&] { Database::compact(file); };

    const auto expect_original_or_compacted = [&] {
        ASSERT_TRUE(fs::exists(file));
        const std::string now = file_bytes(file);
        if (now != original) {
            EXPECT_LT(now.size(), original.size() * 2 / 3) << "replaced: only ever by a whole compacted copy";
        }
        EXPECT_EQ(sqlite_cli(file, "PRAGMA integrity_check"), "ok\n");
        EXPECT_EQ(fingerprint(file), data);
        EXPECT_FALSE(Database::in_use(file));  // the kill released the mark
        Database::compact(file);
        EXPECT_EQ(fingerprint(file), data);
        EXPECT_FALSE(has_leftovers(dir));
        testsupport::write_file(file, original);
    };

    const testsupport::StepCover cover = testsupport::cover_steps(compaction);
    if (cover.outcome == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "tracing a child is not allowed here";
    ASSERT_EQ(cover.outcome, testsupport::StepOutcome::Ended);
    EXPECT_NE(file_bytes(file), original) << "left alone, it compacts";
    expect_original_or_compacted();
    testsupport::kill_at_each(cover, cover.points, compaction, {},
                              [&](testsupport::StepOutcome) { expect_original_or_compacted(); });
}

}  // namespace
