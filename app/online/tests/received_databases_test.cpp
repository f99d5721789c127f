// The received databases of a support download: which downloads are
// refused and what is made of those taken, and a swap that is all or
// nothing, also across a kill at any of its steps, read back with the
// sqlite3 tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "app/core/schema/database_files.h"
#include "app/core/schema/schema_tables.h"
#include "app/core/schema/schema_upgrade.h"
#include "app/online/received_databases.h"
#include "app/online/tests/sample_files.h"
#include "platform/db/database.h"
#include "platform/net/ftp.h"
#include "testsupport/killed_at_step.h"
#include "testsupport/sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane;
using online_test::replace_once;
using online_test::rewritten;

std::string sql(const fs::path& db, const std::string& script) {
    const auto r = testsupport::sqlite3(db, script);
    EXPECT_EQ(r.exit_code, 0) << script;
    return r.out;
}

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

// The objects of a file as SQLite keeps them, indexes and tables alike.
std::string schema_of(const fs::path& db, const char* types = "'table', 'index', 'view', 'trigger'") {
    return sql(db, std::string("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE type IN (") + types +
                       ") ORDER BY type, name;");
}

// A download that cannot stand for the shop's DATA.mdb is refused naming
// the live file and what is wrong with it, in Japanese; nothing of the
// download is left beside the live file.
TEST_F(ReceivedDatabases, ADownloadThatCannotStandForTheLiveFileIsRefusedSayingWhy) {
    const fs::path live = dir / "DATA.mdb";
    const fs::path whole = sample_dir / "whole.mdb";
    schema::create_database_file(schema::DatabaseFile::Data, whole);
    sql(whole,
        "INSERT INTO M_SYSTEM (Kno, JName, INSTALL_DATE, GTDATE) VALUES (1, '花の店', '2005-04-01', '2009-12-01'); INSERT INTO T_URIAGE (DNO) VALUES (11001);"
        "INSERT INTO T_URIAGES (DNO, EDA) VALUES (11001, 1); INSERT INTO M_TOKUISAKI (TSCD) VALUES (1);");
    std::string duplicate_lines = schema::create_table_sql(schema::tables::T_URIAGES);
    replace_once(duplicate_lines, ",\n  PRIMARY KEY (DNO, EDA)", "");
    struct Case {
        const char* what;
        std::string script;  // on the schema's file; the file's bytes when `bytes`
        bool bytes;
        std::string told;  // how the refusal begins
    };
    const Case cases[] = {
        {"no table of the schema", "", false, "DATA.mdb には必要な表がありません（M_SYSTEM、"},
        {"an empty file", "", true, "DATA.mdb はデータベースファイルではありません。"},
        {"an error page", "<html>not found</html>", true, "DATA.mdb はデータベースファイルではありません。"},
        {"a file cut short", "cut", true, "DATA.mdb はデータベースとして壊れています。"},
        {"a column missing", "ALTER TABLE M_TOKUISAKI DROP COLUMN TSNAME;", false,
         "DATA.mdb の表 M_TOKUISAKI に必要な列がありません（TSNAME）。"},
        {"words in a number column", "UPDATE T_URIAGES SET EDA = 'two';", false,
         "DATA.mdb の表 T_URIAGES の列 EDA に、1 行目で列に合わない値があります。"},
        {"bytes in a text column", "UPDATE M_SYSTEM SET JName = x'00ff';", false,
         "DATA.mdb の表 M_SYSTEM の列 JName に、1 行目で列に合わない値があります。"},
        {"a text longer than its column", "UPDATE T_URIAGE SET KAIJI = '12345';", false,
         "DATA.mdb の表 T_URIAGE の列 KAIJI に、1 行目で長すぎる値（5 文字。この列は 4 文字まで）があります。"},
        {"a text of the default size and one more", "UPDATE M_TOKUISAKI SET TSADDR = printf('%.*c', 256, 'x');", false,
         "DATA.mdb の表 M_TOKUISAKI の列 TSADDR に、1 行目で長すぎる値（256 文字。この列は 255 文字まで）があります。"},
        {"a NUL inside a text", "UPDATE M_TOKUISAKI SET TSADDR = '札幌' || char(0) || '市';", false,
         "DATA.mdb の表 M_TOKUISAKI の列 TSADDR に、1 行目で制御文字 NUL を含む値があります。"},
        {"a table without row numbers", rewritten(schema::tables::S_SNO, [](std::string& t) { t += " WITHOUT ROWID"; }),
         false, "DATA.mdb の表 S_SNO は行番号を持たない表です。"},
        {"a view in place of a table",
         "DROP TABLE M_URKBN; CREATE VIEW M_URKBN AS SELECT 0 AS URKBN, '自店' AS URKBNNM;", false,
         "DATA.mdb の M_URKBN はデータを持つ表ではありません（ビュー）。"},
        {"a column computed from others",
         rewritten(
             schema::tables::M_KZKBN,
             [](std::string& t) { replace_once(t, "\"KZKBNNM\" TEXT", "\"KZKBNNM\" TEXT AS ('内税')"); }, "KZKBN"),
         false, "DATA.mdb の表 M_KZKBN の列 KZKBNNM は、値を持たず他の列から計算される列です。"},
        {"no settings row", "DELETE FROM M_SYSTEM;", false, "DATA.mdb の表 M_SYSTEM に設定の行がありません。"},
        {"lines breaking the key",
         "DROP TABLE T_URIAGES; " + duplicate_lines + "; INSERT INTO T_URIAGES (DNO, EDA) VALUES (1, 1), (1, 1);",
         false, "DATA.mdb の表 T_URIAGES に、キーが同じ行があります。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path fetched = Fetched_Name(live);
        if (!c.bytes) {
            if (c.script.empty()) {
                sql(fetched, "CREATE TABLE T_URIAGE (DNO INTEGER);");
            } else {
                fs::copy_file(whole, fetched);
                sql(fetched, c.script);
            }
        } else if (c.script == "cut") {
            fs::copy_file(whole, fetched);
            fs::resize_file(fetched, 8192);
        } else {
            testsupport::write_file(fetched, c.script);
        }
        try {
            Make_Received_Database(live, schema::DatabaseFile::Data);
            ADD_FAILURE() << "taken";
        } catch (const platform::net::FtpError& e) {
            const std::string told = e.what();
            EXPECT_EQ(told.rfind(c.told, 0), 0u) << told;
            EXPECT_EQ(told.find("-fetched"), std::string::npos) << told;
            EXPECT_EQ(told.find("-received"), std::string::npos) << told;
        }
        EXPECT_TRUE(fs::is_empty(dir.path())) << ::testing::PrintToString(dir.listing());
        clear();
    }
}

// What is taken is the program's own: the received rows, with their row
// numbers, the month counter and the last payment number handed out, and
// the mark of a start that set its opening balances right from its month
// rows, in a file whose every table, column, index and rule is the
// schema's, whatever the support desk's file declared beside them or in
// their place.
TEST_F(ReceivedDatabases, WhatIsTakenIsTheProgramsSchemaHoldingTheShopsRows) {
    const fs::path live = dir / "DATA.mdb";
    const fs::path fetched = Fetched_Name(live);
    schema::create_database_file(schema::DatabaseFile::Data, fetched);
    std::string counters_as_text = schema::create_table_sql(schema::tables::S_DNO);
    replace_once(counters_as_text, "\"YYMM\" INTEGER PRIMARY KEY", "\"YYMM\" TEXT PRIMARY KEY");
    replace_once(counters_as_text, "\"NO\" INTEGER NOT NULL DEFAULT 0", "\"NO\" TEXT");
    sql(fetched,
        "INSERT INTO M_SYSTEM (Kno, JName, INSTALL_DATE, GTDATE) VALUES (1, '花の店', '2005-04-01', '2009-12-01');"
        "INSERT INTO T_URIKAKE (rowid, TSCD, GTDATE) VALUES (7, 2, '2009-12-31'), (3, 1, '2009-12-31');"
        "INSERT INTO T_NYUKIN (NNO, TSCD, KIN) VALUES (5, 1, 1000), (40, 1, 2000); DELETE FROM T_NYUKIN WHERE NNO = 40;"
        "DROP TABLE S_DNO; " +
            counters_as_text +
            "; INSERT INTO S_DNO VALUES ('1001', '41');"
            "CREATE TABLE sender_notes (note TEXT); INSERT INTO sender_notes VALUES ('直しました');"
            "CREATE TRIGGER no_slips BEFORE INSERT ON T_URIAGE BEGIN SELECT RAISE(ABORT, 'no'); END;"
            "CREATE VIEW slips AS SELECT * FROM T_URIAGE;"
            "CREATE UNIQUE INDEX one_name ON M_TOKUISAKI (TSNAME);"
            "CREATE INDEX broken ON T_URIAGE (abs(-9223372036854775807 - DNO));"
            "ALTER TABLE T_URIAGE ADD COLUMN sender TEXT NOT NULL DEFAULT 'x';"
            "DELETE FROM M_KZKBN WHERE KZKBN = 2;" +
            rewritten(schema::tables::M_KZKBN,
                      [](std::string& t) {
                          replace_once(t, "\"KZKBNNM\" TEXT", "\"KZKBNNM\" TEXT COLLATE NOCASE CHECK (KZKBN <> 2)");
                      }) +
            "PRAGMA user_version = 1;");

    Make_Received_Database(live, schema::DatabaseFile::Data);
    const fs::path received = Received_Name(live);
    EXPECT_EQ(listing(), std::vector<std::string>{"DATA.mdb-received"}) << "the download is gone";
    const fs::path own = sample_dir / "own.mdb";
    schema::create_database_file(schema::DatabaseFile::Data, own);
    EXPECT_EQ(schema_of(received), schema_of(own));
    EXPECT_EQ(sql(received,
                  "PRAGMA integrity_check; SELECT JName FROM M_SYSTEM;"
                  "SELECT rowid, TSCD FROM T_URIKAKE ORDER BY rowid;"
                  "SELECT YYMM, typeof(YYMM), NO, typeof(NO) FROM S_DNO;"
                  "SELECT seq FROM sqlite_sequence WHERE name = 'T_NYUKIN';"
                  "SELECT KZKBN, KZKBNNM FROM M_KZKBN ORDER BY KZKBN; PRAGMA user_version;"),
              "ok\n花の店\n3|1\n7|2\n1001|integer|41|integer\n40\n0|内税\n1|非課税\n2|外税\n1\n");
    // The payment saved next gets a number never given before.
    sql(received, "INSERT INTO T_NYUKIN (TSCD, KIN) VALUES (1, 500);");
    EXPECT_EQ(sql(received, "SELECT max(NNO) FROM T_NYUKIN;"), "41\n");
}

// A DATA.mdb of an older installation (without the columns and tables later
// versions added) is taken and brought up to date as a start does it: the
// slips sorted under their group, the customers' layout pattern, the
// settings' tax class, the standard layout patterns; its opening balances
// are still to be set right from its month rows.
TEST_F(ReceivedDatabases, AnOlderDataFileIsTakenAndBroughtUpToDate) {
    const fs::path live = dir / "DATA.mdb";
    const fs::path older = sample_dir / "older.mdb";
    sql(older,
        online_test::older_installation_script(schema::DatabaseFile::Data) +
            "INSERT INTO M_SYSTEM (Kno, JName, INSTALL_DATE, GTDATE) VALUES (1, '花の店', '2005-04-01', '2009-12-01');"
            "INSERT INTO M_TOKUISAKI (TSCD, TSNAME) VALUES (1, '山田');"
            "INSERT INTO M_KZKBN VALUES (0, '内税'), (1, '非課税');"
            "INSERT INTO T_URIAGE (DNO, UCHINO) VALUES (11001, 0), (11002, 11001);");
    // The same file as the start-up brings it up to date in place.
    const fs::path upgraded = sample_dir / "upgraded.mdb";
    fs::copy_file(older, upgraded);
    {
        platform::db::Database d(upgraded);
        schema::upgrade_data_file(d);
    }
    fs::copy_file(older, Fetched_Name(live));

    Make_Received_Database(live, schema::DatabaseFile::Data);
    const fs::path received = Received_Name(live);
    EXPECT_EQ(schema_of(received, "'table'"), schema_of(upgraded, "'table'"));
    EXPECT_EQ(sql(received,
                  "SELECT DNO, SORT1 FROM T_URIAGE ORDER BY DNO; SELECT INITKZKBN, AUTOCHECK FROM M_SYSTEM;"
                  "SELECT PTNNO, KSITE, INITZANFLG FROM M_TOKUISAKI; SELECT count(*) FROM M_SYSTEM_NOHINSHO_N;"
                  "SELECT KZKBNNM FROM M_KZKBN WHERE KZKBN = 2; PRAGMA user_version;"),
              "11001|11001\n11002|11001\n2|0\n1|0|\n9\n外税\n0\n");
}

// The room a received copy is counted at, read from the rows it copies
// before anything is written, against the most the copy and its journal
// took at once while it was made (looked at at every system call of a
// traced copy): never less, and within two hundredths beyond on files
// each of which weighs on one part of the count: a shop's own file (table
// and index pages); the same worn, a quarter of its slips and lines deleted
// here and there; one returned without the program's indexes, whose copy
// outgrows it; texts too long for a page (overflow pages); lines stored in
// no order of their key (a key made as the rows come, which fills its
// leaves less, once counted a fifth too large); numbers of every size and texts left out, and every text of a
// slip typed (what a record holds); slips of their indexed columns alone
// (index pages); the settings row alone (the schema's own pages and the
// journal of the indexes made); and an older installation's file, which
// the upgrade writes again beside its journal.
TEST_F(ReceivedDatabases, TheRoomACopyTakesIsCountedFromTheRowsItCopies) {
    const std::string settings =
        "INSERT INTO M_SYSTEM (Kno, JName, INSTALL_DATE, GTDATE) VALUES (1, '花の店', '2005-04-01', '2009-12-01');";
    const std::string shop =
        settings +
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
        "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, TSADDR, TSTEL1) SELECT i, '得意先' || i, "
        "'東京都千代田区丸の内' || i || '丁目', '03-' || (i * 7919 % 10000) FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
        "INSERT INTO T_URIAGE (DNO, CNCD, UCHINO, HTDATE, SORT1, TDNAME, TDADDR, HINMEI, TOTAL) "
        "SELECT i, i * 7919 % 1500, i, printf('2009-%02d-%02d', i * 31 % 12 + 1, i * 17 % 28 + 1), i, "
        "'お届け先' || i, hex(randomblob(40)), hex(randomblob(30)), i * 37 % 50000 FROM n;"
        "INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, TANKA, KIN) "
        "SELECT DNO, e.v, 'バラ' || (DNO % 40), 1, 3000, 3000 FROM T_URIAGE, (SELECT 1 AS v UNION SELECT 2) e;";
    const std::string worn = "DELETE FROM T_URIAGE WHERE DNO % 4 = 0; DELETE FROM T_URIAGES WHERE DNO % 4 = 0;";
    const std::string without_indexes =
        "DROP INDEX T_URIAGE_CNCD; DROP INDEX T_URIAGE_UCHINO; DROP INDEX T_URIAGE_HTDATE; DROP INDEX T_URIAGE_SORT1;"
        "VACUUM;";
    // Full-width texts of 100 to 255 characters in eight columns: a record
    // of up to 6 KB, beyond a page.
    const std::string long_texts =
        settings +
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200), "
        "t(i, x) AS (SELECT i, replace(hex(zeroblob(100 + i * 37 % 156)), '00', 'あ') FROM n) "
        "INSERT INTO T_URIAGE (DNO, TDNAME, TDADDR, TDBIKO, CNNAME, CNADDR, HINMEI, BIKO, FDBUN) "
        "SELECT i, x, x, x, substr(x, 20), substr(x, 40), x, substr(x, 60), x FROM t;";
    // Lines added to slips in no order, their key (slip, line) made as
    // they come.
    const std::string lines_in_no_order =
        settings +
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 29999) "
        "INSERT INTO T_URIAGES (DNO, EDA, SU, KIN) SELECT i * 7919 % 10007 + 1, i / 10007 + 1, 1, i FROM n;";
    // Payments of amounts from 0 to hundreds of billions, some owed back,
    // their texts left out.
    const std::string numbers =
        settings +
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
        "INSERT INTO T_URIAGE (DNO, NEN, CNCD, SHOKEI, KZGAKU, TAX, TOTAL, SNO, NNO, TNO, UCHINO, SORT1) "
        "SELECT i, i % 2, i % 300, i * 1000003, -i * 977, i % 128, i * i * 10007, i * 31, i % 70000, "
        "-(i % 3), i * 7, i FROM n;";
    // Slips of their indexed columns alone: the indexes take most of the copy.
    const std::string keys_alone =
        settings +
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
        "INSERT INTO T_URIAGE (DNO, CNCD, UCHINO, HTDATE, SORT1) SELECT i, i * 7919 % 1500, i * 31 % 40000, "
        "printf('2009-%02d-%02d', i * 31 % 12 + 1, i * 17 % 28 + 1), i * 7 % 40000 FROM n;";
    // Slips with every text typed, of 20 to 26 full-width characters: what
    // a record's header says of each text.
    const std::string every_text_typed =
        settings +
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000), "
        "t(i, x) AS (SELECT i, replace(hex(zeroblob(20 + i % 7)), '00', 'あ') FROM n) "
        "INSERT INTO T_URIAGE (DNO, TDNAME, TDKANA, TDZIP, TDADDR, TDTEL1, TDTEL2, TDTEL3, TDBIKO, CNNAME, CNKANA, "
        "CNZIP, CNADDR, CNTEL1, CNTEL2, CNTEL3, CNMAIL, HINMEI, JCDATE, HTDATE, HTTIME, SKDATE, NYDATE, SSDATE, "
        "SBDATE, KSDATE, ONO, FDBUN, BIKO, TOKI1, TOKI2, TOKI3, YOUCD) "
        "SELECT i, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x FROM t;";
    struct Case {
        const char* what;
        bool older;
        std::string rows;
        std::uintmax_t thousandths;  // how far beyond the most taken the count may be
    };
    const Case cases[] = {
        {"a shop's own file", false, shop, 20},
        {"worn", false, shop + worn, 20},
        {"without the program's indexes", false, shop + without_indexes, 20},
        {"texts too long for a page", false, long_texts, 15},
        {"lines in no order of their key", false, lines_in_no_order, 45},
        {"numbers of every size, texts left out", false, numbers, 20},
        {"slips of their indexed columns alone", false, keys_alone, 20},
        {"the settings row alone", false, settings, 20},
        {"every text of a slip typed", false, every_text_typed, 20},
        // Only never counted short: what the upgrade's rewrite takes is not
        // foretold, and it is counted at three times what it writes.
        {"an older installation's", true,
         settings +
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
             "INSERT INTO T_URIAGE (DNO, CNCD, UCHINO, HTDATE, HINMEI) SELECT i, i * 7919 % 1500, i, '2009-10-01', "
             "hex(randomblob(30)) FROM n;",
         2000},
    };
    const fs::path live = dir / "DATA.mdb", counted_file = sample_dir / "counted";
    const auto bytes_of = [](const fs::path& file) {
        std::error_code ec;
        const std::uintmax_t bytes = fs::file_size(file, ec);
        return ec ? 0 : bytes;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path fetched = Fetched_Name(live), copy = Received_Name(live);
        if (c.older)
            sql(fetched, online_test::older_installation_script(schema::DatabaseFile::Data));
        else
            schema::create_database_file(schema::DatabaseFile::Data, fetched);
        sql(fetched, c.rows);
        std::uintmax_t most = 0;
        const testsupport::StepOutcome made = testsupport::run_traced(
            [&] {
                Make_Received_Database(live, schema::DatabaseFile::Data, [&](std::uintmax_t bytes) {
                    testsupport::write_file(counted_file, std::to_string(bytes));
                });
            },
            [&](int) {
                most = std::max(most, bytes_of(copy) + bytes_of(copy.string() + "-journal"));
                return testsupport::AtStop::Go_On;
            });
        if (made == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "tracing a child is not allowed here";
        ASSERT_EQ(made, testsupport::StepOutcome::Ended);
        const std::uintmax_t counted = std::stoull(testsupport::read_file(counted_file));
        EXPECT_GE(counted, most);
        EXPECT_LE(counted, most + most * c.thousandths / 1000 + (16 << 10)) << "the copy took " << most;
        clear();
    }
}

// The last payment number handed out is carried as its number, also when
// the file keeps it as digits in text; a value that is no number cannot say
// which numbers were given and the file is refused. Fifty payments, the last
// number given 100: the next payment is 101, never 51 again.
TEST_F(ReceivedDatabases, TheLastNumberHandedOutIsReadAsItsNumberOrTheFileIsRefused) {
    const fs::path live = dir / "DATA.mdb";
    const fs::path shop = sample_dir / "data.mdb";
    schema::create_database_file(schema::DatabaseFile::Data, shop);
    sql(shop,
        "INSERT INTO M_SYSTEM (Kno, JName, INSTALL_DATE, GTDATE) VALUES (1, '花の店', '2005-04-01', '2009-12-01');"
        "WITH RECURSIVE n(p) AS (SELECT 1 UNION ALL SELECT p + 1 FROM n WHERE p < 50) "
        "INSERT INTO T_NYUKIN (NNO, TSCD, KIN) SELECT p, 1, 100 FROM n;");
    struct Case {
        const char* seq;   // as SQL
        std::string next;  // the number of the next payment; empty: refused
    };
    const Case cases[] = {
        {"100", "101\n"}, {"'100'", "101\n"}, {"100.0", "101\n"}, {"'50'", "51\n"},
        {"'百'", ""},     {"NULL", ""},       {"x'3130'", ""},    {"'100 and more'", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seq);
        fs::copy_file(shop, Fetched_Name(live));
        sql(Fetched_Name(live), std::string("UPDATE sqlite_sequence SET seq = ") + c.seq + " WHERE name = 'T_NYUKIN';");
        try {
            Make_Received_Database(live, schema::DatabaseFile::Data);
            EXPECT_NE(c.next, "") << "taken";
            sql(Received_Name(live), "INSERT INTO T_NYUKIN (TSCD, KIN) VALUES (1, 500);");
            EXPECT_EQ(sql(Received_Name(live), "SELECT max(NNO) FROM T_NYUKIN;"), c.next);
        } catch (const platform::net::FtpError& e) {
            EXPECT_EQ(c.next, "") << e.what();
            EXPECT_EQ(std::string(e.what()),
                      "DATA.mdb の表 T_NYUKIN が最後に付けた番号（sqlite_sequence）が数値ではありません。");
        }
        clear();
    }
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
