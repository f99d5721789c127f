// What the layout screens and the settings screen's maintenance buttons keep
// on real files: the sample slip of the test print (its 52 + 9 columns read
// with the sqlite3 tool), the patterns' store and delete, their colour codes,
// the data counts, and the check and change of the database folder.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <fstream>
#include <functional>

#include "app/core/data/database_paths.h"
#include "app/core/program/app_path.h"
#include "app/core/program/shutdown.h"
#include "app/core/records/system_records.h"
#include "app/masters/tests/masters_fixture.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/settings/b_batch.h"
#include "app/settings/database_folder.h"
#include "app/settings/layout_patterns.h"
#include "app/settings/layout_test_print.h"
#include "app/settings/maintenance_actions.h"
#include "app/settings/settings_actions.h"
#include "app/settings/table_count.h"
#include "platform/forms/line_text_box.h"
#include "testsupport/background_process.h"

using namespace orvane;
using namespace masters_test::screen;
namespace fs = std::filesystem;
using std::chrono::January;

namespace {

class LayoutData : public masters_test::MastersTest {
protected:
    void TearDown() override {
        // Each button name these tests bind is given an empty action before the base teardown
        // runs, so an action installed by Maintenance_Actions_Install in one test is not found by
        // the next.
        for (const char* b : {"N1", "DbBtn", "S1", "S2", "S3"}) Set_Settings_Action(b, {});
        MastersTest::TearDown();
    }
    fs::path temp_mdb() const { return pf / "DataBase" / "Temp.Mdb"; }
    // Calls Close_Databases before every query, then splits the output of sql() at newlines into
    // one string per row. Columns arrive joined by '|', so a value holding a line break would
    // split one row into two.
    std::vector<std::string> temp_rows(const std::string& query) {
        Close_Databases();
        std::vector<std::string> lines;
        std::istringstream in(sql(temp_mdb(), query));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(LayoutData, TheSampleSlipFillsEveryColumnOfTheHeaderAndFiveLinesUnderOneNumber) {
    // A header and one line already exist under number 5. After the write, the checks below find a
    // single header and all lines under 17019999, so Sample_Slip_Write replaces what was there
    // rather than adding to it.
    sql(temp_mdb(), "INSERT INTO T_URIAGE (DNO) VALUES (5); INSERT INTO T_URIAGES (DNO, EDA) VALUES (5, 1);");
    // The two kinds differ only in TDCD|CNCD (0|0 against 999999|999999), in whether the time and
    // the four texts are filled, and in the address. Every other expected value is shared.
    const struct {
        Sample_Slip_Kind kind;
        std::string codes, time_and_texts, address;
    } variants[] = {
        {Sample_Slip_Kind::Pattern, "0|0",
         "午前中|お誕生日おめでとう！<CRLF>もうこんなに大きくなったんですね。|赤を基本としてお願いします。|"
         "バラを多めに入れてください。|黄色は使用しないで下さい。",
         "060-0001|北海道札幌市中央区北一条西１－１|北海道札幌市中央区北一条西１－１　オルバビル３Ｆ"},
        {Sample_Slip_Kind::Preprinted, "999999|999999", "NULL|NULL|NULL|NULL|NULL",
         "060-0042|北海道札幌市中央区北一条西１－１|北海道札幌市中央区北一条西１－１"},
    };
    // Both kinds are written into the same Temp database one after the other. The single-row
    // results for the second kind show that the first kind's rows are gone too.
    for (const auto& v : variants) {
        SCOPED_TRACE(static_cast<int>(v.kind));
        // The number comes from Sample_Slip_Number(1, 2007-01-31): shop 1, then yymm "0701" read
        // as the number 701, then 9999, giving 17019999. The same day fills NEN, JCDATE and
        // HTDATE.
        Sample_Slip_Write(Temp_Db(), v.kind, 1, std::chrono::year{2007} / January / 31);
        // Pins the table shapes at 52 and 9 columns, so a column added to either table shows up
        // here before the column lists below go stale.
        EXPECT_EQ(temp_rows("SELECT count(*) FROM pragma_table_info('T_URIAGE'); "
                            "SELECT count(*) FROM pragma_table_info('T_URIAGES');"),
                  (std::vector<std::string>{"52", "9"}));
        // The amounts agree with one another: SHOKEI 23810 plus TAX 1190 is the TOTAL of 25000,
        // and KZGAKU equals that TOTAL.
        EXPECT_EQ(temp_rows("SELECT DNO, NEN, URKBN, TDCD, CNCD, KSHOHO, HINSHU, YOTO, HINMEI, SHOKEI, KZGAKU, TAX, "
                            "TOTAL, JCDATE, HTDATE, HTFLG, SNO, NNO, TNO, ONO, BIKO, UCHINO, SORT1 FROM T_URIAGE;"),
                  std::vector<std::string>{"17019999|2007|0|" + v.codes +
                                           "|1|10|10|お誕生日アレンジメント|23810|25000|1190|25000|2007-01-31|"
                                           "2007-01-31|0|0|0|0|123456|備考が印刷されます。|0|0"});
        // ".nullvalue NULL" makes the sqlite3 tool print NULL for the Preprinted kind's empty
        // texts. The CRLF in FDBUN is swapped for a marker so that temp_rows does not split the
        // row at it.
        EXPECT_EQ(temp_rows(".nullvalue NULL\nSELECT ifnull(HTTIME, 'NULL'), replace(FDBUN, char(13, 10), "
                            "'<CRLF>'), TOKI1, TOKI2, TOKI3 FROM T_URIAGE;"),
                  std::vector<std::string>{v.time_and_texts});
        EXPECT_EQ(temp_rows("SELECT TDZIP, TDADDR, CNADDR FROM T_URIAGE;"), std::vector<std::string>{v.address});
        // CNNAME also holds a CRLF, and it gets the same marker. The three parts of the
        // destination phone are joined with '-' and the three parts of the other phone are joined
        // with nothing.
        EXPECT_EQ(temp_rows("SELECT TDNAME, replace(CNNAME, char(13, 10), '<CRLF>'), CNZIP, TDTEL1 || '-' || TDTEL2 "
                            "|| '-' || TDTEL3, CNTEL1 || CNTEL2 || CNTEL3 FROM T_URIAGE;"),
                  std::vector<std::string>{"株式会社オルバ商事|株式会社オルバ商事<CRLF>　総務部　花子様|060-0001|"
                                           "011-1234-5678|01112345678"});
        // The columns the sample does not name stay Null.
        EXPECT_EQ(temp_rows("SELECT count(*) FROM T_URIAGE WHERE TDKANA IS NULL AND TDBIKO IS NULL AND CNKANA IS "
                            "NULL AND CNMAIL IS NULL AND SKDATE IS NULL AND NYDATE IS NULL AND SSDATE IS NULL AND "
                            "SBDATE IS NULL AND KSDATE IS NULL AND YOUCD IS NULL AND CDNO IS NULL AND KAIJI IS NULL;"),
                  std::vector<std::string>{"1"});
        // Aggregates prove the five lines are EDA 1 to 5 under one number with identical names. SU
        // sums to 5 and KIN sums to 25000, which is 5 times TANKA 5000 and matches the header
        // TOTAL.
        EXPECT_EQ(temp_rows("SELECT group_concat(EDA), min(DNO), max(DNO), sum(KIN), min(SHNAME), max(SHNAME), "
                            "sum(SU), sum(TANI), max(TANKA), max(SHCD), max(KZKBN) FROM T_URIAGES;"),
                  std::vector<std::string>{"1,2,3,4,5|17019999|17019999|25000|お誕生日アレンジメント|"
                                           "お誕生日アレンジメント|5|5|5000|0|0"});
    }
}

// Each expected number is the shop number, then yymm read as a number with its leading zero
// dropped, then 9999. For example, 3 with 2010-12 gives "3" + "1012" + "9999" = 310129999.
TEST_F(LayoutData, TheSampleNumberJoinsShopYymmReadAsANumberAnd9999) {
    using namespace std::chrono;
    const struct {
        int kno;
        Date day;
        std::int64_t number;
    } cases[] = {
        {1, year{2007} / January / 1, 17019999},
        {1, year{2001} / January / 31, 11019999},
        {3, year{2010} / December / 15, 310129999},
        {32767, year{2099} / December / 31, 3276799129999},  // beyond 32 bits
    };
    for (const auto& c : cases) EXPECT_EQ(Sample_Slip_Number(c.kno, c.day), c.number) << c.kno;
}

TEST_F(LayoutData, ColourCodesAreTheTenOfTheTable) {
    // The colour depends on the tens digit of the code, from 1 to 5, with a units digit of 1 or 2.
    // Any other code, including 0, 10, 13, 61, negatives and three digits, has no colour.
    const std::pair<int, std::optional<platform::forms::OleColor>> cases[] = {
        {11, 0xFF0000},     {12, 0xFF0000},     {21, 0x008000},      {22, 0x008000},
        {31, 0x004080},     {32, 0x004080},     {41, 0x0080FF},      {42, 0x0080FF},
        {51, 0x000000},     {52, 0x000000},     {0, std::nullopt},   {10, std::nullopt},
        {13, std::nullopt}, {61, std::nullopt}, {-11, std::nullopt}, {111, std::nullopt}};
    for (const auto& [code, colour] : cases) {
        EXPECT_EQ(Pattern_Color_Value(code), colour) << code;
        // Only a code with a colour and a units digit of 1 is filled. So 41 is filled and 42 is
        // not, although both map to 0x0080FF.
        EXPECT_EQ(Pattern_Color_Filled(code), colour.has_value() && code % 10 == 1) << code;
    }
}

TEST_F(LayoutData, PatternsAreStoredWholeOrNotAtAll) {
    // With the table empty, Pattern_Next_Number starts at 1.
    data_sql("DELETE FROM M_SYSTEM_NOHINSHO_N;");
    EXPECT_EQ(Pattern_Next_Number(Data_Db()), 1);
    const std::vector<Pattern_Row> rows{Denshu_Defaults(2), Denshu_Defaults(6)};
    // With the flag false, the number 99 passed in is ignored and the next free number, 1, is
    // returned. The quote in the name is stored unchanged.
    EXPECT_EQ(Pattern_Store(Data_Db(), false, 99, "a'b", rows), 1) << "a new number, whatever is on screen";
    // Rows are stored in vector order as SEQNO 0 and 1. TD_PRINT, CN_PRINT, KZ_PRINT and PR_COLOR
    // come from Denshu_Defaults for kinds 2 and 6.
    EXPECT_EQ(data_rows("SELECT PTNNO, PTNNAME, SEQNO, DENSHU, TD_PRINT, CN_PRINT, KZ_PRINT, PR_COLOR FROM "
                        "M_SYSTEM_NOHINSHO_N ORDER BY SEQNO;"),
              (std::vector<std::string>{"1|a'b|0|2|1|1|0|41", "1|a'b|1|6|1|1|1|51"}));

    // Refused patterns change nothing: no name, no copies, a kind twice, seven copies.
    const std::vector<std::pair<std::string, std::vector<Pattern_Row>>> refused{
        {"  ", rows},
        {"x", {}},
        {"x", {Denshu_Defaults(1), Denshu_Defaults(1)}},
        {"x", std::vector<Pattern_Row>(7, Denshu_Defaults(0))},
    };
    // Each refusal throws std::invalid_argument before anything is written, so pattern 1 still
    // loads as the rows stored above.
    for (const auto& [name, copies] : refused) {
        EXPECT_THROW(Pattern_Store(Data_Db(), true, 1, name, copies), std::invalid_argument) << name;
        EXPECT_EQ(Pattern_Load(Data_Db(), 1), rows);
    }
    // A write that fails half-way leaves the old rows.
    data_sql(
        "CREATE TRIGGER refuse BEFORE INSERT ON M_SYSTEM_NOHINSHO_N WHEN NEW.SEQNO = 1 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_THROW(Pattern_Store(Data_Db(), true, 1, "new", {Denshu_Defaults(0), Denshu_Defaults(4)}),
                 platform::db::DbError);
    // The old two rows survive the failed half-written replacement, so the delete and the inserts
    // take effect together or not at all.
    EXPECT_EQ(Pattern_Load(Data_Db(), 1), rows);
    // Pattern 1 cannot be deleted and is refused with std::invalid_argument.
    EXPECT_THROW(Pattern_Delete(Data_Db(), 1), std::invalid_argument) << "the default pattern";
}

TEST_F(LayoutData, CountsShowWithThousandsAndZeroAndTheDictionaryDates) {
    // The recursive CTE inserts 1234 sales headers, which is enough to need a thousands separator.
    // Two customers are added beside them.
    data_sql(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1234) "
        "INSERT INTO T_URIAGE (DNO) SELECT i FROM n; INSERT INTO M_TOKUISAKI (TSCD) VALUES (1), (2);");
    old_sql("INSERT INTO T_SEIKYU (SNO) VALUES (7);");
    // The JFTD edition '2009-04-30 13:05:00' is expected to show as the date alone, without
    // leading zeros: 2009/4/30.
    sql(pf / "DataBase" / "JFTD.mdb", "DELETE FROM VER; INSERT INTO VER (Version) VALUES ('2009-04-30 13:05:00');");
    // Zip.mdb loses its VER row but gains a postal code, and its box keeps "before", so the box is
    // left untouched when there is no VER row.
    sql(pf / "DataBase" / "Zip.mdb", "DELETE FROM VER; INSERT INTO M_ZIP (ZIP) VALUES ('0600000');");
    pf::Screen settings("F_System");
    const char* boxes[] = {"TOKUISAKI", "TODOKESAKI", "URIAGEN", "URIAGEO", "URIAGET", "NYUKINN", "NYUKINO",
                           "NYUKINT",   "SEIKYUN",    "SEIKYUO", "SEIKYUT", "JFTDVER", "ZIPVER"};
    // Every box starts as "before", so a box the count leaves alone is told apart from one set to
    // an empty string or "0 件".
    for (const char* name : boxes) {
        auto* box = new pf::LineTextBox(&settings);
        pf::name_control(box, name);
        box->setText(QStringLiteral("before"));
    }
    Table_Count(settings);
    std::vector<std::string> shown;
    for (const char* name : boxes) shown.push_back(settings.control_as<QLineEdit>(name)->text().toStdString());
    // Each table shows new, old and total counts. Sales show 1,234 new plus 0 old as 1,234, and
    // bills show 0 new plus 1 old as 1.
    EXPECT_EQ(shown, (std::vector<std::string>{"2 件", "0 件", "1,234 件", "0 件", "1,234 件", "0 件", "0 件", "0 件",
                                               "0 件", "1 件", "1 件", "2009/4/30", "before"}));
    EXPECT_EQ(Count_Text(1234567), "1,234,567 件");
}

// A missing or damaged file leaves its own boxes empty and is named once;
// everything else is shown. A dictionary without postal codes shows no
// edition, whatever its VER row says.
TEST_F(LayoutData, CountsShowWhatTheReadableFilesHoldAndNameTheOthers) {
    const fs::path folder = pf / "DataBase";
    const char* boxes[] = {"TOKUISAKI", "URIAGEN", "URIAGEO", "URIAGET", "JFTDVER", "ZIPVER"};
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::vector<std::string> shown;  // the boxes above, in their order
        std::string told;
    } cases[] = {
        {"the installation's files", [] {}, {"0 件", "0 件", "0 件", "0 件", "before", ""}, ""},
        {"a dictionary with postal codes",
         [&] { sql(folder / "Zip.mdb", "INSERT INTO M_ZIP (ZIP) VALUES ('0600000');"); },
         {"0 件", "0 件", "0 件", "0 件", "before", "1998/1/1"},
         ""},
        {"no JFTD.mdb", [&] { fs::remove(folder / "JFTD.mdb"); }, {"0 件", "0 件", "0 件", "0 件", "", ""}, "JFTD.mdb"},
        {"a damaged Zip.mdb and no OldDATA.mdb",
         [&] {
             // 4096 bytes of 'x' leave a file that exists but is not a readable database.
             std::ofstream(folder / "Zip.mdb", std::ios::trunc) << std::string(4096, 'x');
             fs::remove(folder / "OldDATA.mdb");
         },
         {"0 件", "0 件", "", "", "before", ""},
         "Zip.mdb、OldDATA.mdb"},
    };
    // JFTD.mdb, Zip.mdb and OldDATA.mdb are saved once and copied back before each case, because
    // the cases delete or damage them.
    const fs::path saved = root.path() / "saved";
    fs::create_directories(saved);
    Close_Databases();
    for (const char* file : {"JFTD.mdb", "Zip.mdb", "OldDATA.mdb"})
        fs::copy_file(folder / file, saved / file, fs::copy_options::overwrite_existing);
    for (const auto& c : cases) {
        Close_Databases();
        for (const char* file : {"JFTD.mdb", "Zip.mdb", "OldDATA.mdb"})
            fs::copy_file(saved / file, folder / file, fs::copy_options::overwrite_existing);
        c.prepare();
        pf::Screen settings("F_System");
        for (const char* name : boxes) {
            auto* box = new pf::LineTextBox(&settings);
            pf::name_control(box, name);
            box->setText(QStringLiteral("before"));
        }
        pf::DialogScript script;
        std::string told;
        // The message is only captured when one is expected. The size check below then shows that
        // no message at all appears otherwise.
        if (!c.told.empty()) balloon(script, &told);
        Table_Count(settings);
        settle();
        std::vector<std::string> shown;
        for (const char* name : boxes) shown.push_back(settings.control_as<QLineEdit>(name)->text().toStdString());
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(script.shown().size(), c.told.empty() ? 0u : 1u) << c.name;
        if (!c.told.empty()) {
            // rfind with position 0 checks that the text starts with the file names followed by
            // the phrase. Two unreadable files share one message and are joined by "、".
            EXPECT_EQ(told.rfind(c.told + "を読み込めないため", 0), 0u) << c.name << ": " << told;
        }
    }
}

TEST_F(LayoutData, OnlyADataMdbTheNextStartCanOpenIsTakenAsTheNewFolder) {
    // A directory named like the file checks that the choice goes by the selected file, not by
    // folder names.
    const fs::path other = root.path() / "other shop" / "data.mdb";  // a folder named like the file
    fs::create_directories(other);
    create_database(program_fixture::DatabaseFile::Data, other);
    create_database(program_fixture::DatabaseFile::OldData, other);
    const fs::path lower = root.path() / "lower";
    fs::create_directories(lower);
    // Only a lowercase data.mdb is present here, so this case relies on a file system that tells
    // cases apart.
    fs::copy_file(other / "DATA.mdb", lower / "data.mdb");
    const fs::path broken = root.path() / "broken";
    fs::create_directories(broken);
    std::ofstream(broken / "DATA.mdb") << "no database";
    const fs::path alone = root.path() / "alone";  // the archive was not copied along
    create_database(program_fixture::DatabaseFile::Data, alone);
    const fs::path broken_archive = root.path() / "broken archive";
    create_database(program_fixture::DatabaseFile::Data, broken_archive);
    std::ofstream(broken_archive / "OldDATA.mdb") << std::string(4096, 'x');
    const fs::path whole = root.path() / "whole";
    // This folder holds every database file, so no JFTD.mdb needs creating. The folder above lacks
    // one, so create_jftd is true for it.
    for (auto which : orvane::schema::kAllDatabaseFiles) create_database(which, whole);
    // The path of the file in use is upper-cased letter by letter. The case below expects
    // Unchanged, so matching against the current file ignores case.
    std::string in_use = Data_Mdb_Path;
    for (char& c : in_use) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    const struct {
        fs::path chosen;
        Db_Folder_Choice::Kind kind;
        std::string folder;
        bool create_jftd;
    } cases[] = {
        {other / "DATA.mdb", Db_Folder_Choice::Folder, other.string(), true},
        {whole / "DATA.mdb", Db_Folder_Choice::Folder, whole.string(), false},
        {Data_Mdb_Path, Db_Folder_Choice::Unchanged, "", false},
        {in_use, Db_Folder_Choice::Unchanged, "", false},  // the file in use, spelt otherwise
        {other / "OldDATA.mdb", Db_Folder_Choice::Refused, "", false},
        {lower / "data.mdb", Db_Folder_Choice::Refused, "", false},  // the start looks for DATA.mdb
        {broken / "DATA.mdb", Db_Folder_Choice::Refused, "", false},
        {alone / "DATA.mdb", Db_Folder_Choice::Refused, "", false},
        {broken_archive / "DATA.mdb", Db_Folder_Choice::Refused, "", false},
        {other / "missing.mdb", Db_Folder_Choice::Unchanged, "", false},
    };
    for (const auto& c : cases) {
        const Db_Folder_Choice choice = Db_Folder_Check(c.chosen.string(), Data_Mdb_Path);
        EXPECT_EQ(choice.kind, c.kind) << c.chosen;
        EXPECT_EQ(choice.folder, c.folder) << c.chosen;
        // A message is set exactly for Refused choices. A missing file counts as Unchanged and has
        // no message.
        EXPECT_EQ(choice.kind == Db_Folder_Choice::Refused, !choice.message.empty()) << c.chosen;
        EXPECT_EQ(choice.create_jftd, c.create_jftd) << c.chosen;
    }
    EXPECT_EQ(Db_Folder_Check((alone / "DATA.mdb").string(), Data_Mdb_Path).message,
              "選択したﾌｫﾙﾀﾞにOldDATA.mdbがありません。DATA.mdbと一緒にOldDATA.mdbも同じﾌｫﾙﾀﾞに置いて下さい。");
}

TEST_F(LayoutData, ARefusedFileIsToldAndAskedNothing) {
    SetAppPath((pf / "DataBase").string(), "DbPath");
    Maintenance_Actions_Install();
    QWidget settings;
    auto* button = new QPushButton(&settings);
    button->setObjectName("DbBtn");
    pf::DialogScript script;
    std::string told;
    // Picking OldDATA.mdb instead of DATA.mdb is refused before any confirming question.
    script.choose_file((pf / "DataBase" / "OldDATA.mdb").string());
    balloon(script, &told);
    Settings_Action_Run(*button);
    settle();
    EXPECT_EQ(told, "接続先はDATA.MDBを選択して下さい。");
    EXPECT_EQ(script.unanswered(), 0u);
    // The two dialogs shown are the file chooser and the balloon, so no yes/no question is asked.
    EXPECT_EQ(script.shown().size(), 2u) << "no question";
    // DbPath keeps its old folder and the program is not ended after a refusal.
    EXPECT_EQ(GetAppPath("DbPath"), (pf / "DataBase").string());
    EXPECT_EQ(Program_End_Status(), std::nullopt);
}

TEST_F(LayoutData, AnAcceptedFolderIsStoredAndTheProgramEndsThroughItsShutDown) {
    const fs::path other = root.path() / "Shop";
    create_database(program_fixture::DatabaseFile::Data, other);
    create_database(program_fixture::DatabaseFile::OldData, other);
    Maintenance_Actions_Install();
    QWidget settings;
    auto* button = new QPushButton(&settings);
    button->setObjectName("DbBtn");
    pf::DialogScript script;
    script.choose_file((other / "DATA.mdb").string());
    // The Yes answers the confirming question. Without it, the script would have no answer for the
    // second dialog.
    script.answer(pf::MsgResult::Yes);
    Settings_Action_Run(*button);
    settle();
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].title, "接続先変更");
    EXPECT_EQ(script.shown()[1].text,
              "ﾃﾞｰﾀﾃﾞｰｽを" + (other / "DATA.mdb").string() + "に変更します。\n一度ｼｽﾃﾑを終了します。");
    // DbPath stores the folder of the chosen file, not the file itself.
    EXPECT_EQ(GetAppPath("DbPath"), other.string());
    EXPECT_EQ(Program_End_Status(), 0);
    // The member directory the folder lacked is there for the next start,
    // empty but whole.
    EXPECT_EQ(sql(other / "JFTD.mdb", "PRAGMA integrity_check; SELECT count(*) FROM M_JFTD_MEIBO;"), "ok\n0\n");
    // No file named .creating-JFTD.mdb is left beside the new JFTD.mdb.
    EXPECT_FALSE(fs::exists(other / ".creating-JFTD.mdb"));
}

// The layout button opens the screen of the chosen slip form; the purge
// counts again only after a run; the backup warns of a missing folder and
// of another program holding DATA.mdb, and opens all the same.
TEST_F(LayoutData, TheLayoutPurgeAndBackupButtons) {
    Maintenance_Actions_Install();
    pf::Screen settings("F_System");
    for (const char* name : {"N1", "S1", "S2"}) {
        auto* b = new QPushButton(&settings);
        pf::name_control(b, name);
    }
    auto* count = new pf::LineTextBox(&settings);
    pf::name_control(count, "URIAGEN");
    // Only NOHINSHO 0 opens F_System_Nohinsho. Both -1 and 1 open F_System_Nohinsho2, and 2 opens
    // no screen.
    const std::pair<int, const char*> forms[] = {
        {-1, "F_System_Nohinsho2"}, {0, "F_System_Nohinsho"}, {1, "F_System_Nohinsho2"}, {2, nullptr}};
    for (const auto& [nohinsho, screen] : forms) {
        System_Rec.NOHINSHO = nohinsho;
        pf::DialogScript script;
        // Clicking EXIT closes the opened layout screen so that the run returns. With no screen
        // expected, no action is queued.
        if (screen) script.act([](QWidget& s) { pf::click_control(s, "EXIT"); });
        Settings_Action_Run(*settings.control_as<QWidget>("N1"));
        settle();
        ASSERT_EQ(script.shown().size(), screen ? 1u : 0u) << nohinsho;
        if (screen) {
            EXPECT_EQ(script.shown()[0].text, screen);
        }
    }

    for (bool ran : {false, true}) {
        count->setText(QStringLiteral("old"));
        pf::DialogScript script;
        script.act([ran](QWidget& s) {
            // Setting Batch_Done inside the purge screen stands for a finished run. The sales
            // count box is only refreshed to "0 件" in that case.
            if (ran) Batch_Done = true;
            pf::click_control(s, "EXIT");
        });
        Settings_Action_Run(*settings.control_as<QWidget>("S2"));
        settle();
        EXPECT_EQ(count->text().toStdString(), ran ? "0 件" : "old");
    }

    // No DbPath, and DATA.mdb held by another program throughout.
    const testsupport::TempDir dir("backup-lock");
    const fs::path script_file = dir / "hold.py", ready = dir / "ready", release = dir / "release";
    // The helper takes a shared flock on the path with "-lock" appended to DATA.mdb, touches the
    // ready file, and holds the lock until the release file appears.
    testsupport::write_file(script_file, R"(import fcntl, os, sys, time
lock = open(sys.argv[1] + "-lock", "a")
fcntl.flock(lock, fcntl.LOCK_SH)
open(sys.argv[2], "w").close()
while not os.path.exists(sys.argv[3]):
    time.sleep(0.05)
)");
    for (bool held : {false, true}) {
        // An empty DbPath gives the "not found" warning. The real folder together with the held
        // lock gives the "in use" warning.
        SetAppPath(held ? (pf / "DataBase").string() : std::string(), "DbPath");
        std::optional<testsupport::BackgroundProcess> holder;
        if (held) {
            holder.emplace(testsupport::python_command(script_file, {(pf / "DataBase" / "DATA.mdb").string(),
                                                                     ready.string(), release.string()}),
                           dir / "hold.log");
            // Waiting for the ready file ensures the lock is held before the backup button is
            // pressed.
            ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(ready); }));
        }
        pf::DialogScript script;
        std::string warning;
        balloon(script, &warning);
        // Command1 closes the backup screen, which opens after the warning in both cases.
        script.act([](QWidget& s) { pf::click_control(s, "Command1"); });
        Settings_Action_Run(*settings.control_as<QWidget>("S1"));
        settle();
        EXPECT_EQ(warning, held ? "ﾃﾞｰﾀﾍﾞｰｽが使用中です。" : "ﾃﾞｰﾀﾍﾞｰｽが見つかりません。");
        ASSERT_EQ(script.shown().size(), 2u);
        EXPECT_EQ(script.shown()[1].text, "F_Backup");
        // Writing the release file lets the helper end, freeing the lock.
        if (held) testsupport::write_file(release, "");
    }
}

}  // namespace
