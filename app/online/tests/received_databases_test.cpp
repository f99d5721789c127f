// The received databases of a support download: which files pass the
// check, and a swap that is all or nothing, also across a kill at any of its
// steps, read back with the sqlite3 tool.
#include <gtest/gtest.h>

#include <map>

#include "app/core/schema/database_files.h"
#include "app/core/schema/schema_tables.h"
#include "app/online/received_databases.h"
#include "platform/net/ftp.h"
#include "testsupport/killed_at_step.h"
#include "testsupport/sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane;

std::string sql(const fs::path& db, const std::string& script) { return testsupport::sqlite3(db, script).out; }

class ReceivedDatabases : public ::testing::Test {
protected:
    fs::path make(const std::string& name, const std::string& marker) {
        const fs::path file = dir / name;
        sql(file, "CREATE TABLE M_SYSTEM (JName TEXT); INSERT INTO M_SYSTEM VALUES ('" + marker + "');");
        return file;
    }
    // The in-use marks the checks leave are not what the swap is about.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const std::string& name : dir.listing())
            if (!name.ends_with("-lock")) names.push_back(name);
        return names;
    }

    // DATA.mdb and OldDATA.mdb holding the old pair, with the new pair
    // received beside them; made once, then copied.
    std::vector<fs::path> old_and_new_pair() {
        if (templates.empty()) {
            for (const auto& [name, marker] :
                 std::vector<std::pair<std::string, std::string>>{{"old-data", "live data"},
                                                                  {"old-old", "live old"},
                                                                  {"new-data", "new data"},
                                                                  {"new-old", "new old"}}) {
                const fs::path file = sample_dir / name;
                sql(file, "CREATE TABLE M_SYSTEM (JName TEXT); INSERT INTO M_SYSTEM VALUES ('" + marker + "');");
                templates[name] = testsupport::read_file(file);
            }
        }
        testsupport::write_file(dir / "DATA.mdb", templates["old-data"]);
        testsupport::write_file(dir / "OldDATA.mdb", templates["old-old"]);
        testsupport::write_file(dir / "DATA.mdb-received", templates["new-data"]);
        testsupport::write_file(dir / "OldDATA.mdb-received", templates["new-old"]);
        return {dir / "DATA.mdb", dir / "OldDATA.mdb"};
    }

    // "old" or "new" when both live files are byte for byte that pair.
    std::string pair_of(const std::vector<fs::path>& live) {
        const std::string data = testsupport::read_file(live[0]), old = testsupport::read_file(live[1]);
        if (data == templates["old-data"] && old == templates["old-old"]) return "old";
        if (data == templates["new-data"] && old == templates["new-old"]) return "new";
        return "mixed: " + std::string(data == templates["new-data"] ? "new" : "old") + " DATA.mdb, " +
               (old == templates["new-old"] ? "new" : "old") + " OldDATA.mdb";
    }

    void clear() {
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
    }

    std::map<std::string, std::string> templates;
    testsupport::TempDir sample_dir{"received-samples"};

    testsupport::TempDir dir{"received"};
};

// The shop's data coming back must be readable whole by the program: every
// table and column of its schema, each value fitting its column.
TEST_F(ReceivedDatabases, OnlyAWholeDatabaseOfTheSchemaPasses) {
    const fs::path whole = dir / "whole.mdb";
    schema::create_database_file(schema::DatabaseFile::Data, whole);
    sql(whole, "INSERT INTO T_URIAGES (DNO, EDA) VALUES (1, 0);");
    // The received file of the schema, then `script`.
    const auto of_schema = [&](const char* name, const std::string& script) {
        fs::copy_file(whole, dir / name);
        sql(dir / name, script);
    };
    const fs::path other = dir / "other.mdb";
    sql(other, "CREATE TABLE T_URIAGE (DNO INTEGER);");
    testsupport::write_file(dir / "empty.mdb", "");
    testsupport::write_file(dir / "text.mdb", "<html>not found</html>");
    fs::copy_file(whole, dir / "cut.mdb");
    fs::resize_file(dir / "cut.mdb", 1000);
    of_schema("column.mdb", "ALTER TABLE M_TOKUISAKI DROP COLUMN TSNAME;");
    of_schema("words.mdb", "UPDATE T_URIAGES SET EDA = 'two';");
    of_schema("blob.mdb", "INSERT INTO M_SYSTEM (JName) VALUES (x'00ff');");
    // Rules of the sender's that would act on the program's own writes.
    of_schema("trigger.mdb", "CREATE TRIGGER no_slips BEFORE INSERT ON T_URIAGE BEGIN SELECT RAISE(ABORT, 'no'); END;");
    of_schema("unique.mdb", "CREATE UNIQUE INDEX one_name ON M_TOKUISAKI (TSNAME);");
    std::string required = schema::create_table_sql(schema::tables::T_URIAGES);
    required.replace(required.find(",\n  PRIMARY KEY"), 1, ",\n  sender TEXT NOT NULL,");
    of_schema("required.mdb", "DROP TABLE T_URIAGES; " + required + ";");
    struct Case {
        const char* file;
        const char* told;  // how the refusal begins
    };
    const Case cases[] = {
        {"other.mdb", "other.mdb には必要な表がありません（M_SYSTEM、"},
        {"empty.mdb", "empty.mdb はデータベースファイルではありません。"},
        {"text.mdb", "text.mdb はデータベースファイルではありません。"},
        {"cut.mdb", "cut.mdb はデータベースとして壊れています。"},
        {"column.mdb", "column.mdb の表 M_TOKUISAKI に必要な列がありません（TSNAME）。"},
        {"words.mdb", "words.mdb の表 T_URIAGES の列 EDA に、1 行目で列に合わない値があります。"},
        {"blob.mdb", "blob.mdb の表 M_SYSTEM の列 JName に、1 行目で列に合わない値があります。"},
        {"trigger.mdb", "trigger.mdb に、このプログラムが作らないトリガ no_slips があります。"},
        {"unique.mdb", "unique.mdb の表 M_TOKUISAKI に、このプログラムが作らない一意の索引 one_name があります。"},
        {"required.mdb", "required.mdb の表 T_URIAGES に、このプログラムが値を入れない必須の列 sender があります。"},
    };
    EXPECT_NO_THROW(Check_Received_Database(whole, schema::DatabaseFile::Data));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            Check_Received_Database(dir / c.file, schema::DatabaseFile::Data);
            ADD_FAILURE() << "passed";
        } catch (const platform::net::FtpError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.told, 0), 0u) << e.what();
        }
    }
    for (const std::string& name : listing()) EXPECT_FALSE(name.ends_with("-lock")) << name;
}

TEST_F(ReceivedDatabases, BothAreSwappedInOrNeither) {
    const std::vector<fs::path> live{make("DATA.mdb", "live data"), make("OldDATA.mdb", "live old")};
    make("DATA.mdb-received", "new data");
    // The second received file is missing: its rename fails after the first.
    EXPECT_THROW(Swap_In_Received(live), fs::filesystem_error);
    EXPECT_EQ(sql(live[0], "SELECT JName FROM M_SYSTEM;"), "live data\n");
    EXPECT_EQ(sql(live[1], "SELECT JName FROM M_SYSTEM;"), "live old\n");
    EXPECT_EQ(listing(), (std::vector<std::string>{"DATA.mdb", "OldDATA.mdb"}));

    make("DATA.mdb-received", "new data");
    make("OldDATA.mdb-received", "new old");
    Swap_In_Received(live);
    EXPECT_EQ(sql(live[0], "SELECT JName FROM M_SYSTEM;"), "new data\n");
    EXPECT_EQ(sql(live[1], "SELECT JName FROM M_SYSTEM;"), "new old\n");
    EXPECT_EQ(listing(), (std::vector<std::string>{"DATA.mdb", "OldDATA.mdb"}));
}

// The states a swap can be cut off in, made by hand, and what the next
// start makes of each: the whole old pair or the whole new pair, nothing
// left over, and a word to the user whenever the swap had begun.
TEST_F(ReceivedDatabases, TheNextStartFindsEveryInterruptedSwapWhole) {
    struct Case {
        const char* what;
        bool marker;
        int renamed;         // received files already renamed in
        bool previous_kept;  // the previous files still there
        const char* pair;    // "old" or "new"
        const char* told;    // how the message ends; null: none
    };
    const Case cases[] = {
        {"cut off before the marker", false, 0, true, "old", nullptr},
        {"cut off before the first rename", true, 0, true, "new", "受信したデータへの入れ替えを完了しました。"},
        {"cut off between the renames", true, 1, true, "new", "受信したデータへの入れ替えを完了しました。"},
        {"cut off before the marker went", true, 2, true, "new", "受信したデータへの入れ替えを完了しました。"},
        {"cut off before the kept files went", false, 2, true, "new", nullptr},
        {"cut off at the very end", false, 2, false, "new", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<fs::path> live = old_and_new_pair();
        for (const fs::path& l : live) fs::create_hard_link(l, fs::path(l.string() + "-previous"));
        if (c.marker) testsupport::write_file(Swap_Marker_Name(live[0]), "DATA.mdb\nOldDATA.mdb\n");
        for (int i = 0; i < c.renamed; ++i) fs::rename(Received_Name(live[i]), live[i]);
        if (!c.previous_kept)
            for (const fs::path& l : live) fs::remove(fs::path(l.string() + "-previous"));

        const std::optional<std::string> told = Received_Swap_Recover(live);
        EXPECT_EQ(pair_of(live), c.pair);
        EXPECT_EQ(listing(), (std::vector<std::string>{"DATA.mdb", "OldDATA.mdb"}));
        if (!c.told) {
            EXPECT_EQ(told, std::nullopt);
        } else {
            ASSERT_TRUE(told.has_value());
            EXPECT_EQ(told->rfind("前回、開発元から受信したデータへの入れ替えが途中で止まっていました。", 0), 0u)
                << *told;
            EXPECT_TRUE(told->ends_with(c.told)) << *told;
        }
        clear();
    }
}

// When the received files cannot be put in (here the second one's place is
// taken by a folder), the kept files go back and the user is told so.
TEST_F(ReceivedDatabases, ASwapThatCannotBeCompletedIsRolledBack) {
    const std::vector<fs::path> live = old_and_new_pair();
    for (const fs::path& l : live) fs::create_hard_link(l, fs::path(l.string() + "-previous"));
    testsupport::write_file(Swap_Marker_Name(live[0]), "DATA.mdb\nOldDATA.mdb\n");
    fs::rename(Received_Name(live[0]), live[0]);
    fs::remove(Received_Name(live[1]));
    fs::create_directories(Received_Name(live[1]) / "in the way");

    const std::optional<std::string> told = Received_Swap_Recover(live);
    EXPECT_EQ(pair_of(live), "old");
    ASSERT_TRUE(told.has_value());
    EXPECT_TRUE(told->ends_with("受信前のデータに戻しました。もう一度データを受信して下さい。")) << *told;
    EXPECT_FALSE(fs::exists(Swap_Marker_Name(live[0])));
    EXPECT_FALSE(fs::exists(fs::path(live[0].string() + "-previous")));
}

// A child process swaps the pair and is killed at every step it takes
// (testsupport's killed_at_step: at each system call, the n-th for the n-th
// run, until a run reaches its end). After each kill the next start's
// recovery runs; the live files are then byte for byte the old pair or the
// new pair, and nothing else is left in the folder.
TEST_F(ReceivedDatabases, AKillAtAnyStepOfTheSwapLeavesTheOldPairOrTheNewPair) {
    const std::vector<fs::path> live = old_and_new_pair();
    std::map<std::string, int> outcomes;
    int marked = 0;
    for (int stop = 0;; ++stop) {
        SCOPED_TRACE("killed at stop " + std::to_string(stop));
        const testsupport::StepOutcome run = testsupport::run_killed_at_step(stop, [&] { Swap_In_Received(live); });
        if (run == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "tracing a child is not allowed here";
        ASSERT_NE(run, testsupport::StepOutcome::Failed);
        const bool ended = run == testsupport::StepOutcome::Ended;
        const bool was_marked = fs::exists(Swap_Marker_Name(live[0]));
        marked += was_marked;

        const std::optional<std::string> told = Received_Swap_Recover(live);
        EXPECT_EQ(told.has_value(), was_marked) << "the user hears of a swap that had begun";
        const std::string pair = pair_of(live);
        ASSERT_TRUE(pair == "old" || pair == "new") << pair;
        ++outcomes[pair];
        EXPECT_EQ(listing(), (std::vector<std::string>{"DATA.mdb", "OldDATA.mdb"}));
        if (ended) break;
        clear();
        old_and_new_pair();
    }
    EXPECT_EQ(pair_of(live), "new") << "a run left alone swaps the pair";
    EXPECT_GT(outcomes["old"], 0);
    EXPECT_GT(outcomes["new"], 1);
    EXPECT_GT(marked, 0) << "some kills fell while the marker stood";
    RecordProperty("kills_old_pair", outcomes["old"]);
    RecordProperty("kills_new_pair", outcomes["new"]);
    EXPECT_EQ(sql(live[0], "PRAGMA integrity_check; SELECT JName FROM M_SYSTEM;"), "ok\nnew data\n");
    EXPECT_EQ(sql(live[1], "PRAGMA integrity_check; SELECT JName FROM M_SYSTEM;"), "ok\nnew old\n");
}

}  // namespace
