// The confirm's writing of M_SYSTEM on a real DATA.mdb, read back with the
// sqlite3 tool, and the check of the shop number before anything is written.
#include <gtest/gtest.h>

#include "app/core/data/database_paths.h"
#include "app/core/program/settings.h"
#include "app/core/records/print_records.h"
#include "app/core/records/system_records.h"
#include "app/settings/settings_save.h"
#include "platform/clock/clock.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace {

using namespace orvane;
using std::string;

// Each test gets a new DATA.mdb holding a freshly created M_SYSTEM row, with the default printer
// source and the clock fixed. TearDown closes the databases before the temporary folder is
// destroyed, and it resets the printer source and clock so they do not leak into other tests.
class SettingsSave : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::make_databases(dir_.path(), {testsupport::DatabaseFile::Data});
        // Points the code under test at this test's file.
        Data_Mdb_Path = data_.string();
        Set_Default_Printer_Source([] { return string("Office Laser"); });
        platform::clock::set_now(platform::clock::DateTime{2026, 4, 1, 9, 0, 0});
        System_Table_Create();
    }
    void TearDown() override {
        Close_Databases();
        Set_Default_Printer_Source(nullptr);
        platform::clock::set_now(std::nullopt);
    }
    // Runs a script through the sqlite3 tool and returns its standard output. A nonzero exit
    // records a failure, but the output is still returned.
    string sql(const string& script) {
        const auto r = testsupport::sqlite3(data_, script);
        EXPECT_EQ(r.exit_code, 0) << script;
        return r.out;
    }

    testsupport::TempDir dir_;
    // Declared after dir_, so its initializer can use the folder.
    std::filesystem::path data_ = dir_ / "DATA.mdb";
};

// Traces each conversion. "1,050" is stored as 1050, surrounding spaces are cut from codes and
// names, a blank URL becomes the login page, and logo lines lose only their trailing spaces.
TEST_F(SettingsSave, EveryColumnIsWrittenWithItsConversionAndTheSettingsReload) {
    Settings_Entry e;
    e.Kno = "12";
    e.Tax = "10";
    e.JTESU = "1,050";
    e.MECD = "  12345  ";
    e.JFTDurl = "   ";  // blank: the relay site's login page
    e.JTosi = " 東京 ";
    e.JName = "花店";
    e.JUid = "uid ";
    e.JPass = " p w ";
    e.Taxkbn = 2, e.INITKZKBN = 1, e.Urkbn = 1, e.Kshoho = 0, e.Skhoho = 1, e.Autocheck = 1;
    e.NOHINSHO = 2, e.SEIKYUSHO = 1;
    e.Logo = {"", "  花のお店  ", "", "東京都", "", "", "", "line 7"};
    // Indexes 1 to 4 are written to PRINTER1 to PRINTER4.
    e.Printer = {"", "Slip Printer", "", "", "Other"};  // 2 and 3 blank: the default printer
    // The second argument replaces blank printer entries, not the name the printer source gives.
    Settings_Save(e, "Default PDF");

    EXPECT_EQ(sql("SELECT Kno, Tax, Taxkbn, INITKZKBN, Urkbn, Kshoho, Skhoho, Kzhoho, UrMeisai, NOHINSHO, SEIKYUSHO, "
                  "JTESU, AUTOCHECK FROM M_SYSTEM;"),
              "12|10|2|1|1|0|1|0|0|2|1|1050|1\n");
    EXPECT_EQ(sql("SELECT JFTDurl LIKE 'https://%/login.html', quote(MECD), quote(JTosi), JName, quote(JUid), "
                  "quote(JPass) FROM M_SYSTEM;"),
              "1|'12345'|'東京'|花店|'uid'|'p w'\n");
    EXPECT_EQ(sql("SELECT quote(Logo1), quote(Logo2), quote(Logo3), Logo7 FROM M_SYSTEM;"),
              "'  花のお店'|''|'東京都'|line 7\n");
    EXPECT_EQ(sql("SELECT PRINTER1, PRINTER2, PRINTER3, PRINTER4 FROM M_SYSTEM;"),
              "Slip Printer|Default PDF|Default PDF|Other\n");
    // INSTALL_DATE and GTDATE are left as they were.
    EXPECT_EQ(sql("SELECT INSTALL_DATE, GTDATE FROM M_SYSTEM;"), "2026-04-01|2026-03-01\n");
    EXPECT_EQ(System_Rec.Kno, 12);
    // The reload turns the stored whole percent 10 into the fraction 0.10.
    EXPECT_DOUBLE_EQ(System_Rec.Tax, 0.10);
    EXPECT_EQ(System_Rec.Autocheck, 1);
    // The reloaded printer names carry the substituted default.
    EXPECT_EQ(Printer_Names[2], "Default PDF");
}

TEST_F(SettingsSave, WhatTheLoadShowsSavesBackUnchanged) {
    // Values are set directly in the table so that the load, not an earlier save, supplies what
    // the screen shows.
    sql("UPDATE M_SYSTEM SET Kno = 7, Tax = 7, JTESU = 300, MECD = '54321', Logo3 = '  住所', AUTOCHECK = 1, "
        "NOHINSHO = 0, PRINTER3 = 'Unused';");
    System_Load();
    const Settings_Entry shown = Settings_Entry_From_System();
    EXPECT_EQ(shown.Kno, "7");
    EXPECT_EQ(shown.Tax, "7");  // the fraction 0.07 shown in whole percent
    EXPECT_EQ(shown.JTESU, "300");
    EXPECT_EQ(shown.Logo[3], "  住所");
    EXPECT_EQ(shown.Printer[3], "Unused");
    EXPECT_EQ(shown.Autocheck, 1);
    const string before = sql("SELECT * FROM M_SYSTEM;");
    Settings_Save(shown, "Default PDF");
    // Only the columns the screen always writes as fixed values may differ.
    EXPECT_EQ(sql("SELECT * FROM M_SYSTEM;"), before);
}

// Blank Kno and JTESU and the letters in Tax all store 0 rather than failing.
TEST_F(SettingsSave, LettersOrNothingStoreZero) {
    Settings_Entry e;
    e.Tax = "abc";
    Settings_Save(e, "P");
    EXPECT_EQ(sql("SELECT Kno, Tax, JTESU FROM M_SYSTEM;"), "0|0|0\n");
}

TEST_F(SettingsSave, AShopNumberOutsideItsRangeIsRefusedWithAMessageAndNothingWritten) {
    // Kno must fit 0 to 32767; each of these values falls outside that range.
    for (const char* kno : {"-1", "32768", "99999999999"}) {
        Settings_Entry e;
        e.Kno = kno;
        ASSERT_TRUE(Settings_Entry_Problem(e).has_value()) << kno;
        EXPECT_NE(Settings_Entry_Problem(e)->find("店舗番号"), string::npos);
        // The save refuses before writing anything, by throwing std::invalid_argument.
        EXPECT_THROW(Settings_Save(e, "P"), std::invalid_argument);
    }
    EXPECT_EQ(sql("SELECT Kno, Tax FROM M_SYSTEM;"), "0|10\n");  // the new row as it was
    // Blank and non-numeric entries are accepted, because they store 0.
    for (const char* kno : {"0", "32767", "", "x"}) {
        Settings_Entry e;
        e.Kno = kno;
        EXPECT_FALSE(Settings_Entry_Problem(e).has_value()) << kno;
    }
}

}  // namespace
