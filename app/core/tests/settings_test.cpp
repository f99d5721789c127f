// The settings row: its creation at the first start and its load into
// System_Rec, on a real DATA.mdb read back with the sqlite3 tool.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/core/database_paths.h"
#include "app/core/print_records.h"
#include "app/core/settings.h"
#include "app/core/system_records.h"
#include "platform/clock/clock.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace {

using namespace orvane;
using std::string;

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::make_databases(dir_.path(), {testsupport::DatabaseFile::Data});
        Data_Mdb_Path = data_.string();
        // Every default printer name comes from this source, which is why all four PRINTER columns
        // expected below read "Office Laser".
        Set_Default_Printer_Source([] { return string("Office Laser"); });
        // Creation reads this fixed clock. INSTALL_DATE is the day of creation and GTDATE the
        // first of the month before it, so 2010-01-15 gives 2009-12-01.
        at(2010, 1, 15);
    }
    void TearDown() override {
        // Closing first leaves no open handle on DATA.mdb when dir_ is destroyed after TearDown.
        // Clearing the printer source and the clock keeps those globals from leaking into later
        // tests.
        Close_Databases();
        Set_Default_Printer_Source(nullptr);
        platform::clock::set_now(std::nullopt);
    }
    static void at(int y, int m, int d) { platform::clock::set_now(platform::clock::DateTime{y, m, d, 9, 0, 0}); }
    // Runs the script through the sqlite3 tool against data_ and returns its standard output. A
    // nonzero exit code fails the test, but the output is still returned.
    string sql(const string& script) {
        const auto r = testsupport::sqlite3(data_, script);
        EXPECT_EQ(r.exit_code, 0) << script;
        return r.out;
    }

    testsupport::TempDir dir_;
    // Members initialise in declaration order, so dir_ must be declared before this line, which
    // reads it.
    std::filesystem::path data_ = dir_ / "DATA.mdb";
};

TEST_F(Settings, AnEmptyTableGetsTheDefaultRows) {
    System_Table_Create();
    EXPECT_EQ(sql("SELECT Kno, FUNC, Tax, Taxkbn, JTESU, INSTALL_DATE, GTDATE, Urkbn, UrMeisai, Skhoho, Kshoho, "
                  "Kzhoho, INITKZKBN, NOHINSHO, SEIKYUSHO, AUTOCHECK FROM M_SYSTEM;"),
              "0|0|10|0|525|2010-01-15|2009-12-01|0|0|0|1|0|2|-1|-1|0\n");
    EXPECT_EQ(sql("SELECT PRINTER1, PRINTER2, PRINTER3, PRINTER4 FROM M_SYSTEM;"),
              "Office Laser|Office Laser|Office Laser|Office Laser\n");
    EXPECT_EQ(sql("SELECT JFTDurl LIKE 'https://%/login.html' FROM M_SYSTEM;"), "1\n");
    EXPECT_EQ(sql("SELECT count(*), quote(min(Logo1)) FROM M_SYSTEM;"), "1|NULL\n");
    EXPECT_EQ(sql("SELECT count(*) FROM M_SYSTEM_NOHINSHO;"), "1\n");
}

TEST_F(Settings, TheLastClosedMonthIsTheMonthBeforeCreation) {
    // The last day of a month: one month back from 2010-03-31 still lands on 2010-02-01.
    at(2010, 3, 31);
    System_Table_Create();
    EXPECT_EQ(sql("SELECT INSTALL_DATE, GTDATE FROM M_SYSTEM;"), "2010-03-31|2010-02-01\n");
}

TEST_F(Settings, AnExistingRowIsNeverTouched) {
    // This row lacks most columns. Comparing full dumps shows that two creation runs add neither a
    // row nor any column value.
    sql("INSERT INTO M_SYSTEM (Kno, Tax, Taxkbn, INSTALL_DATE, GTDATE) VALUES (3, 8, 2, '2005-05-05', '2005-04-01');");
    const string before = sql(".dump");
    System_Table_Create();
    System_Table_Create();
    EXPECT_EQ(sql(".dump"), before);  // not even the empty print switches are added
}

TEST_F(Settings, LoadFillsTheRecordWithNamesOfTheDefaultMethods) {
    System_Table_Create();
    // Set to 7 before the load, so the 1 checked at the end proves System_Load resets it.
    Layout_Ptnno = 7;
    System_Load();
    EXPECT_EQ(System_Rec.Kno, 0);
    EXPECT_DOUBLE_EQ(System_Rec.Tax, 0.10);
    EXPECT_EQ(System_Rec.Taxkbn, 0);
    EXPECT_EQ(System_Rec.Kshoho, 1);
    EXPECT_EQ(System_Rec.KshohoNm, "売掛");
    EXPECT_EQ(System_Rec.SkhohoNm, "繰越請求");
    EXPECT_EQ(System_Rec.KzhohoNm, "伝票単位");
    EXPECT_EQ(System_Rec.UrkbnNm, "自店");
    EXPECT_EQ(System_Rec.INITKZKBN, 2);
    EXPECT_EQ(System_Rec.JTESU, 525);
    EXPECT_EQ(System_Rec.INSTALL_DATE, Date(std::chrono::year(2010), std::chrono::month(1), std::chrono::day(15)));
    EXPECT_EQ(System_Rec.GTDATE, Date(std::chrono::year(2009), std::chrono::month(12), std::chrono::day(1)));
    EXPECT_EQ(System_Rec.NOHINSHO, -1);
    EXPECT_EQ(System_Rec.SEIKYUSHO, -1);
    // Printer_Names starts at index 1, so PRINTER1 to PRINTER4 land in [1] to [4].
    EXPECT_EQ(Printer_Names[1], "Office Laser");
    EXPECT_EQ(Printer_Names[4], "Office Laser");
    EXPECT_EQ(Layout_Ptnno, 1);
}

TEST_F(Settings, LoadConversions) {
    System_Table_Create();
    // Blanks, NULLs and an unknown Kshoho code are written straight into the row to check how the
    // load converts each one.
    sql("UPDATE M_SYSTEM SET Logo3 = '  中央店  ', JTosi = '  横浜  ', NOHINSHO = NULL, Tax = 8, Kshoho = 7, "
        "MECD = NULL, JFTDurl = '   ', JName = ' 花屋 ', PRINTER2 = NULL, Logo5 = '   ';");
    System_Load();
    EXPECT_EQ(System_Rec.Logo[3], "  中央店");  // leading blanks kept, trailing ones removed
    // A value of only blanks loses all of them and loads as an empty string.
    EXPECT_EQ(System_Rec.Logo[5], "");
    EXPECT_EQ(System_Rec.JTosi, "横浜");
    EXPECT_EQ(System_Rec.JName, "花屋");
    EXPECT_EQ(System_Rec.NOHINSHO, 0);  // not the creation default -1
    // The stored percent 8 is divided by 100, giving 0.08.
    EXPECT_DOUBLE_EQ(System_Rec.Tax, 0.08);
    EXPECT_EQ(System_Rec.Kshoho, 7);
    EXPECT_EQ(System_Rec.KshohoNm, "");  // no such collection method
    EXPECT_EQ(System_Rec.MECD, "");
    EXPECT_EQ(System_Rec.JFTDurl, "");
    EXPECT_EQ(Printer_Names[2], "");
}

TEST_F(Settings, LoadRefusesARowWithoutTheValuesItNeeds) {
    // Before System_Table_Create, M_SYSTEM has no row, so the load throws rather than filling
    // System_Rec with nothing.
    EXPECT_THROW(System_Load(), std::runtime_error);  // no row at all
    System_Table_Create();
    sql("UPDATE M_SYSTEM SET Taxkbn = NULL;");
    try {
        System_Load();
        ADD_FAILURE() << "a Null rounding kind loaded";
    } catch (const std::runtime_error& error) {
        // The message must name the column that was NULL, so the shop can see which value is
        // missing.
        EXPECT_NE(string(error.what()).find("Taxkbn"), string::npos) << error.what();
    }
}

TEST(FixedTables, ColoursAndDocumentTitles) {
    Color_Table_Init();
    // Index 0 holds 0 but is never checked, because the loop starts at 1.
    const std::uint32_t expected[] = {0, 15790335, 15138815, 15532012, 15204302, 16771022, 15000817, 16770780};
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(Color_Table[i], expected[i]) << i;
    // Low byte red: pale red is 255, 240, 240.
    EXPECT_EQ(Color_Table[1] & 0xFF, 255u);
    EXPECT_EQ((Color_Table[1] >> 8) & 0xFF, 240u);
    Denshu_Title_Init();
    // Index 0 is the copy mark. The title at index 1 uses ideographic spaces (U+3000) between its
    // characters, while index 3 uses ASCII spaces.
    EXPECT_EQ(Denshu_Title[0], "（控え）");
    EXPECT_EQ(Denshu_Title[1], "請\u3000求\u3000書");
    EXPECT_EQ(Denshu_Title[3], "お 届 け 書");
    EXPECT_EQ(Denshu_Title[6], "作業指示書");
}

}  // namespace
