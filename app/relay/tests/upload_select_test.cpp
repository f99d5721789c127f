// The upload work table built from real slips, read back with the sqlite3
// program: which slips are taken, and every value in the form the relay
// site takes.
#include <gtest/gtest.h>

#include "app/core/records/system_records.h"
#include "app/relay/jftd_hachu_upload_select.h"
#include "app/relay/jftd_text_clean.h"
#include "app/relay/tests/relay_fixture.h"

namespace relay_test {
namespace {

using namespace orvane;

class UploadSelect : public RelayTest {
protected:
    std::vector<std::string> table(const std::string& columns) {
        return lines_of(temp_sql("SELECT " + columns + " FROM W_JFTD_UPLOAD ORDER BY ORDNO;"));
    }
};

TEST_F(UploadSelect, AGroupIsTakenWholeSentOrNotAndZeroTakesEveryUnsentRelaySlip) {
    add_relay_slip(2001, "2010-01-20", 1050);
    add_relay_slip(2002, "2010-01-20", 2100, "URKBN = 2, UCHINO = 2001");
    add_relay_slip(2003, "2010-01-21", 3150, "SSDATE = '2010-01-10', CDNO = 'J-9'");
    add_relay_slip(2004, "2010-01-22", 4200, "URKBN = 0");  // an own-shop slip
    add_relay_slip(2005, "2010-01-22", 5250, "UCHINO = NULL");

    EXPECT_TRUE(JFTD_Hachu_Upload_Select(2001));
    EXPECT_EQ(table("FLG, ORDNO, KANRINO"), (std::vector<std::string>{"-1|2001|2001", "-1|2002|2001"}));
    // A group sent before goes again.
    EXPECT_TRUE(JFTD_Hachu_Upload_Select(2003));
    EXPECT_EQ(table("FLG, ORDNO, KANRINO"), (std::vector<std::string>{"-1|2003|2003"}));
    // Every relay slip not sent yet; a slip without a group number is its own.
    EXPECT_TRUE(JFTD_Hachu_Upload_Select(0));
    EXPECT_EQ(table("FLG, ORDNO, KANRINO"), (std::vector<std::string>{"-1|2001|2001", "-1|2002|2001", "-1|2005|2005"}));

    // Nothing to send: the table is emptied and the answer is no.
    data_sql("UPDATE T_URIAGE SET SSDATE = '2010-01-15';");
    EXPECT_FALSE(JFTD_Hachu_Upload_Select(0));
    EXPECT_TRUE(table("ORDNO").empty());
    EXPECT_FALSE(JFTD_Hachu_Upload_Select(9999));
}

TEST_F(UploadSelect, AmountsComeFromTheGoodsAndExpensesLinesNetOfTax) {
    // 3001: goods and expenses; 3002: no line at all; 3003: goods and fee,
    // no expenses; 3004: expenses only.
    data_sql(
        "INSERT INTO T_URIAGE (DNO, URKBN, UCHINO, SHOKEI) VALUES (3001, 1, 3001, 0), (3002, 1, 3002, 2100), "
        "(3003, 1, 3003, 0), (3004, 1, 3004, 0);"
        "INSERT INTO T_URIAGES (DNO, EDA, SU, KIN, TANI) VALUES (3001, 1, 3, 1050, 2), (3001, 2, 1, 525, 0), "
        "(3001, 3, 1, 315, 0), (3003, 1, 2, 10500, 12), (3003, 2, 1, 525, 0), (3004, 3, 1, 630, 0);");
    ASSERT_TRUE(JFTD_Hachu_Upload_Select(0));
    EXPECT_EQ(table("ORDNO, SU, KIN, TANI, shokeihi"), (std::vector<std::string>{
                                                           "3001|3|1000|002|315",
                                                           "3002|1|2000|001|0",
                                                           "3003|2|10000|012|0",
                                                           "3004|1|0|001|630",
                                                       }));
}

TEST_F(UploadSelect, TextsCodesAndDatesAreInTheSitesForms) {
    const std::string long_name(120, 'n');
    add_relay_slip(4001, "2010-01-20", 1050,
                   "TDZIP = '060-0001', TDTEL1 = '011', TDTEL2 = '222', TDTEL3 = '3333', "
                   "TDADDR = ' 札幌市' || char(13, 10) || '北区' || char(10) || '1-1 ', TDNAME = '" +
                       long_name +
                       "', CNZIP = '', CNTEL3 = '5555', CNADDR = NULL, CNNAME = 'ｽｽﾞｷ', "
                       "CNMAIL = 'a@b.jp', HTTIME = '10時', HINSHU = 5, YOTO = 3, FDBUN = 'A' || char(13, 10) || "
                       "'B', BIKO = '  ', YOUCD = '12-345'");
    add_relay_slip(4002, "2010-01-21", 1050, "YOTO = 77, YOUCD = '  ', HTTIME = NULL");
    ASSERT_TRUE(JFTD_Hachu_Upload_Select(0));
    const std::vector<std::string> rows = table(
        "HFLG, MECD, UTDATE, TZIP, TTEL, replace(TADDR, char(10), '<LF>'), length(TNAME), Tsex, Told, Htdatef, "
        "Htdatet, HTTIME, quote(CZIP), quote(CAddr), CName, CTEL, Cmail, MFLG, Csex, Cold, JHKBN, HINSHU1, SKEITAI1, "
        "YOTO, quote(YOTONM), Msgcd, Msg, quote(BIKO), quote(Youcd), quote(Tanto), FUTAN");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0],
              "1|01234|2010-01-15|0600001|011-222-3333|札幌市｜北区<LF>１－１|100|004|999|2010-01-20||１０時|NULL|''|"
              "スズキ|5555|a@b.jp|1|004|999|999|005|001|03|'開店・開業祝'|999|Ａ｜Ｂ|''|'12345'|NULL|0");
    // A purpose without a name, no partner shop, no time.
    EXPECT_EQ(table("YOTO, quote(YOTONM), quote(Youcd), HTTIME").at(1), "77|NULL|NULL|");
}

TEST(JftdTextClean, TrimsJoinsLinesAndMakesEverythingFullWidth) {
    struct Case {
        Value in;
        const char* out;
    };
    const Case cases[] = {
        {Null{}, ""},
        {std::string("   "), ""},
        {std::string(" A\r\nB "), "Ａ｜Ｂ"},
        {std::string("a\nb\rc"), "ａ\nｂ\rｃ"},  // a lone LF or CR stays
        {std::string("ｶﾞｰﾃﾞﾝ 1-2"), "ガーデン　１－２"},
        {std::string("<&>'\""), "＜＆＞＇＂"},
        {std::int64_t{12}, "１２"},
    };
    for (const Case& c : cases) EXPECT_EQ(Jftd_Text_Clean(c.in), c.out) << c.out;
}

}  // namespace
}  // namespace relay_test
