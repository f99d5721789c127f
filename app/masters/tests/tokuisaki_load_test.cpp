// Customer lookups on a real DATA.mdb: the free-code test, the load by code
// with its Null defaults, and the load by telephone parts.
#include <gtest/gtest.h>

#include "app/core/data/database_paths.h"
#include "app/core/records/customer_records.h"
#include "app/masters/tests/masters_fixture.h"
#include "app/masters/tokuisaki_load.h"

using namespace orvane;

namespace {

class TokuisakiLoadTest : public masters_test::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        // Customer 101 with every column; the installation's code masters
        // name its methods (売掛, 単発請求, 請求単位) and closing day 20 (20日).
        add_customer(101, "  山田 花子  ",
                     "TSKANA, TSZIP, TSADDR, TSTEL1, TSTEL2, TSTEL3, KSHOHO, SKHOHO, KZHOHO, SIME, Mail, KOZA, "
                     "InitZan, ZAN, INITZANFLG, PTNNO, COMMENT, KSITE",
                     "'ﾔﾏﾀﾞ ﾊﾅｺ', '123-4567', '東京都千代田区1-1', '03', '1234', '5678', 1, 1, 1, 20, "
                     "'h@example.jp', 'ﾔﾏﾀﾞ', 5000, 12000, '1', 2, '得意先メモ', 30");
    }
};

TEST_F(TokuisakiLoadTest, IsFreeOnlyForCodesNoCustomerHas) {
    EXPECT_FALSE(Tokuisaki_Is_Free(0)) << "code 0 is never free";
    EXPECT_FALSE(Tokuisaki_Is_Free(101));
    EXPECT_TRUE(Tokuisaki_Is_Free(102));
    // No customer has a negative code, so -1 counts as free. Only code 0 is refused by itself.
    EXPECT_TRUE(Tokuisaki_Is_Free(-1));
}

TEST_F(TokuisakiLoadTest, LoadFillsTheRecordWithTheCustomerAndItsCodeNames) {
    Tokuisaki_Load(101);
    const Tokuisaki_Record& t = Tokuisaki_Rec;
    // Throughout these tests Found is -1 on a hit and 0 on a miss.
    EXPECT_EQ(t.Found, -1);
    EXPECT_EQ(t.TSCD, 101);
    // Only the surrounding spaces are trimmed. The space inside the name stays.
    EXPECT_EQ(t.TSNAME, "山田 花子") << "trimmed";
    EXPECT_EQ(t.TSKANA, "ﾔﾏﾀﾞ ﾊﾅｺ");
    EXPECT_EQ(t.TSZIP, "123-4567");
    EXPECT_EQ(t.TSADDR, "東京都千代田区1-1");
    EXPECT_EQ(t.TSTEL1, "03");
    EXPECT_EQ(t.TSTEL2, "1234");
    EXPECT_EQ(t.TSTEL3, "5678");
    EXPECT_EQ(t.KSHOHO, 1);
    // The *NM names and SIME_BIKO are not columns of the customer row. They come from the code
    // masters, looked up by the loaded numbers.
    EXPECT_EQ(t.KSHOHONM, "売掛");
    EXPECT_EQ(t.SKHOHO, 1);
    EXPECT_EQ(t.SKHOHONM, "単発請求");
    EXPECT_EQ(t.KZHOHO, 1);
    EXPECT_EQ(t.KZHOHONM, "請求単位");
    EXPECT_EQ(t.SIME, 20);
    EXPECT_EQ(t.SIME_BIKO, "20日");
    EXPECT_EQ(t.MAIL, "h@example.jp");
    EXPECT_EQ(t.KOZA, "ﾔﾏﾀﾞ");
    EXPECT_EQ(t.INITZAN, 5000);
    EXPECT_EQ(t.ZAN, 12000);
    EXPECT_EQ(t.INITZANFLG, "1");
    EXPECT_EQ(t.PTNNO, 2);
    EXPECT_EQ(t.PTNNAME, "標準２頁伝票") << "one name although the pattern has six rows";
    EXPECT_EQ(t.COMMENT, "得意先メモ");
    EXPECT_EQ(t.KSITE, 30);
}

TEST_F(TokuisakiLoadTest, NullColumnsTakeTheirDefaults) {
    // Each Null column is checked against its default. KSHOHO gets 9, a number with no code row,
    // so it has a value but no name.
    add_customer(7, "Null太郎", "PTNNO, KSITE, COMMENT, InitZan, INITZANFLG, KSHOHO",
                 "NULL, NULL, NULL, NULL, NULL, 9");
    Tokuisaki_Load(7);
    EXPECT_EQ(Tokuisaki_Rec.Found, -1);
    EXPECT_EQ(Tokuisaki_Rec.PTNNO, 1) << "no pattern: pattern 1";
    EXPECT_EQ(Tokuisaki_Rec.PTNNAME, "標準１頁伝票");
    EXPECT_EQ(Tokuisaki_Rec.KSITE, 0);
    EXPECT_EQ(Tokuisaki_Rec.COMMENT, "");
    EXPECT_EQ(Tokuisaki_Rec.INITZAN, 0);
    EXPECT_EQ(Tokuisaki_Rec.INITZANFLG, "");
    EXPECT_EQ(Tokuisaki_Rec.KSHOHO, 9);
    EXPECT_EQ(Tokuisaki_Rec.KSHOHONM, "") << "a method without a master row has no name";
    EXPECT_EQ(Tokuisaki_Rec.TSADDR, "");
}

TEST_F(TokuisakiLoadTest, PatternWithoutRowsKeepsItsNumberAndTakesTheNameOfPattern1) {
    // Pattern 7 has no rows, so PTNNO stays 7 while PTNNAME falls back to pattern 1's name.
    add_customer(8, "型なし", "PTNNO", "7");
    Tokuisaki_Load(8);
    EXPECT_EQ(Tokuisaki_Rec.PTNNO, 7);
    EXPECT_EQ(Tokuisaki_Rec.PTNNAME, "標準１頁伝票");

    // With the pattern table emptied, the fallback has nothing to read either, and the name comes
    // back empty.
    data_sql("DELETE FROM M_SYSTEM_NOHINSHO_N;");
    Tokuisaki_Load(8);
    EXPECT_EQ(Tokuisaki_Rec.PTNNAME, "") << "without any pattern rows the name is empty";
}

TEST_F(TokuisakiLoadTest, CodeZeroAndUnknownCodesLeaveTheRecordCleared) {
    Tokuisaki_Load(101);
    // With the file path in a missing folder, any read would fail, so code 0 must return before
    // the file is touched.
    Data_Mdb_Path = (pf / "no such folder" / "DATA.mdb").string();
    Close_Databases();
    Tokuisaki_Load(0);  // reads nothing, so the missing file does no harm
    EXPECT_EQ(Tokuisaki_Rec.Found, 0);
    EXPECT_EQ(Tokuisaki_Rec.TSNAME, "");
    EXPECT_EQ(Tokuisaki_Rec.PTNNO, 2) << "the clear keeps the previous customer's pattern";

    // With the real path restored, an unknown code does reach the database and still comes back
    // cleared, with TSCD 0.
    Data_Mdb_Path = data_mdb().string();
    Tokuisaki_Load(999);
    EXPECT_EQ(Tokuisaki_Rec.Found, 0);
    EXPECT_EQ(Tokuisaki_Rec.TSCD, 0);
}

TEST_F(TokuisakiLoadTest, LoadByTelMatchesTheGivenPartsOnly) {
    add_customer(102, "別局番", "TSTEL1, TSTEL2, TSTEL3", "'06', '9999', '5678'");
    add_customer(103, "同番号1", "TSTEL1, TSTEL2, TSTEL3", "'045', '111', '2222'");
    add_customer(104, "同番号2", "TSTEL1, TSTEL2, TSTEL3", "'045', '111', '2222'");
    // The doubled quote stores 0'3 in the file, and % and _ are stored as plain characters.
    add_customer(105, "記号", "TSTEL1, TSTEL2, TSTEL3", "'0''3', '%', '_'");

    struct Case {
        std::string tel1, tel2, tel3;
        std::int64_t found;  // 0: not found
    };
    // Empty parts add no condition. ("03","","5678") matches only 101, while ("","","5678")
    // matches 101 and 102 and so finds none. A trailing space in "03 " also stops the match.
    const Case cases[] = {
        {"03", "1234", "5678", 101}, {"03", "", "5678", 101},   // the second part is not given
        {"", "", "5678", 0},                                    // 101 and 102 both end in 5678
        {"06", "", "5678", 102},     {"3", "1234", "5678", 0},  // compared as text: "3" is not "03"
        {"045", "111", "2222", 0},                              // two customers: neither is meant
        {"0'3", "%", "_", 105},                                 // quotes and wildcards are plain characters
        {"03", "%", "5678", 0},      {"03 ", "1234", "5678", 0},
    };
    for (const Case& c : cases) {
        Tokuisaki_Load_By_Tel(c.tel1, c.tel2, c.tel3);
        EXPECT_EQ(Tokuisaki_Rec.Found, c.found ? -1 : 0) << c.tel1 << "-" << c.tel2 << "-" << c.tel3;
        EXPECT_EQ(Tokuisaki_Rec.TSCD, c.found) << c.tel1 << "-" << c.tel2 << "-" << c.tel3;
    }
    // A hit by telephone fills the whole record, names from the code masters included, just as a
    // load by code does.
    Tokuisaki_Load_By_Tel("03", "", "5678");
    EXPECT_EQ(Tokuisaki_Rec.TSNAME, "山田 花子");
    EXPECT_EQ(Tokuisaki_Rec.SIME_BIKO, "20日");
}

TEST_F(TokuisakiLoadTest, SeveralCustomersWithTheNumberLeaveBothRecordsAsTheyWere) {
    add_customer(103, "同番号1", "TSTEL1, TSTEL2, TSTEL3", "'045', '111', '2222'");
    add_customer(104, "同番号2", "TSTEL1, TSTEL2, TSTEL3", "'045', '111', '2222'");
    // The destination record gets a name first, so the check below can show that the customer
    // lookup leaves it alone.
    Todoke_Rec.TDNAME = "届け先";
    Tokuisaki_Load(101);
    Tokuisaki_Load_By_Tel("045", "111", "2222");
    EXPECT_EQ(Tokuisaki_Rec.Found, 0);
    EXPECT_EQ(Tokuisaki_Rec.TSNAME, "") << "the record stays cleared";
    EXPECT_EQ(Todoke_Rec.TDNAME, "届け先") << "the destination record is never touched";
    Todoke_Rec_Clear();
}

TEST_F(TokuisakiLoadTest, OnlyCustomerWithNoPartGivenIsFound) {
    // Only customer 101 exists at this point, so with no part given exactly one row matches and it
    // is found. A second customer makes the match ambiguous.
    Tokuisaki_Load_By_Tel("", "", "");
    EXPECT_EQ(Tokuisaki_Rec.Found, -1) << "no condition and exactly one customer";
    add_customer(102, "二人目");
    Tokuisaki_Load_By_Tel("", "", "");
    EXPECT_EQ(Tokuisaki_Rec.Found, 0);
}

}  // namespace
