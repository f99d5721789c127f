// Compaction: smaller file, same data, and an original that survives every
// way the work can stop.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <future>
#include <thread>

#include "platform/db/database.h"
#include "test_support.h"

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

// Kills compactions running in another process at moments spread from
// their start to past their end, so that the kills fall in every phase
// (copy, check, sync, rename). The delays are a ladder that starts at
// nothing and grows by a fifth at each step until a compaction ends before
// its kill: no run is timed, and a slower machine only climbs more steps.
// Where each kill lands is left to the machine; what is checked holds after
// any kill: the file is either the original, byte for byte, or the complete
// compacted copy (the kill came after the rename); never missing, never
// anything in between.
TEST(Compact, AKillAtAnyMomentLeavesTheOriginalIntact) {
    TempDir dir;
    const fs::path file = dir / "DATA.mdb";
    make_holey_file(file, 30000, 1000);  // some 30 MB, half of it free
    const std::string data = fingerprint(file);
    std::string bytes = file_bytes(file);

    int killed = 0;
    bool ended_by_itself = false;
    for (std::chrono::microseconds delay{0}; !ended_by_itself; delay = delay * 6 / 5 + std::chrono::microseconds(500)) {
        SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us");
        Child compaction({probe_path(), "compact", file.string()});
        std::this_thread::sleep_for(delay);
        compaction.kill(SIGKILL);
        const int status = compaction.wait();
        if (status == -SIGKILL) {
            ++killed;
        } else {
            ASSERT_EQ(status, 0);
            ended_by_itself = true;
        }

        ASSERT_TRUE(fs::exists(file));
        std::string now = file_bytes(file);
        if (now != bytes) {
            // Replaced: only ever by a whole compacted copy (a compacted
            // file compacts again to the same size, not to the same bytes).
            EXPECT_LE(now.size(), bytes.size());
            bytes = std::move(now);
        }
        EXPECT_EQ(sqlite_cli(file, "PRAGMA integrity_check"), "ok\n");
        EXPECT_EQ(fingerprint(file), data);
        EXPECT_FALSE(Database::in_use(file));  // the kill released the mark
    }
    RecordProperty("killed_compactions", killed);

    // Each run cleared what the kill before it left; one more run here.
    Database::compact(file);
    EXPECT_EQ(fingerprint(file), data);
    EXPECT_EQ(sqlite_cli(file, "PRAGMA integrity_check"), "ok\n");
    EXPECT_FALSE(has_leftovers(dir));
}

}  // namespace
