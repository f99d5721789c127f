// The slip insert on a real DATA.mdb, read back with the sqlite3 shell: the
// slip and its lines, the relay lines, the master registrations and
// changes, and that a failure or a killed process never leaves part of a
// slip behind.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "app/core/data/database_paths.h"
#include "app/core/records/slip_records.h"
#include "app/core/values/value_routines.h"
#include "app/masters/master_refused.h"
#include "app/masters/todoke_save.h"
#include "app/masters/tokuisaki_as_shown.h"
#include "app/masters/tokuisaki_new_code.h"
#include "app/masters/tokuisaki_save.h"
#include "app/slip_entry/slip_insert.h"
#include "app/slip_entry/slip_master_update.h"
#include "platform/db/database.h"
#include "slip_store_fixture.h"
#include "testsupport/shop/other_terminal.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/sqlite_cli.h"

namespace {

using namespace orvane;
using slip_store::Slip_Store;

// The dialog's answers: 2 not needed for both masters.
void masters_not_needed() {
    Slip_Save_Rec.Todoke_Mode = 2;
    Slip_Save_Rec.Tokuisaki_Mode = 2;
}

class Slip_Insert_Test : public Slip_Store {
protected:
    // The texts of `columns` of the one row of `table` as a screen shows
    // them: "" for Null, blanks kept.
    std::vector<std::string> shown_texts(const char* table, const std::vector<std::string>& columns) const {
        std::string select;
        for (const std::string& column : columns)
            select += (select.empty() ? "" : " || '|' || ") + std::string("IFNULL(") + column + ", '')";
        const std::string shows = sql("SELECT " + select + " FROM " + table);
        std::vector<std::string> texts;
        for (std::size_t from = 0;;) {
            const std::size_t bar = shows.find('|', from);
            texts.push_back(shows.substr(from, bar - from));
            if (bar == std::string::npos) break;
            from = bar + 1;
        }
        return texts;
    }
};

TEST_F(Slip_Insert_Test, OwnShopSlipWithLinesRenumberedPastEmptyOnes) {
    masters_not_needed();
    Meisai_Array lines = Own_Shop_Lines();
    lines.resize(5);
    lines[2].SHNAME = "名前だけ";  // a name without amount is stored
    lines[3].KIN = 700;            // an amount without name too, class blank -> 1
    lines[3].SU = 1;
    const std::int64_t dno = Slip_Insert(Own_Shop_Slip(), lines);
    EXPECT_EQ(dno, 110030001);  // shop 1, March 2010, the month's first
    EXPECT_EQ(sql("SELECT DNO, UCHINO, SORT1, NEN, URKBN, SHOKEI, KZGAKU, TAX, TOTAL, JCDATE, HTDATE, "
                  "TDCD, CNCD, TDNAME, HINMEI, SSDATE IS NULL FROM T_URIAGE"),
              "110030001|110030001|110030001|2010|0|3000|0|150|3150|2010-03-15|2010-03-20|0|0|山田花子|"
              "アレンジメント|1");
    EXPECT_EQ(sql("SELECT group_concat(EDA || ':' || SHCD || ':' || SHNAME || ':' || KIN || ':' || KZKBN, ' ') "
                  "FROM (SELECT * FROM T_URIAGES ORDER BY EDA)"),
              "1:12:花束Ａ:3000:2 2:0:名前だけ:0:1 3:0::700:1");
    EXPECT_EQ(sql("PRAGMA integrity_check"), "ok");
}

TEST_F(Slip_Insert_Test, RelayLinesKeepTheirNumbers) {
    masters_not_needed();
    Slip_Fields relay = Relay_Slip();
    relay.set("In_JTESU", "");  // no fee: lines 1 and 3
    relay.set("In_JSHOKEIHI", "300");
    const std::int64_t first = Slip_Insert(relay, Meisai_Array(1));
    EXPECT_EQ(sql("SELECT group_concat(EDA || ':' || SHCD || ':' || KIN || ':' || KZKBN || ':' || "
                  "ifnull(TANKA, 'null'), ' ') FROM (SELECT * FROM T_URIAGES WHERE DNO = " +
                  std::to_string(first) + " ORDER BY EDA)"),
              "1:0:5000:0:null 3:90997:300:1:300");
    EXPECT_EQ(sql("SELECT SHOKEI, KZGAKU, YOUCD FROM T_URIAGE WHERE DNO = " + std::to_string(first)),
              "5525|5525|12345678");

    relay.set("In_JTESU", "0");  // a fee of 0 still stores line 2
    relay.set("In_JSHOKEIHI", "");
    const std::int64_t second = Slip_Insert(relay, Meisai_Array(1));
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(sql("SELECT group_concat(EDA || ':' || SHCD || ':' || KIN, ' ') FROM "
                  "(SELECT * FROM T_URIAGES WHERE DNO = " +
                  std::to_string(second) + " ORDER BY EDA)"),
              "1:0:5000 2:90996:0");
}

TEST_F(Slip_Insert_Test, OneCaseGroupChildCarriesTheParentNumber) {
    masters_not_needed();
    Slip_Fields slip = Relay_Slip();
    slip.set("In_DENKBN", "2");
    const std::int64_t parent = Slip_Insert(slip, {});
    slip.set("In_UCHINO", std::to_string(parent));
    const std::int64_t child = Slip_Insert(slip, {});
    EXPECT_EQ(sql("SELECT group_concat(DNO || ':' || UCHINO || ':' || SORT1, ' ') FROM T_URIAGE"),
              std::to_string(parent) + ":" + std::to_string(parent) + ":" + std::to_string(parent) + " " +
                  std::to_string(child) + ":" + std::to_string(parent) + ":" + std::to_string(child));
}

TEST_F(Slip_Insert_Test, MastersRegisteredWithTheNextCodeOrKeptAsTyped) {
    {
        platform::db::Database data(data_path);
        for (int c : {1, 2, 7}) data.execute("INSERT INTO M_TODOKE (TDCD, TDNAME) VALUES (?, 'x')", {c});
        data.execute("INSERT INTO M_TOKUISAKI (TSCD, TSNAME) VALUES (3, '既存')");
    }
    // Register both without codes: MAX + 1; a credit customer takes its terms.
    Slip_Fields f = Own_Shop_Slip();
    f.set("In_KSHOHO", "1");
    f.set("In_SKHOHO", "1");
    f.set("In_KZHOHO", "1");
    f.set("In_SIME", "20");
    f.set("In_TDTEL1", " ");
    Slip_Save_Rec.Todoke_Mode = 0;
    Slip_Save_Rec.Tokuisaki_Mode = 0;
    const std::int64_t dno = Slip_Insert(f, Own_Shop_Lines());
    EXPECT_EQ(sql("SELECT TDCD, CNCD FROM T_URIAGE WHERE DNO = " + std::to_string(dno)), "8|4");
    EXPECT_EQ(sql("SELECT TDNAME, TDADDR, TDTEL1 IS NULL, TDTEL1 FROM M_TODOKE WHERE TDCD = 8"),
              "山田花子|札幌市北区1-1|0|");
    EXPECT_EQ(sql("SELECT TSNAME, KSHOHO, SKHOHO, KZHOHO, SIME, PTNNO, ZAN FROM M_TOKUISAKI WHERE TSCD = 4"),
              "鈴木一郎|1|1|1|20|1|3150");

    // Not needed: a typed code in the master is kept, one that is not is 0.
    f.set("In_TDCD", "7");
    f.set("In_CNCD", "55");
    masters_not_needed();
    const std::int64_t second = Slip_Insert(f, Own_Shop_Lines());
    EXPECT_EQ(sql("SELECT TDCD, CNCD FROM T_URIAGE WHERE DNO = " + std::to_string(second)), "7|0");
}

// A customer registered from a credit slip never takes a code that rows of
// a former customer still name (4's archived payment and month rows, which
// a purge of cash customers left): a typed one is refused with nothing
// stored; without a code it takes one past them, and its balance is the
// slip's alone.
TEST_F(Slip_Insert_Test, ACustomerRegisteredFromASlipNeverTakesACodeAFormerCustomersRowsStillName) {
    {
        platform::db::Database data(data_path);
        data.execute("INSERT INTO M_TOKUISAKI (TSCD, TSNAME) VALUES (3, '既存')");
    }
    ASSERT_EQ(testsupport::sqlite3(OldData_Mdb_Path,
                                   "INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, KIN) VALUES (1, 4, '2009-11-10', 5000); "
                                   "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, TOZAN) VALUES "
                                   "(4, '2009-10-01', 5000, 0, 5000), (4, '2009-11-01', 5000, 5000, 0);")
                  .exit_code,
              0);
    Slip_Fields f = Own_Shop_Slip();
    f.set("In_KSHOHO", "1");
    f.set("In_SKHOHO", "1");
    f.set("In_SIME", "20");
    f.set("In_CNCD", "4");
    Slip_Save_Rec.Todoke_Mode = 2;
    Slip_Save_Rec.Tokuisaki_Mode = 0;
    try {
        Slip_Insert(f, Own_Shop_Lines());
        ADD_FAILURE() << "registered over a former customer's rows";
    } catch (const Slip_Refused& refused) {
        EXPECT_EQ(std::string(refused.what()), Tokuisaki_Code_Has_Rows_Message(4));
    }
    EXPECT_EQ(sql("SELECT count(*) FROM T_URIAGE"), "0");
    EXPECT_EQ(sql("SELECT group_concat(TSCD) FROM M_TOKUISAKI"), "3");

    f.set("In_CNCD", "");
    const std::int64_t dno = Slip_Insert(f, Own_Shop_Lines());
    EXPECT_EQ(sql("SELECT CNCD FROM T_URIAGE WHERE DNO = " + std::to_string(dno)), "5");
    EXPECT_EQ(sql("SELECT KSHOHO, ZAN FROM M_TOKUISAKI WHERE TSCD = 5"), "1|3150");
}

TEST_F(Slip_Insert_Test, ChangingACustomerKeepsItsTermsAndLayoutPattern) {
    {
        platform::db::Database data(data_path);
        data.execute(
            "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, SIME, PTNNO) "
            "VALUES (3, '旧名', 1, 1, 25, 2)");
    }
    Slip_Fields f = Own_Shop_Slip();
    f.set("In_CNCD", "3");
    f.set("In_CNZIP", "100-0001");
    f.set("In_KSHOHO", "0");
    EXPECT_EQ(Tokuisaki_Save_From_Slip(f), 3);
    EXPECT_EQ(sql("SELECT TSNAME, TSZIP, KSHOHO, SKHOHO, SIME, PTNNO FROM M_TOKUISAKI WHERE TSCD = 3"),
              "鈴木一郎|100-0001|1|1|25|2");
    // Registered under a typed code that is new: the row is added with the
    // column defaults for the terms.
    f.set("In_CNCD", "30");
    f.set("In_KSHOHO", "1");
    EXPECT_EQ(Tokuisaki_Save_From_Slip(f), 30);
    EXPECT_EQ(sql("SELECT KSHOHO, SKHOHO, PTNNO FROM M_TOKUISAKI WHERE TSCD = 30"), "0|0|1");
}

// The customer detail screen holds its save to the customer as it showed
// it (Tokuisaki_Ment_Open reads the row, 登録 saves with Tokuisaki_Save).
// A slip saved for the customer on another terminal meanwhile writes its
// name, postcode, address and phones back trimmed, "" for Null: a row the
// slip only tidied is saved over with the clerk's correction; a row the
// slip really changed is refused, nothing written.
TEST_F(Slip_Insert_Test, ACustomerASlipOnlyTidiedIsSavedFromItsDetailScreenAndARealChangeIsRefused) {
    testsupport::use_new_databases(dir.path(), {testsupport::DatabaseFile::Temp});
    testsupport::TempDir other{"other-terminal"};
    const char* tidy = "'鈴木一郎', '100-0001', '東京都千代田区1', '03', '1234', '5678'";
    struct Case {
        const char* what;
        const char* stored;  // TSNAME, TSZIP, TSADDR, TSTEL1, TSTEL2, TSTEL3 before the slip
        const char* name;    // the orderer's name on the slip; nullptr: as stored
        const char* address;
        bool refused;
    };
    const Case cases[] = {
        {"tidy already", tidy, nullptr, nullptr, false},
        {"phones Null", "'鈴木一郎', '100-0001', '東京都千代田区1', NULL, NULL, NULL", nullptr, nullptr, false},
        {"postcode and address Null", "'鈴木一郎', NULL, NULL, '03', '1234', '5678'", nullptr, nullptr, false},
        {"blanks around the name", "' 鈴木一郎 ', '100-0001', '東京都千代田区1', '03', '1234', '5678'", nullptr,
         nullptr, false},
        {"blanks after the address and a phone", "'鈴木一郎', '100-0001 ', '東京都千代田区1  ', '03 ', '1234', '5678'",
         nullptr, nullptr, false},
        {"all empty but the name", "'鈴木一郎', '', '', '', '', ''", nullptr, nullptr, false},
        {"a full-width blank, which the slip keeps",
         "'　鈴木一郎', '100-0001', '東京都千代田区1', '03', '1234', '5678'", nullptr, nullptr, false},
        {"renamed by the slip", tidy, "鈴木商店", nullptr, true},
        {"moved by the slip", "' 鈴木一郎 ', NULL, '東京都千代田区1', NULL, NULL, NULL", nullptr, "東京都港区2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            platform::db::Database data(data_path);
            data.execute_script("DELETE FROM M_TOKUISAKI; DELETE FROM T_URIAGE; DELETE FROM T_URIAGES;");
            data.execute(std::string("INSERT INTO M_TOKUISAKI (TSCD, TSNAME, TSZIP, TSADDR, TSTEL1, TSTEL2, TSTEL3, "
                                     "MAIL, PTNNO) VALUES (3, ") +
                         c.stored + ", 'old@example.jp', 1)");
        }
        const Tokuisaki_As_Shown shown = Tokuisaki_As_Shown_Read(Data_Db(), 3);
        // The slip, its orderer's fields as the customer's row shows them.
        const std::vector<std::string> texts =
            shown_texts("M_TOKUISAKI", {"TSNAME", "TSZIP", "TSADDR", "TSTEL1", "TSTEL2", "TSTEL3"});
        ASSERT_EQ(texts.size(), 6u);
        ASSERT_EQ(testsupport::other_terminal_run(other.path(),
                                                  [&] {
                                                      Slip_Fields f = Own_Shop_Slip();
                                                      f.set("In_CNCD", "3");
                                                      f.set("In_CNNAME", c.name ? c.name : texts[0]);
                                                      f.set("In_CNZIP", texts[1]);
                                                      f.set("In_CNADDR", c.address ? c.address : texts[2]);
                                                      f.set("In_CNTEL1", texts[3]);
                                                      f.set("In_CNTEL2", texts[4]);
                                                      f.set("In_CNTEL3", texts[5]);
                                                      Slip_Save_Rec.Todoke_Mode = 2;
                                                      Slip_Save_Rec.Tokuisaki_Mode = 1;  // the customer written back
                                                      Slip_Insert(f, Own_Shop_Lines());
                                                  }),
                  0);
        ASSERT_EQ(sql("SELECT COUNT(*) FROM T_URIAGE WHERE CNCD = 3"), "1");

        // The detail screen's save, its fields as it showed them and the
        // mail address corrected.
        Tokuisaki_Changes changes;
        changes.TSNAME = Trim_Text(texts[0]);
        changes.TSZIP = Trim_Text(texts[1]);
        changes.TSADDR = Trim_Text(texts[2]);
        changes.TSTEL1 = Trim_Text(texts[3]);
        changes.TSTEL2 = Trim_Text(texts[4]);
        changes.TSTEL3 = Trim_Text(texts[5]);
        changes.MAIL = "new@example.jp";
        changes.PTNNO = 1;
        std::string refusal;
        try {
            EXPECT_TRUE(Tokuisaki_Save(3, changes, &shown.customer));
        } catch (const Master_Refused& refused) {
            refusal = refused.what();
        }
        EXPECT_EQ(refusal, c.refused ? Tokuisaki_Changed_Message : std::string());
        EXPECT_EQ(sql("SELECT MAIL FROM M_TOKUISAKI WHERE TSCD = 3"), c.refused ? "old@example.jp" : "new@example.jp");
    }
}

// The destination screen holds its save to the destination as it showed it
// (the screen reads it with Todoke_As_Shown_Read, 登録 saves with
// Todoke_Update). A slip saved with the destination on another terminal
// meanwhile writes its name, postcode, address, phones and remarks back
// trimmed, "" for Null: a row the slip only tidied is saved over with the
// clerk's correction; a row the slip really changed is refused, nothing
// written.
TEST_F(Slip_Insert_Test, ADestinationASlipOnlyTidiedIsSavedFromItsScreenAndARealChangeIsRefused) {
    testsupport::use_new_databases(dir.path(), {testsupport::DatabaseFile::Temp});
    testsupport::TempDir other{"other-terminal"};
    const char* tidy = "'山田花子', '060-0001', '札幌市北区1-1', '011', '222', '3333', '裏口'";
    struct Case {
        const char* what;
        const char* stored;  // TDNAME, TDZIP, TDADDR, TDTEL1, TDTEL2, TDTEL3, TDBIKO before the slip
        const char* name;    // the recipient's name on the slip; nullptr: as stored
        const char* address;
        bool refused;
    };
    const Case cases[] = {
        {"tidy already", tidy, nullptr, nullptr, false},
        {"phones and remarks Null", "'山田花子', '060-0001', '札幌市北区1-1', NULL, NULL, NULL, NULL", nullptr, nullptr,
         false},
        {"postcode and address Null", "'山田花子', NULL, NULL, '011', '222', '3333', '裏口'", nullptr, nullptr, false},
        {"blanks around the name", "' 山田花子 ', '060-0001', '札幌市北区1-1', '011', '222', '3333', '裏口'", nullptr,
         nullptr, false},
        {"blanks after the address, a phone and the remarks",
         "'山田花子', '060-0001 ', '札幌市北区1-1  ', '011 ', '222', '3333', '裏口 '", nullptr, nullptr, false},
        {"all empty but the name", "'山田花子', '', '', '', '', '', ''", nullptr, nullptr, false},
        {"a full-width blank, which the slip keeps",
         "'　山田花子', '060-0001', '札幌市北区1-1', '011', '222', '3333', '裏口'", nullptr, nullptr, false},
        {"renamed by the slip", tidy, "山田生花店", nullptr, true},
        {"moved by the slip", "' 山田花子 ', NULL, '札幌市北区1-1', NULL, NULL, NULL, NULL", nullptr, "札幌市中央区2",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            platform::db::Database data(data_path);
            data.execute_script("DELETE FROM M_TODOKE; DELETE FROM T_URIAGE; DELETE FROM T_URIAGES;");
            data.execute(
                std::string("INSERT INTO M_TODOKE (TDCD, TDNAME, TDZIP, TDADDR, TDTEL1, TDTEL2, TDTEL3, TDBIKO) "
                            "VALUES (5, ") +
                c.stored + ")");
        }
        const Shown_Rows shown = Todoke_As_Shown_Read(Data_Db(), 5);
        // The slip, its destination's fields as the destination's row shows them.
        const std::vector<std::string> texts =
            shown_texts("M_TODOKE", {"TDNAME", "TDZIP", "TDADDR", "TDTEL1", "TDTEL2", "TDTEL3", "TDBIKO"});
        ASSERT_EQ(texts.size(), 7u);
        ASSERT_EQ(testsupport::other_terminal_run(other.path(),
                                                  [&] {
                                                      Slip_Fields f = Own_Shop_Slip();
                                                      f.set("In_TDCD", "5");
                                                      f.set("In_TDNAME", c.name ? c.name : texts[0]);
                                                      f.set("In_TDZIP", texts[1]);
                                                      f.set("In_TDADDR", c.address ? c.address : texts[2]);
                                                      f.set("In_TDTEL1", texts[3]);
                                                      f.set("In_TDTEL2", texts[4]);
                                                      f.set("In_TDTEL3", texts[5]);
                                                      f.set("In_TDBIKO", texts[6]);
                                                      Slip_Save_Rec.Todoke_Mode = 1;  // the destination written back
                                                      Slip_Save_Rec.Tokuisaki_Mode = 2;
                                                      Slip_Insert(f, Own_Shop_Lines());
                                                  }),
                  0);
        ASSERT_EQ(sql("SELECT COUNT(*) FROM T_URIAGE WHERE TDCD = 5"), "1");

        // The screen's save, its fields as it showed them (trimmed, as it
        // saves them) and the remarks corrected.
        Todoke_Entry entry{Trim_Text(texts[0]),
                           Trim_Text(texts[1]),
                           Trim_Text(texts[2]),
                           Trim_Text(texts[3]),
                           Trim_Text(texts[4]),
                           Trim_Text(texts[5]),
                           "表玄関"};
        std::string refusal;
        try {
            EXPECT_TRUE(Todoke_Update(5, entry, &shown));
        } catch (const Master_Refused& refused) {
            refusal = refused.what();
        }
        EXPECT_EQ(refusal, c.refused ? Todoke_Changed_Message : std::string());
        EXPECT_EQ(sql("SELECT TDBIKO FROM M_TODOKE WHERE TDCD = 5"), c.refused ? Trim_Text(texts[6]) : "表玄関");
    }
}

// What the checks refuse is not stored by an insert that was called
// without them: a delivery date that Date_Make would roll over into another
// day, or one beyond next year, and amounts beyond 32 bits. Nothing is
// begun, not even the slip number.
TEST_F(Slip_Insert_Test, RefusesWhatTheChecksRefuseAndStoresNothing) {
    masters_not_needed();
    struct Case {
        const char* what;
        bool relay;
        std::function<void(Slip_Fields&, Meisai_Array&)> change;
    };
    auto date = [](const char* y, const char* m, const char* d) {
        return [=](Slip_Fields& f, Meisai_Array&) {
            f.set("In_HTDATE", 0, y);
            f.set("In_HTDATE", 1, m);
            f.set("In_HTDATE", 2, d);
        };
    };
    const Case cases[] = {
        {"27/2/30 (would be 2027-03-02)", false, date("27", "2", "30")},
        {"99/13/1 (would be 2100-01-01)", false, date("99", "13", "1")},
        {"10/4/31 (would be 2010-05-01)", false, date("10", "4", "31")},
        {"a real day beyond next year", false, date("30", "1", "1")},
        {"a blank month (would be this month)", false, date("10", "", "20")},
        {"total", false, [](Slip_Fields& f, Meisai_Array&) { f.set("In_TOTAL", "104,999,999,998"); }},
        {"unit price", false, [](Slip_Fields&, Meisai_Array& l) { l[0].TANKA = 99'999'999'999; }},
        {"line amount", false, [](Slip_Fields&, Meisai_Array& l) { l[0].KIN = 2'147'483'648; }},
        {"relay goods amount", true, [](Slip_Fields& f, Meisai_Array&) { f.set("In_JKIN", "2,147,483,648"); }},
        {"relay total", true, [](Slip_Fields& f, Meisai_Array&) { f.set("In_JTOTAL", "-3,000,000,000"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Slip_Fields f = c.relay ? Relay_Slip() : Own_Shop_Slip();
        Meisai_Array lines = Own_Shop_Lines();
        c.change(f, lines);
        EXPECT_THROW(Slip_Insert(f, lines), Slip_Refused);
    }
    EXPECT_EQ(sql("SELECT (SELECT COUNT(*) FROM T_URIAGE) || '/' || (SELECT COUNT(*) FROM T_URIAGES) || '/' || "
                  "(SELECT COUNT(*) FROM S_DNO)"),
              "0/0/0");

    // The largest amounts are stored; a day that is not a number stores
    // no date at all.
    Slip_Fields f = Own_Shop_Slip();
    f.set("In_TOTAL", "2,147,483,647");
    f.set("In_HTDATE", 2, "");
    Meisai_Array lines = Own_Shop_Lines();
    lines[0].TANKA = lines[0].KIN = -2'147'483'647;
    const std::int64_t dno = Slip_Insert(f, lines);
    EXPECT_EQ(sql("SELECT TOTAL, HTDATE IS NULL FROM T_URIAGE WHERE DNO = " + std::to_string(dno)), "2147483647|1");
    EXPECT_EQ(sql("SELECT TANKA FROM T_URIAGES WHERE DNO = " + std::to_string(dno)), "-2147483647");
}

// A failure at the last statement (the slip row) undoes everything before
// it: the masters, the lines and the slip number.
TEST_F(Slip_Insert_Test, FailureBeforeTheSlipRowLeavesNothing) {
    {
        platform::db::Database data(data_path);
        data.execute("CREATE TRIGGER fail_slip BEFORE INSERT ON T_URIAGE BEGIN SELECT RAISE(ABORT, 'disk gone'); END");
    }
    Slip_Save_Rec.Todoke_Mode = 0;
    Slip_Save_Rec.Tokuisaki_Mode = 0;
    EXPECT_THROW(Slip_Insert(Own_Shop_Slip(), Own_Shop_Lines()), platform::db::DbError);
    Close_Databases();
    EXPECT_EQ(sql("SELECT (SELECT COUNT(*) FROM T_URIAGE) || '/' || (SELECT COUNT(*) FROM T_URIAGES) || '/' || "
                  "(SELECT COUNT(*) FROM M_TODOKE) || '/' || (SELECT COUNT(*) FROM M_TOKUISAKI) || '/' || "
                  "(SELECT COUNT(*) FROM S_DNO)"),
              "0/0/0/0/0");

    testsupport::sqlite3(data_path, "DROP TRIGGER fail_slip");
    EXPECT_EQ(Slip_Insert(Own_Shop_Slip(), Own_Shop_Lines()), 110030001);  // the number was not used up
}

// Saves in a child process that is killed at random moments: after it has
// stored at least one slip (it reports each), a random pause then lets the
// kill fall anywhere in the saves that follow. No pause is timed against
// the machine and nothing depends on where a kill lands: every slip in the
// file is whole (its lines, its masters), the counter never lags behind a
// stored slip, and the file is intact.
TEST_F(Slip_Insert_Test, KilledDuringSavesNeverLeavesAPartialSlip) {
    std::mt19937 random(20100315);
    for (int round = 0; round < 25; ++round) {
        int saved[2];
        ASSERT_EQ(pipe(saved), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(saved[0]);
            try {
                Data_Mdb_Path = data_path;
                Slip_Save_Rec.Todoke_Mode = 0;
                Slip_Save_Rec.Tokuisaki_Mode = 0;
                Meisai_Array lines = Own_Shop_Lines();
                lines.resize(5, lines[0]);
                for (;;) {
                    Slip_Insert(Own_Shop_Slip(), lines);
                    if (write(saved[1], "s", 1) != 1) _exit(3);
                }
            } catch (...) {
                _exit(2);
            }
        }
        close(saved[1]);
        char report = 0;
        const bool one_saved = read(saved[0], &report, 1) == 1;
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<>(0, 20000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(saved[0]);
        ASSERT_TRUE(one_saved) << "the saving process ended with status " << status;
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    EXPECT_EQ(sql("PRAGMA integrity_check"), "ok");
    const std::string slips = sql("SELECT COUNT(*) FROM T_URIAGE");
    EXPECT_NE(slips, "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM T_URIAGES"), std::to_string(5 * std::stoll(slips)));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM M_TODOKE"), slips);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM M_TOKUISAKI"), slips);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM T_URIAGE u WHERE (SELECT COUNT(*) FROM T_URIAGES s WHERE s.DNO = u.DNO) <> 5 "
                  "OR TDCD NOT IN (SELECT TDCD FROM M_TODOKE) OR CNCD NOT IN (SELECT TSCD FROM M_TOKUISAKI)"),
              "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM T_URIAGES WHERE DNO NOT IN (SELECT DNO FROM T_URIAGE)"), "0");
    EXPECT_EQ(sql("SELECT NO FROM S_DNO"), slips);
}

}  // namespace
