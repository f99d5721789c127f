// The start-up upgrade on hand-made older files, written and read back with
// the sqlite3 tool.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/schema/database_files.h"
#include "app/core/schema/schema_upgrade.h"
#include "platform/db/database.h"
#include "sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace {

using platform::db::Database;
using schema_test::columns;
using schema_test::dump;
using schema_test::lines;
using schema_test::sqlite;
using Lines = std::vector<std::string>;

// The slip table of an older file: the number, the relay parent and the
// fields every slip has had that the slip list shows and filters.
#define OLDER_SLIPS                                                                                                 \
    "CREATE TABLE T_URIAGE (DNO INTEGER PRIMARY KEY, UCHINO INTEGER, URKBN INTEGER, KSHOHO INTEGER, CNCD INTEGER, " \
    "HTDATE TEXT, CNNAME TEXT, TDNAME TEXT, HINMEI TEXT, TOTAL INTEGER"

// Its columns, then those an upgrade added.
Lines slip_columns(std::initializer_list<const char*> added) {
    Lines all{"DNO", "UCHINO", "URKBN", "KSHOHO", "CNCD", "HTDATE", "CNNAME", "TDNAME", "HINMEI", "TOTAL"};
    all.insert(all.end(), added.begin(), added.end());
    return all;
}

// DATA.mdb of an older installation: none of the later columns, no layout
// patterns, the name of tax class 0 changed and tax class 2 deleted.
const char* const kOlderData = R"(
CREATE TABLE M_SYSTEM (Kno INTEGER, Tax INTEGER, Taxkbn INTEGER);
INSERT INTO M_SYSTEM VALUES (1, 5, 0);
CREATE TABLE M_TOKUISAKI (TSCD INTEGER PRIMARY KEY, TSNAME TEXT, InitZan INTEGER);
INSERT INTO M_TOKUISAKI VALUES (1, 'Aoki', NULL), (2, 'Baba', 1000);
CREATE TABLE M_KZKBN (KZKBN INTEGER, KZKBNNM TEXT);
INSERT INTO M_KZKBN VALUES (0, 'うちぜい'), (1, '非課税');
CREATE TABLE M_SHOHIN (SHCD INTEGER, SHNAME TEXT, TANI INTEGER, TANKA INTEGER, KZKBN INTEGER);
INSERT INTO M_SHOHIN VALUES (10, 'バラ', 1, 300, 2);
)" OLDER_SLIPS R"();
INSERT INTO T_URIAGE (DNO, UCHINO) VALUES (19040001, 0), (19040002, 19040001), (19040003, NULL);
)";

const char* const kOlderArchive = OLDER_SLIPS R"();
INSERT INTO T_URIAGE (DNO, UCHINO) VALUES (18120001, 0), (18120002, 18120001);
)";

const char* const kOlderTemp = OLDER_SLIPS R"();
INSERT INTO T_URIAGE (DNO, UCHINO) VALUES (19040002, 19040001);
CREATE TABLE W_SEIKYU (TSCD INTEGER, SNO INTEGER);
INSERT INTO W_SEIKYU VALUES (7, 0);
CREATE TABLE W_SEIKYUS (TSCD INTEGER, EDA INTEGER);
CREATE TABLE W_LABELSHEET (CD INTEGER, SIMEI TEXT, YUBIN TEXT, JYUSHO TEXT, FLG INTEGER, KAISU INTEGER);
)";

class OlderFiles : public ::testing::Test {
protected:
    void SetUp() override {
        sqlite(data_, kOlderData);
        sqlite(old_, kOlderArchive);
        sqlite(temp_, kOlderTemp);
    }

    void upgrade_all() {
        Database data(data_), old_data(old_), temp(temp_);
        orvane::schema::upgrade_data_file(data);
        orvane::schema::upgrade_archive_file(old_data);
        orvane::schema::upgrade_work_file(temp);
    }

    testsupport::TempDir dir_;
    std::filesystem::path data_ = dir_ / "DATA.mdb";
    std::filesystem::path old_ = dir_ / "OldDATA.mdb";
    std::filesystem::path temp_ = dir_ / "Temp.Mdb";
};

TEST_F(OlderFiles, LaterColumnsAreAppendedInOrderAndFilled) {
    upgrade_all();
    EXPECT_EQ(columns(data_, "M_SYSTEM"), (Lines{"Kno", "Tax", "Taxkbn", "INITKZKBN", "AUTOCHECK"}));
    EXPECT_EQ(lines(data_, "SELECT INITKZKBN, AUTOCHECK FROM M_SYSTEM"), Lines{"2|0"});
    EXPECT_EQ(columns(data_, "M_TOKUISAKI"),
              (Lines{"TSCD", "TSNAME", "InitZan", "INITZANFLG", "PTNNO", "COMMENT", "KSITE", "INITZANKYU"}));
    // An older installation's file: what its closes may have taken over of
    // each opening balance (a Null one counts 0) is kept.
    EXPECT_EQ(lines(data_,
                    "SELECT TSCD, quote(INITZANFLG), PTNNO, quote(COMMENT), KSITE, INITZANKYU FROM M_TOKUISAKI "
                    "ORDER BY 1"),
              (Lines{"1|''|1|NULL|0|0", "2|''|1|NULL|0|1000"}));
    EXPECT_EQ(columns(data_, "M_SHOHIN"), (Lines{"SHCD", "SHNAME", "TANI", "TANKA", "KZKBN", "PRTFLG"}));
    EXPECT_EQ(lines(data_, "SELECT PRTFLG FROM M_SHOHIN"), Lines{"0"});
    EXPECT_EQ(columns(temp_, "W_SEIKYUS"), (Lines{"TSCD", "EDA", "TAX"}));
    // What the invoice run's gathering records for its commit.
    EXPECT_EQ(columns(temp_, "W_SEIKYU"), (Lines{"TSCD", "SNO", "SIME", "ZENSNO"}));
    EXPECT_EQ(lines(temp_, "SELECT TSCD, quote(SIME), ZENSNO FROM W_SEIKYU"), Lines{"7|NULL|0"});
    // Only the one missing label-sheet column is added.
    EXPECT_EQ(columns(temp_, "W_LABELSHEET"), (Lines{"CD", "SIMEI", "YUBIN", "JYUSHO", "FLG", "KAISU", "KIN"}));
}

// The relay upload table of an earlier work file gets the slip's relay
// number and day sent as chosen, which the send reads; a work file without
// the table is left without it.
TEST_F(OlderFiles, TheRelayUploadTableGetsTheColumnsTheSendReads) {
    upgrade_all();
    EXPECT_EQ(lines(temp_, "SELECT count(*) FROM sqlite_master WHERE name = 'W_JFTD_UPLOAD'"), Lines{"0"});
    sqlite(temp_, "CREATE TABLE W_JFTD_UPLOAD (FLG INTEGER, ORDNO INTEGER); INSERT INTO W_JFTD_UPLOAD VALUES (-1, 7);");
    upgrade_all();
    EXPECT_EQ(columns(temp_, "W_JFTD_UPLOAD"), (Lines{"FLG", "ORDNO", "CDNO", "SSDATE"}));
    EXPECT_EQ(lines(temp_, "SELECT ORDNO, quote(CDNO), quote(SSDATE) FROM W_JFTD_UPLOAD"), Lines{"7|NULL|NULL"});
}

TEST_F(OlderFiles, SlipsSortUnderTheirOwnNumberOrTheirGroupsParent) {
    upgrade_all();
    for (const auto& file : {data_, old_, temp_})
        EXPECT_EQ(columns(file, "T_URIAGE"), slip_columns({"SORT1", "CDNO", "KAIJI"})) << file;
    // A slip whose UCHINO was never written sorts under itself.
    EXPECT_EQ(lines(data_, "SELECT DNO, SORT1 FROM T_URIAGE ORDER BY DNO"),
              (Lines{"19040001|19040001", "19040002|19040001", "19040003|19040003"}));
    EXPECT_EQ(lines(old_, "SELECT DNO, SORT1 FROM T_URIAGE ORDER BY DNO"),
              (Lines{"18120001|18120001", "18120002|18120001"}));
    // The print copy gets the column but no fill.
    EXPECT_EQ(lines(temp_, "SELECT quote(SORT1) FROM T_URIAGE"), Lines{"NULL"});
    // The slip list's order has its index in the live file and the archive,
    // with the fields the list shows and filters after it.
    for (const auto& file : {data_, old_})
        EXPECT_EQ(lines(file, "SELECT name || ' ' || \"desc\" FROM pragma_index_xinfo('T_URIAGE_SORT1') WHERE key"),
                  (Lines{"SORT1 1", "DNO 0", "URKBN 0", "KSHOHO 0", "CNCD 0", "HTDATE 0", "CNNAME 0", "TDNAME 0",
                         "HINMEI 0", "TOTAL 0"}))
            << file;
    EXPECT_EQ(lines(temp_, "SELECT count(*) FROM pragma_index_list('T_URIAGE')"), Lines{"0"});
}

// The invoice run reads its work tables back one customer at a time: each
// read must find its rows through an index, in a new work file and in one
// upgraded from before the index, or the run grows with the square of the
// shop.
TEST_F(OlderFiles, WorkTablesReadByCustomerHaveTheirIndex) {
    upgrade_all();
    const auto fresh = dir_ / "New.Mdb";
    orvane::schema::create_database_file(orvane::schema::DatabaseFile::Temp, fresh);
    for (const auto& file : {temp_, fresh})
        EXPECT_THAT(lines(file, "EXPLAIN QUERY PLAN SELECT * FROM W_SEIKYUS WHERE TSCD = 1 ORDER BY TSCD, EDA"),
                    ::testing::Contains(::testing::HasSubstr("USING INDEX W_SEIKYUS_TSCD")))
            << file;
    EXPECT_THAT(lines(fresh, "EXPLAIN QUERY PLAN UPDATE W_SEIKYU SET PRINTFLG = 0 WHERE TSCD = 1"),
                ::testing::Contains(::testing::HasSubstr("USING INDEX W_SEIKYU_TSCD")));
}

TEST_F(OlderFiles, TaxClassesAndLayoutPatternsAreEstablished) {
    upgrade_all();
    EXPECT_EQ(lines(data_, "SELECT * FROM M_KZKBN ORDER BY KZKBN"), (Lines{"0|内税", "1|非課税", "2|外税"}));
    EXPECT_EQ(lines(data_, "SELECT PTNNO, count(*), min(PTNNAME) FROM M_SYSTEM_NOHINSHO_N GROUP BY PTNNO"),
              (Lines{"1|3|標準１頁伝票", "2|6|標準２頁伝票"}));
    EXPECT_EQ(lines(data_, "SELECT name FROM pragma_index_info('PTN_INDEX')"), (Lines{"PTNNO", "SEQNO"}));
    // No other table is created but the record of relay sends without a
    // known outcome and the record of month-end closes, empty (and SQLite's
    // own counter of its numbers).
    EXPECT_EQ(lines(data_, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (Lines{"J_HACHU_MIKAKUNIN", "M_KZKBN", "M_SHOHIN", "M_SYSTEM", "M_SYSTEM_NOHINSHO_N", "M_TOKUISAKI",
                     "T_TUKISIME", "T_URIAGE", "sqlite_sequence"}));
    EXPECT_EQ(columns(data_, "J_HACHU_MIKAKUNIN"), (Lines{"ID", "DNO", "STARTED", "TAG", "ENDED"}));
    EXPECT_EQ(columns(data_, "T_TUKISIME"), (Lines{"GTDATE", "DNO"}));
    EXPECT_EQ(lines(data_, "SELECT count(*) FROM T_TUKISIME"), Lines{"0"});
}

TEST_F(OlderFiles, ASecondRunChangesNothing) {
    upgrade_all();
    const std::string data = dump(data_), old_data = dump(old_), temp = dump(temp_);
    upgrade_all();
    EXPECT_EQ(dump(data_), data);
    EXPECT_EQ(dump(old_), old_data);
    EXPECT_EQ(dump(temp_), temp);
}

TEST_F(OlderFiles, NullFillsAndTaxClassesAreReestablishedAtEveryStart) {
    upgrade_all();
    sqlite(data_, R"(
        INSERT INTO M_TOKUISAKI (TSCD, TSNAME, INITZANFLG, PTNNO, KSITE) VALUES (3, 'Chiba', NULL, NULL, NULL);
        UPDATE M_SYSTEM SET INITKZKBN = NULL, AUTOCHECK = NULL;
        UPDATE M_KZKBN SET KZKBNNM = 'changed' WHERE KZKBN = 0;
        DELETE FROM M_KZKBN WHERE KZKBN = 2;
        DELETE FROM M_SYSTEM_NOHINSHO_N;
        UPDATE T_URIAGE SET SORT1 = NULL WHERE DNO = 19040002;
    )");
    upgrade_all();
    EXPECT_EQ(lines(data_, "SELECT quote(INITZANFLG), PTNNO, KSITE FROM M_TOKUISAKI WHERE TSCD = 3"), Lines{"''|1|0"});
    EXPECT_EQ(lines(data_, "SELECT INITKZKBN, AUTOCHECK FROM M_SYSTEM"), Lines{"2|0"});
    EXPECT_EQ(lines(data_, "SELECT * FROM M_KZKBN ORDER BY KZKBN"), (Lines{"0|内税", "1|非課税", "2|外税"}));
    // An existing pattern table is left alone even when empty, and the SORT1
    // fill runs only when the column is new.
    EXPECT_EQ(lines(data_, "SELECT count(*) FROM M_SYSTEM_NOHINSHO_N"), Lines{"0"});
    EXPECT_EQ(lines(data_, "SELECT quote(SORT1) FROM T_URIAGE WHERE DNO = 19040002"), Lines{"NULL"});
}

TEST(SchemaUpgrade, TaxClassTwoIsInsertedOnceAndANullNameIsLeftAlone) {
    testsupport::TempDir dir;
    const auto data = dir / "DATA.mdb";
    sqlite(data, std::string(kOlderData) + R"(
        DELETE FROM M_KZKBN;
        INSERT INTO M_KZKBN VALUES (0, NULL), (1, 'a'), (3, 'b'), (4, 'c'), (5, 'd');
    )");
    {
        Database db(data);
        orvane::schema::upgrade_data_file(db);
    }
    EXPECT_EQ(lines(data, "SELECT KZKBN, quote(KZKBNNM) FROM M_KZKBN WHERE KZKBN IN (0, 2) ORDER BY 1"),
              (Lines{"0|NULL", "2|'外税'"}));
    EXPECT_EQ(lines(data, "SELECT count(*) FROM M_KZKBN"), Lines{"6"});
}

// A file this program wrote before it kept the opening balance an older
// installation may have taken over: its customers' opening balances were
// taken over with a note or not at all, and may have changed since, so
// nothing is kept for them.
TEST(SchemaUpgrade, OnlyAnOlderInstallationsOpeningBalancesAreKeptAsItsClosesLeftThem) {
    testsupport::TempDir dir;
    const auto data = dir / "DATA.mdb";
    sqlite(data, std::string(kOlderData) + R"(
        ALTER TABLE M_TOKUISAKI ADD COLUMN INITZANFLG TEXT DEFAULT '';
        UPDATE M_TOKUISAKI SET INITZANFLG = '200904' WHERE TSCD = 2;
    )");
    {
        Database db(data);
        orvane::schema::upgrade_data_file(db);
        orvane::schema::upgrade_data_file(db);
    }
    EXPECT_EQ(lines(data, "SELECT TSCD, quote(INITZANFLG), quote(INITZANKYU) FROM M_TOKUISAKI ORDER BY 1"),
              (Lines{"1|''|NULL", "2|'200904'|NULL"}));
}

TEST(SchemaUpgrade, SlipsWithTheSortKeyButNoRelayNumberGetOnlyTheRelayColumns) {
    testsupport::TempDir dir;
    const auto file = dir / "OldDATA.mdb";
    sqlite(file, OLDER_SLIPS ", SORT1 INTEGER); INSERT INTO T_URIAGE (DNO, UCHINO, SORT1) VALUES (1, 0, NULL);");
    {
        Database db(file);
        orvane::schema::upgrade_archive_file(db);
    }
    EXPECT_EQ(columns(file, "T_URIAGE"), slip_columns({"SORT1", "CDNO", "KAIJI"}));
    EXPECT_EQ(lines(file, "SELECT quote(SORT1) FROM T_URIAGE"), Lines{"NULL"});
}

// A file holding the disclosure key without the relay slip number gets the
// one it lacks instead of failing on a duplicate column.
TEST(SchemaUpgrade, ADisclosureKeyWithoutTheRelayNumberGetsOnlyTheNumber) {
    testsupport::TempDir dir;
    const auto file = dir / "OldDATA.mdb";
    sqlite(file, OLDER_SLIPS ", SORT1 INTEGER, KAIJI TEXT);");
    {
        Database db(file);
        orvane::schema::upgrade_archive_file(db);
    }
    EXPECT_EQ(columns(file, "T_URIAGE"), slip_columns({"SORT1", "KAIJI", "CDNO"}));
}

TEST(SchemaUpgrade, AFailingStepLeavesItsFileAsItWas) {
    testsupport::TempDir dir;
    const auto data = dir / "DATA.mdb";
    // No M_SHOHIN: the last step fails after the earlier ones changed much.
    sqlite(data, std::string(kOlderData) + "DROP TABLE M_SHOHIN;");
    const std::string before = dump(data);
    {
        Database db(data);
        EXPECT_THROW(orvane::schema::upgrade_data_file(db), platform::db::DbError);
    }
    EXPECT_EQ(dump(data), before);
}

TEST(SchemaUpgrade, FilesOfANewInstallationAreAlreadyUpToDate) {
    using orvane::schema::DatabaseFile;
    testsupport::TempDir dir;
    const auto data = dir / "DATA.mdb", old_data = dir / "OldDATA.mdb", temp = dir / "Temp.Mdb";
    orvane::schema::create_database_file(DatabaseFile::Data, data);
    orvane::schema::create_database_file(DatabaseFile::OldData, old_data);
    orvane::schema::create_database_file(DatabaseFile::Temp, temp);
    const std::string before_data = dump(data), before_old = dump(old_data), before_temp = dump(temp);
    {
        Database d(data), o(old_data), t(temp);
        orvane::schema::upgrade_data_file(d);
        orvane::schema::upgrade_archive_file(o);
        orvane::schema::upgrade_work_file(t);
    }
    EXPECT_EQ(dump(data), before_data);
    EXPECT_EQ(dump(old_data), before_old);
    EXPECT_EQ(dump(temp), before_temp);
}

}  // namespace

// The relay order screen presets purpose 60 and kind 10: an older file gets
// them, and kind 60, only where the code is still free; a code in use keeps
// its own name and relay flag.
TEST(SchemaUpgrade, RelayPresetCodesAreAddedOnlyWhereTheCodeIsFree) {
    testsupport::TempDir dir;
    const auto data = dir / "DATA.mdb";
    sqlite(data, std::string(kOlderData) + R"(
        CREATE TABLE M_HINSHU (HINSHU INTEGER, HINSHUNM TEXT, JFLG INTEGER);
        INSERT INTO M_HINSHU VALUES (1, 'アレンジメント', -1), (10, '自家製', 0), (99, 'その他', -1);
        CREATE TABLE M_YOTO (YOTO INTEGER, YOTONM TEXT, JFLG INTEGER);
        INSERT INTO M_YOTO VALUES (1, 'お誕生日', -1), (99, 'その他', -1);
    )");
    for (int run = 0; run < 2; ++run) {
        Database db(data);
        orvane::schema::upgrade_data_file(db);
    }
    EXPECT_EQ(lines(data, "SELECT * FROM M_HINSHU ORDER BY HINSHU"),
              (Lines{"1|アレンジメント|-1", "10|自家製|0", "60|その他|-1", "99|その他|-1"}));
    EXPECT_EQ(lines(data, "SELECT * FROM M_YOTO ORDER BY YOTO"),
              (Lines{"1|お誕生日|-1", "60|その他|-1", "99|その他|-1"}));
}
