// Master_Get on a real DATA.mdb whose masters are written with the sqlite3
// tool.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/core/database_paths.h"
#include "app/core/master_lookup.h"
#include "app/core/screen_state.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace {

using namespace orvane;
using std::string;

// Each test gets a fresh DATA.mdb in its own temp folder, with Data_Mdb_Path pointed at it. Its
// rows are written by the sqlite3 tool, a process outside the program's connection. Master_Result
// is filled with a marker, so a test can tell the slots a lookup wrote from the ones it left.
class MasterGet : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::make_databases(dir_.path(), {testsupport::DatabaseFile::Data});
        Data_Mdb_Path = data_.string();
        // Customer 12 has a padded name, which the customer test expects trimmed. Product 11 names
        // unit 77 and tax class 9, which have no rows. Slip 2210040001 is beyond 32 bits.
        sql(R"(
            INSERT INTO M_TOKUISAKI (TSCD, TSNAME, TSZIP, TSADDR, TSTEL1, TSTEL2, TSTEL3, KSHOHO, SKHOHO, KZHOHO,
                                     SIME, ZAN, COMMENT)
                VALUES (12, '  山田 花子  ', '100-0005', '東京都千代田区', '03', '1234', '5678', 1, 0, 0, 99, 5000,
                        'note');
            INSERT INTO M_TODOKE VALUES (3, '佐藤', '220-0011', '横浜市', '045', '111', '2222', '門の前');
            INSERT INTO M_SHOHIN (SHCD, SHNAME, TANI, TANKA, KZKBN) VALUES (10, 'バラ', 1, 300, 2);
            INSERT INTO M_SHOHIN (SHCD, SHNAME, TANI, TANKA, KZKBN) VALUES (11, 'カスミ', 77, 200, 9);
            INSERT INTO M_TANI (TANI, TANINM) VALUES (0, 'なし');
            INSERT INTO M_SIME VALUES (31, '31日', 0);
            INSERT INTO T_URIAGE (DNO) VALUES (19040001), (2210040001);
        )");
        // Every slot starts as "untouched", so comparing slot(i) with kUntouched shows that a
        // lookup did not write that slot.
        Master_Result.fill(string("untouched"));
    }
    // The connection opened on this test's file is closed before the TempDir member is destroyed.
    void TearDown() override { Close_Databases(); }
    // A non-zero exit fails the test but lets it go on, and prints the script with the failure.
    void sql(const string& script) { EXPECT_EQ(testsupport::sqlite3(data_, script).exit_code, 0) << script; }
    static Value slot(int i) { return Master_Result[i]; }

    testsupport::TempDir dir_;
    std::filesystem::path data_ = dir_ / "DATA.mdb";
};

const Value kUntouched = string("untouched");

TEST_F(MasterGet, ABlankCodeIsFoundWithoutALookup) {
    // A blank text code or Null returns true without opening the database at all.
    Data_Mdb_Path = (dir_ / "missing.mdb").string();  // would fail if it were opened
    EXPECT_TRUE(Master_Get("TANI", string("  ")));
    EXPECT_TRUE(Master_Get("TANI", Null{}));
    EXPECT_EQ(slot(0), kUntouched);
}

TEST_F(MasterGet, CodeMastersLeaveTheNameInSlotZero) {
    struct Case {
        const char* kind;
        Value code;
        bool found;
        string name;
    };
    // Codes come as text or as integers, and text is trimmed, so " 1 " finds 売掛. "1.5" is not
    // found although "1" is.
    const Case cases[] = {
        {"TANI", string("1"), true, "個"},
        {"TANI", string("abc"), true, "なし"},  // the leading number of "abc" is 0
        {"TANI", string("1.5"), false, ""},
        {"KZKBN", std::int64_t{0}, true, "内税"},
        {"URKBN", string("2"), true, "J発注1件扱"},
        {"KSHOHO", string(" 1 "), true, "売掛"},
        {"SKHOHO", std::int64_t{1}, true, "単発請求"},
        {"KZHOHO", std::int64_t{0}, true, "伝票単位"},
        {"HINSHU", std::int64_t{2}, true, "花束"},
        {"YOTO", std::int64_t{6}, true, "お悔やみ"},
        {"NYHOHO", std::int64_t{99}, false, ""},
        {"NOHINSHO", string("2"), true, "標準２頁伝票"},
        {"NOHINSHO", std::int64_t{9}, false, ""},
    };
    for (const Case& c : cases) {
        // Each case writes slot 0 ("" on a miss) and leaves slot 1 as "kept", so these kinds write
        // only slot 0.
        Master_Result[0] = string("earlier");
        Master_Result[1] = string("kept");
        EXPECT_EQ(Master_Get(c.kind, c.code), c.found) << c.kind << " " << Value_Text(c.code);
        EXPECT_EQ(slot(0), Value(c.name)) << c.kind << " " << Value_Text(c.code);
        EXPECT_EQ(slot(1), Value(string("kept"))) << c.kind;
    }
}

TEST_F(MasterGet, ClosingDaysMustBeOffered) {
    // SIME gives the number in slot 0 and the name in slot 1.
    EXPECT_TRUE(Master_Get("SIME", string("99")));
    EXPECT_EQ(slot(0), Value(std::int64_t{99}));
    EXPECT_EQ(slot(1), Value(string("末日")));
    // Day 31 has a row in M_SIME (last column 0), yet the lookup returns false and clears both
    // slots.
    EXPECT_FALSE(Master_Get("SIME", std::int64_t{31}));  // CHECK false
    EXPECT_EQ(slot(0), Value(string("")));
    EXPECT_EQ(slot(1), Value(string("")));
}

TEST_F(MasterGet, ProductsWithTheirUnitAndTaxClassWhenThoseExist) {
    // A product fills slots 0 to 6: the code as an integer, then name, unit, unit name, price, tax
    // class and tax class name as text.
    EXPECT_TRUE(Master_Get("SHOHIN", string("10")));
    EXPECT_EQ(slot(0), Value(std::int64_t{10}));
    EXPECT_EQ(slot(1), Value(string("バラ")));
    EXPECT_EQ(slot(2), Value(string("1")));
    EXPECT_EQ(slot(3), Value(string("個")));
    EXPECT_EQ(slot(4), Value(string("300")));
    EXPECT_EQ(slot(5), Value(string("2")));
    EXPECT_EQ(slot(6), Value(string("外税")));
    // Unit 77 and tax class 9 do not exist: their slots keep the earlier names.
    EXPECT_TRUE(Master_Get("SHOHIN", std::int64_t{11}));
    // The name and unit are rewritten, while the unit name and tax class name slots still hold
    // product 10's 個 and 外税.
    EXPECT_EQ(slot(1), Value(string("カスミ")));
    EXPECT_EQ(slot(2), Value(string("77")));
    EXPECT_EQ(slot(3), Value(string("個")));
    EXPECT_EQ(slot(6), Value(string("外税")));
    // A product code that is no number is found nowhere, and never becomes
    // part of a statement.
    EXPECT_FALSE(Master_Get("SHOHIN", string("abc")));
    EXPECT_FALSE(Master_Get("SHOHIN", string("10 OR 1=1")));
    // A failed product lookup leaves every slot as it was, so slot 1 still holds カスミ.
    EXPECT_FALSE(Master_Get("SHOHIN", std::int64_t{12}));
    EXPECT_EQ(slot(1), Value(string("カスミ")));
}

TEST_F(MasterGet, CustomersWithTheirMethodsAndClosingDay) {
    EXPECT_TRUE(Master_Get("TOKUISAKI", string("12")));
    // The method slots come as SKHOHO, KSHOHO, KZHOHO, each a code and then its name, not in the
    // insert's column order. They are followed by SIME 99, ZAN 5000 and the closing day's name.
    const string expected[] = {"山田 花子", "100-0005", "東京都千代田区", "03", "1234", "5678", "0", "繰越請求", "1",
                               "売掛",      "0",        "伝票単位",       "99", "5000", "末日"};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(slot(i), Value(expected[i])) << "slot " << i;
    // Only slots 0 to 14 are written, so COMMENT never reaches slot 15.
    EXPECT_EQ(slot(15), kUntouched);
    // The slots are refilled, so the miss below can be shown to leave slot 0 untouched.
    Master_Result.fill(kUntouched);
    EXPECT_FALSE(Master_Get("TOKUISAKI", std::int64_t{999}));
    EXPECT_EQ(slot(0), kUntouched);
}

TEST_F(MasterGet, DestinationsWithTheirRemark) {
    // A destination gives its name in slot 0, the third phone part in slot 5 and its remark in
    // slot 6.
    EXPECT_TRUE(Master_Get("TODOKE", std::int64_t{3}));
    EXPECT_EQ(slot(0), Value(string("佐藤")));
    EXPECT_EQ(slot(5), Value(string("2222")));
    EXPECT_EQ(slot(6), Value(string("門の前")));
}

TEST_F(MasterGet, SlipsOfEveryShopNumberAreFound) {
    EXPECT_TRUE(Master_Get("URIAGE", std::int64_t{19040001}));
    // The two-digit shop number makes this code exceed 32 bits; it is found both as text and as an
    // integer.
    EXPECT_TRUE(Master_Get("URIAGE", string("2210040001")));
    EXPECT_FALSE(Master_Get("URIAGE", std::int64_t{19040002}));
    // URIAGE lookups, hits and misses alike, write no slot.
    EXPECT_EQ(slot(0), kUntouched);
}

TEST_F(MasterGet, EveryLookupSeesTheCurrentRow) {
    EXPECT_TRUE(Master_Get("TANI", std::int64_t{1}));
    EXPECT_EQ(slot(0), Value(string("個")));
    // The change comes from another process between two lookups; the second lookup sees it, so
    // nothing cached is used.
    sql("UPDATE M_TANI SET TANINM = 'コ' WHERE TANI = 1;");
    EXPECT_TRUE(Master_Get("TANI", std::int64_t{1}));
    EXPECT_EQ(slot(0), Value(string("コ")));
}

TEST_F(MasterGet, AnUnknownKindIsRefused) {
    // An unknown kind throws instead of returning false. Kinds are compared exactly, so text that
    // looks like SQL is refused too.
    EXPECT_THROW(Master_Get("FOO", std::int64_t{1}), std::invalid_argument);
    EXPECT_THROW(Master_Get("TANI WHERE 1=1; --", std::int64_t{1}), std::invalid_argument);
    EXPECT_THROW(Master_Get("tani", std::int64_t{1}), std::invalid_argument);  // kinds are exact
}

}  // namespace
