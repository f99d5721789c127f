// The database files of a new installation, inspected with the sqlite3 tool.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/core/schema/database_files.h"
#include "app/core/schema/schema_tables.h"
#include "sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace {

using orvane::schema::create_database_file;
using orvane::schema::DatabaseFile;
using orvane::schema::file_name;
using schema_test::columns;
using schema_test::lines;
using schema_test::sqlite;
using Lines = std::vector<std::string>;

// Each test gets a fresh temporary folder holding the five files a new installation creates.
class NewInstallation : public ::testing::Test {
protected:
    void SetUp() override {
        for (DatabaseFile which : orvane::schema::kAllDatabaseFiles) create_database_file(which, path(which));
    }
    std::filesystem::path path(DatabaseFile which) const { return dir_ / std::string(file_name(which)); }

    testsupport::TempDir dir_;
};

// Leaves out the names that begin with sqlite, which SQLite reserves for its own bookkeeping
// tables, so that only the program's tables are compared.
std::set<std::string> user_tables(const std::filesystem::path& file) {
    const Lines names = lines(file, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    return {names.begin(), names.end()};
}

// The sets must match exactly, so an extra table in a file fails the test just as a missing one
// does.
TEST_F(NewInstallation, EachFileHoldsExactlyItsTables) {
    const std::set<std::string> data = {"M_SYSTEM",
                                        "M_SYSTEM_NOHINSHO",
                                        "M_SYSTEM_NOHINSHO_N",
                                        "M_TOKUISAKI",
                                        "M_TODOKE",
                                        "M_HINSHU",
                                        "M_YOTO",
                                        "M_TANI",
                                        "M_SHOHIN",
                                        "M_NYHOHO",
                                        "M_SIME",
                                        "M_KSHOHO",
                                        "M_SKHOHO",
                                        "M_KZHOHO",
                                        "M_KZKBN",
                                        "M_URKBN",
                                        "J_MEMO",
                                        "S_DNO",
                                        "S_SNO",
                                        "T_URIAGE",
                                        "T_URIAGES",
                                        "T_SEIKYU",
                                        "T_NYUKIN",
                                        "T_URIKAKE",
                                        "T_TEIKI",
                                        "J_HACHU_MIKAKUNIN",
                                        "T_TUKISIME"};
    const std::set<std::string> old_data = {"T_URIAGE", "T_URIAGES", "T_SEIKYU", "T_NYUKIN", "T_URIKAKE"};
    const std::set<std::string> temp = {"T_URIAGE",  "T_URIAGES",     "W_SEIKYU",   "W_SEIKYUS",
                                        "W_URIKAKE", "W_MOTOCHO",     "W_MIKAISHU", "W_LABELSHEET",
                                        "W_JUHACHU", "W_JFTD_UPLOAD", "W_KAIIN"};
    EXPECT_EQ(user_tables(path(DatabaseFile::Data)), data);
    EXPECT_EQ(user_tables(path(DatabaseFile::OldData)), old_data);
    EXPECT_EQ(user_tables(path(DatabaseFile::Temp)), temp);
    // Each of the postal and relay files carries a VER table of its own besides its two tables.
    EXPECT_EQ(user_tables(path(DatabaseFile::Zip)), (std::set<std::string>{"M_ZIP", "M_JIGYOSHO", "VER"}));
    EXPECT_EQ(user_tables(path(DatabaseFile::Jftd)), (std::set<std::string>{"M_JFTD_MEIBO", "M_TODOFUKEN", "VER"}));
    // integrity_check prints the single line "ok" when it finds nothing wrong and lists the
    // problems otherwise.
    for (DatabaseFile which : orvane::schema::kAllDatabaseFiles)
        EXPECT_EQ(lines(path(which), "PRAGMA integrity_check"), Lines{"ok"}) << file_name(which);
}

// Lists unite the slip tables of the files with SELECT *, and slips move
// between them whole: the columns must match in name and order everywhere.
TEST_F(NewInstallation, SlipTablesMatchColumnForColumnInAllThreeFiles) {
    // The expected order is compared element by element, so a column moved to another position
    // fails the test just as a missing one does.
    const Lines slip = {"DNO",    "NEN",    "URKBN",  "TDCD",   "TDNAME", "TDKANA", "TDZIP",  "TDADDR", "TDTEL1",
                        "TDTEL2", "TDTEL3", "TDBIKO", "CNCD",   "CNNAME", "CNKANA", "CNZIP",  "CNADDR", "CNTEL1",
                        "CNTEL2", "CNTEL3", "CNMAIL", "KSHOHO", "HINSHU", "YOTO",   "HINMEI", "SHOKEI", "KZGAKU",
                        "TAX",    "TOTAL",  "JCDATE", "HTDATE", "HTTIME", "HTFLG",  "SKDATE", "NYDATE", "SSDATE",
                        "SBDATE", "KSDATE", "SNO",    "NNO",    "TNO",    "ONO",    "FDBUN",  "BIKO",   "TOKI1",
                        "TOKI2",  "TOKI3",  "UCHINO", "YOUCD",  "SORT1",  "CDNO",   "KAIJI"};
    const Lines lines_table = {"DNO", "EDA", "SHCD", "SHNAME", "SU", "TANI", "TANKA", "KIN", "KZKBN"};
    // Guards the long literal itself, so that a name dropped or added by mistake shows up as a
    // miscount.
    ASSERT_EQ(slip.size(), 52u);
    for (DatabaseFile which : {DatabaseFile::Data, DatabaseFile::OldData, DatabaseFile::Temp}) {
        EXPECT_EQ(columns(path(which), "T_URIAGE"), slip) << file_name(which);
        EXPECT_EQ(columns(path(which), "T_URIAGES"), lines_table) << file_name(which);
    }
    // The archive's invoice, payment and balance tables must equal the live ones column for
    // column, whatever their columns are. The three checks after the loop then fix what those
    // columns are.
    for (const char* table : {"T_SEIKYU", "T_NYUKIN", "T_URIKAKE"})
        EXPECT_EQ(columns(path(DatabaseFile::Data), table), columns(path(DatabaseFile::OldData), table)) << table;
    EXPECT_EQ(columns(path(DatabaseFile::Data), "T_SEIKYU"),
              (Lines{"SNO", "TSCD", "SMDATE", "SKDATE", "CNNAME", "CNKANA", "CNZIP", "CNADDR", "ZENZAN", "NYUKIN",
                     "KAIAGE", "TAX", "TOTAL", "SKHOHO"}));
    EXPECT_EQ(columns(path(DatabaseFile::Data), "T_NYUKIN"),
              (Lines{"NNO", "TSCD", "NYDATE", "NYHOHO", "KIN", "NEBIKI", "BIKO", "SNO"}));
    EXPECT_EQ(columns(path(DatabaseFile::Data), "T_URIKAKE"),
              (Lines{"TSCD", "GTDATE", "ZENZAN", "NYUKIN", "URIAGE", "TAX", "TOZAN", "MISEIKYU"}));
    // The staging copy of the member directory has exactly its columns.
    EXPECT_EQ(columns(path(DatabaseFile::Temp), "W_KAIIN"), columns(path(DatabaseFile::Jftd), "M_JFTD_MEIBO"));
}

// Checks only that each name is present, not its position. A name must match exactly, so "Tax" and
// "Taxkbn" are separate columns.
TEST_F(NewInstallation, SettingsAndCustomersHaveTheColumnsTheProgramReads) {
    const Lines settings = columns(path(DatabaseFile::Data), "M_SYSTEM");
    for (const char* column :
         {"Kno",       "FUNC",  "Tax",      "Taxkbn",   "Logo1",    "Logo7",        "Kshoho",    "Skhoho",   "Kzhoho",
          "INITKZKBN", "Urkbn", "UrMeisai", "JFTDurl",  "MECD",     "INSTALL_DATE", "GTDATE",    "JTESU",    "JTosi",
          "JName",     "JUid",  "JPass",    "PRINTER1", "PRINTER4", "NOHINSHO",     "SEIKYUSHO", "AUTOCHECK"})
        EXPECT_NE(std::find(settings.begin(), settings.end(), column), settings.end()) << column;
    // Only the count is checked for these two tables, not the names.
    EXPECT_EQ(columns(path(DatabaseFile::Data), "M_SYSTEM_NOHINSHO").size(), 14u);
    EXPECT_EQ(columns(path(DatabaseFile::Data), "M_SYSTEM_NOHINSHO_N"),
              (Lines{"PTNNO", "PTNNAME", "SEQNO", "DENSHU", "TD_PRINT", "CN_PRINT", "KZ_PRINT", "PR_COLOR"}));
    EXPECT_EQ(columns(path(DatabaseFile::Data), "M_SIME"), (Lines{"SIME", "BIKO", "CHECK"}));
    EXPECT_EQ(columns(path(DatabaseFile::Temp), "W_MOTOCHO").size(), 20u);
}

// Columns the program relies on but never writes: what a row gets when it
// is inserted without them.
struct DefaultCase {
    // The kind of file the script runs on, inside the fixture's folder.
    DatabaseFile file;
    // Several statements separated by semicolons; only the final SELECT prints rows.
    const char* script;  // inserts, then one SELECT
    // The SELECT's rows as the sqlite3 tool prints them, one line each, with values joined by "|".
    Lines expected;
};

// quote() prints a text value in single quotes and NULL as NULL. That tells an empty string ('')
// apart from a column with no value, which the plain list output would both show as nothing.
TEST_F(NewInstallation, ColumnDefaultsTheProgramReliesOn) {
    // The T_NYUKIN case inserts two rows without NNO and reads them back numbered 1 and 2. The
    // OldDATA.mdb case gives NNO 7 itself, and that value is read back unchanged.
    const DefaultCase cases[] = {
        {DatabaseFile::Data,
         "INSERT INTO T_URIAGE (DNO) VALUES (19040001); SELECT SNO, NNO, TNO, HTFLG FROM T_URIAGE;",
         {"0|0|0|0"}},
        {DatabaseFile::Data,
         "INSERT INTO T_NYUKIN (TSCD, KIN) VALUES (1, 1000); INSERT INTO T_NYUKIN (TSCD, KIN) VALUES (1, 500);"
         "SELECT NNO, SNO, NEBIKI FROM T_NYUKIN ORDER BY NNO;",
         {"1|0|0", "2|0|0"}},
        {DatabaseFile::Data,
         "INSERT INTO M_SYSTEM (Kno) VALUES (0); SELECT Taxkbn, Tax, INITKZKBN, AUTOCHECK, JTESU FROM M_SYSTEM;",
         {"0|10|2|0|525"}},
        {DatabaseFile::Data,
         "INSERT INTO M_TOKUISAKI (TSCD, TSNAME) VALUES (1, 'a');"
         "SELECT PTNNO, KSITE, quote(INITZANFLG), quote(COMMENT), quote(InitZan), ZAN, KSHOHO FROM M_TOKUISAKI;",
         {"1|0|''|NULL|NULL|0|0"}},
        {DatabaseFile::Data,
         "INSERT INTO M_SYSTEM_NOHINSHO DEFAULT VALUES; SELECT TD_PRINT1, KZ_PRINT3 FROM M_SYSTEM_NOHINSHO;",
         {"0|0"}},
        {DatabaseFile::OldData,
         "INSERT INTO T_NYUKIN (NNO, TSCD) VALUES (7, 1); SELECT NNO, SNO FROM T_NYUKIN;",
         {"7|0"}},
        {DatabaseFile::Temp,
         "INSERT INTO W_SEIKYU (TSCD) VALUES (1); SELECT SIMEFLG, PRINTFLG, SNO, TOTAL FROM W_SEIKYU;",
         {"-1|-1|0|0"}},
        {DatabaseFile::Temp,
         "INSERT INTO W_URIKAKE (TSCD, ZENZAN) VALUES (1, 100); SELECT NYUKIN, URIAGE, TAX, MISEIKYU FROM W_URIKAKE;",
         {"0|0|0|0"}},
        {DatabaseFile::Temp,
         "INSERT INTO W_JFTD_UPLOAD (ORDNO) VALUES (19040001);"
         "SELECT FLG, SU, KIN, TANI, shokeihi, FUTAN, quote(Tanto) FROM W_JFTD_UPLOAD;",
         {"-1|1|0|001|0|0|NULL"}},
        {DatabaseFile::Temp,
         "INSERT INTO W_JUHACHU (DNO, KINGAKU) VALUES (1, 3000); SELECT TESURYO, SYOKEIHI, HONBUFUTAN FROM W_JUHACHU;",
         {"0|0|0"}},
        {DatabaseFile::Temp,
         "INSERT INTO W_LABELSHEET (CD) VALUES (5); SELECT FLG, KAISU, KIN FROM W_LABELSHEET;",
         {"-1|0|0"}},
    };
    // Cases on the same kind of file share that file, but each one inserts into a table no other
    // case touches, so every SELECT sees only the row its own script inserted.
    for (const DefaultCase& c : cases) EXPECT_EQ(lines(path(c.file), c.script), c.expected) << c.script;
}

TEST_F(NewInstallation, CodeMastersShipWithTheRowsTheProgramRecognises) {
    const auto data = path(DatabaseFile::Data);
    // ORDER BY 1 sorts by the first column, the code, so the expected lines are in code order.
    EXPECT_EQ(lines(data, "SELECT * FROM M_KZKBN ORDER BY 1"), (Lines{"0|内税", "1|非課税", "2|外税"}));
    EXPECT_EQ(lines(data, "SELECT * FROM M_URKBN ORDER BY 1"), (Lines{"0|自店", "1|J発注", "2|J発注1件扱"}));
    EXPECT_EQ(lines(data, "SELECT * FROM M_KSHOHO ORDER BY 1"), (Lines{"0|現金", "1|売掛"}));
    EXPECT_EQ(lines(data, "SELECT * FROM M_SKHOHO ORDER BY 1"), (Lines{"0|繰越請求", "1|単発請求"}));
    // Exactly one method with code 0 must exist; its name is not checked.
    EXPECT_EQ(lines(data, "SELECT count(*) FROM M_KZHOHO WHERE KZHOHO = 0"), Lines{"1"});
    // The invoice run preselects "末日"; customers without a closing day show "なし".
    EXPECT_EQ(lines(data, "SELECT \"CHECK\" FROM M_SIME WHERE BIKO IN ('末日', 'なし')"), (Lines{"-1", "-1"}));
    for (const char* table : {"M_HINSHU", "M_YOTO", "M_TANI"}) {
        // A code table must not ship empty, and no row may have a JFLG other than -1.
        EXPECT_NE(lines(data, std::string("SELECT count(*) FROM ") + table), Lines{"0"}) << table;
        EXPECT_EQ(lines(data, std::string("SELECT count(*) FROM ") + table + " WHERE JFLG <> -1"), Lines{"0"}) << table;
    }
    // The relay order screen's presets: purpose 60, kinds 10 and 60.
    EXPECT_EQ(lines(data, "SELECT YOTONM FROM M_YOTO WHERE YOTO = 60"), Lines{"その他"});
    EXPECT_EQ(lines(data, "SELECT HINSHU FROM M_HINSHU WHERE HINSHU IN (10, 60) ORDER BY 1"), (Lines{"10", "60"}));
    // The settings row is made at the first start, with that day's date and
    // the default printer, not by the installation.
    EXPECT_EQ(lines(data, "SELECT count(*) FROM M_SYSTEM"), Lines{"0"});
    EXPECT_EQ(lines(data, "SELECT count(*) FROM M_SYSTEM_NOHINSHO"), Lines{"0"});
}

TEST_F(NewInstallation, TheTwoStandardLayoutPatternsAndTheirIndex) {
    const auto data = path(DatabaseFile::Data);
    // Ordering by rowid returns the rows in the order they were inserted: pattern 1 has three
    // lines, pattern 2 has six, and SEQNO counts from 0 within each.
    EXPECT_EQ(lines(data, "SELECT * FROM M_SYSTEM_NOHINSHO_N ORDER BY rowid"),
              (Lines{"1|標準１頁伝票|0|0|1|1|1|22", "1|標準１頁伝票|1|5|1|1|1|11", "1|標準１頁伝票|2|2|1|1|0|41",
                     "2|標準２頁伝票|0|0|1|1|1|22", "2|標準２頁伝票|1|1|1|1|1|11", "2|標準２頁伝票|2|2|1|1|0|41",
                     "2|標準２頁伝票|3|3|1|1|0|12", "2|標準２頁伝票|4|4|1|1|1|21", "2|標準２頁伝票|5|6|1|1|1|51"}));
    EXPECT_EQ(lines(data, "SELECT name FROM pragma_index_info('PTN_INDEX')"), (Lines{"PTNNO", "SEQNO"}));
    // A single row means PTN_INDEX is the only index on the table, and a 0 means it allows
    // duplicate keys.
    EXPECT_EQ(lines(data, "SELECT \"unique\" FROM pragma_index_list('M_SYSTEM_NOHINSHO_N')"), Lines{"0"});
}

TEST_F(NewInstallation, RelayDirectoryShipsThe47Prefectures) {
    const auto jftd = path(DatabaseFile::Jftd);
    // count and count(DISTINCT) both at 47 rule out duplicate codes. min '01' printed with its
    // leading zero shows the codes are stored as zero-padded text.
    EXPECT_EQ(lines(jftd, "SELECT count(*), count(DISTINCT CD), min(CD), max(CD) FROM M_TODOFUKEN"),
              Lines{"47|47|01|47"});
    // Picks the codes at both ends and two in the middle, ordered by code.
    EXPECT_EQ(lines(jftd, "SELECT \"都道府県\" FROM M_TODOFUKEN WHERE CD IN ('01', '13', '14', '47') ORDER BY CD"),
              (Lines{"北海道", "東京都", "神奈川県", "沖縄県"}));
    EXPECT_EQ(lines(jftd, "SELECT count(*) FROM M_JFTD_MEIBO"), Lines{"0"});
}

// One edition older than any postal-code file, so that the first live
// update offers the dictionary; its tables empty until then.
TEST_F(NewInstallation, PostalDictionaryShipsOneOldEditionAndItsEmptyTables) {
    const auto zip = path(DatabaseFile::Zip);
    // Read back exactly as stored.
    EXPECT_EQ(lines(zip, "SELECT Version FROM VER"), Lines{"1998-01-01 00:00:00"});
    EXPECT_EQ(lines(zip, "SELECT (SELECT count(*) FROM M_ZIP), (SELECT count(*) FROM M_JIGYOSHO)"), Lines{"0|0"});
    // The business-office table has three columns, in this order.
    EXPECT_EQ(columns(zip, "M_JIGYOSHO"), (Lines{"ZIP", "ADDR", "NAME"}));
}

// The key a table is read by, as the description gives it, is the one
// SQLite made of it (a check of a fetched file compares with the former).
TEST_F(NewInstallation, EachTablesKeyIsTheOneItsDescriptionGives) {
    for (DatabaseFile which : orvane::schema::kAllDatabaseFiles) {
        for (const orvane::schema::Table* table : orvane::schema::tables::tables_of(which)) {
            SCOPED_TRACE(std::string(file_name(which)) + " " + std::string(table->name));
            Lines described;
            for (std::string_view column : orvane::schema::primary_key_of(*table)) described.emplace_back(column);
            EXPECT_EQ(lines(path(which), "SELECT name FROM pragma_table_info('" + std::string(table->name) +
                                             "') WHERE pk > 0 ORDER BY pk"),
                      described);
        }
    }
    // Two direct cases: a key given as a table constraint reads back in the constraint's order,
    // and a table without a key gives an empty list.
    EXPECT_EQ(orvane::schema::primary_key_of(orvane::schema::tables::T_URIAGES),
              (std::vector<std::string_view>{"DNO", "EDA"}));
    EXPECT_TRUE(orvane::schema::primary_key_of(orvane::schema::tables::M_JFTD_MEIBO).empty());
}

// Creating the five files must leave nothing else in the folder.
TEST_F(NewInstallation, NothingButTheFiveFilesIsLeftInTheFolder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"DATA.mdb", "OldDATA.mdb", "Temp.Mdb", "Zip.mdb", "JFTD.mdb"}));
}

// The folder holds a file of that name before creation is asked for: the call must throw and the
// bytes must be left exactly as written.
TEST(DatabaseFileCreation, AnExistingFileIsNeverOverwritten) {
    testsupport::TempDir dir;
    const auto file = dir / "DATA.mdb";
    testsupport::write_file(file, "the shop's data");
    EXPECT_ANY_THROW(create_database_file(DatabaseFile::Data, file));
    EXPECT_EQ(testsupport::read_file(file), "the shop's data");
}

}  // namespace
