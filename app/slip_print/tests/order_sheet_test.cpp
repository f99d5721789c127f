// The relay order sheet: the work table W_JUHACHU read back with the sqlite3
// program, and the sheet's fields from the written document.
#include "app/slip_print/order_sheet.h"
#include "app/core/data/database_paths.h"
#include "app/core/records/system_records.h"
#include "app/slip_print/shoguchi_fill.h"
#include "app/slip_print/slip_document.h"
#include "print_fixture.h"

namespace slip_print_test {
namespace {

using namespace orvane;

class Order_Sheet : public Slip_Print {
protected:
    // A relay slip: the goods line, the fee and the expenses.
    static Slip Relay_Slip(std::int64_t dno) {
        Slip s = Sample_Slip(dno, 1);
        s.header["UCHINO"] = std::int64_t{dno - 1};
        s.header["YOUCD"] = std::string("13999");
        s.header["ONO"] = std::string("J-77");
        s.header["TAX"] = std::int64_t{100};
        s.header["TOTAL"] = std::int64_t{5925};
        s.lines[0]["SU"] = std::int64_t{2};
        s.lines[0]["KIN"] = std::int64_t{5000};
        s.lines.push_back(
            {{"DNO", dno}, {"EDA", std::int64_t{2}}, {"SHCD", std::int64_t{90996}}, {"KIN", std::int64_t{525}}});
        s.lines.push_back(
            {{"DNO", dno}, {"EDA", std::int64_t{3}}, {"SHCD", std::int64_t{90997}}, {"KIN", std::int64_t{300}}});
        return s;
    }
    std::string Row(const std::string& columns) const {
        return sql(Temp_Mdb_Path, "SELECT " + columns + " FROM W_JUHACHU");
    }
};

TEST_F(Order_Sheet, TheWorkTableGathersTheRelayLines) {
    Store(Relay_Slip(31));
    ASSERT_TRUE(Juhachu_Build(31, false));
    EXPECT_EQ(sql(Temp_Mdb_Path, "SELECT COUNT(*) FROM W_JUHACHU"), "1");
    EXPECT_EQ(Row("DNO, DENPYO_NO, UTIWAKE_NO, JCORD_NO, ONO, HTDATE, SAKUSEI_YMD, JYURYOHYO"),
              "31|31|30|13999|J-77|2010-03-20|2010-03-15|");
    EXPECT_EQ(Row("HINSHU_CD, HINSHU, YOTO_CD, YOTO, HCORD_NO, HCITY, HTENMEI"),
              "1|アレンジメント|1|お誕生日|40123|福岡市|花のアトリエ");
    EXPECT_EQ(Row("SURYO, KINGAKU, TESURYO, SYOKEIHI, SHOKEI, TAX, TOTAL"), "2|5000|525|300|5525|100|5925");
    EXPECT_EQ(Row("CNKANA IS NULL, SERENO IS NULL, ATUKAISYA IS NULL, HONBUFUTAN"), "1|1|1|0");

    // Without fee and expenses lines, and with codes no master holds: the
    // subtotal is the goods amount, the names are empty.
    Slip bare = Sample_Slip(32, 1);
    bare.header["HINSHU"] = std::int64_t{555};
    bare.header["YOTO"] = db::Null{};
    Store(bare);
    ASSERT_TRUE(Juhachu_Build(32, false));
    EXPECT_EQ(Row("DNO, TESURYO, SYOKEIHI, SHOKEI, HINSHU_CD, HINSHU, YOTO"), "32|0|0|1000|555||");
}

TEST_F(Order_Sheet, AnArchivedSlipComesFromTheArchiveAndAMissingOneEmptiesTheTable) {
    Store(Relay_Slip(40));
    Slip archived = Relay_Slip(40);
    archived.header["TDNAME"] = std::string("古い届け先");
    Store(archived, File::OldData);
    ASSERT_TRUE(Juhachu_Build(40, true));
    EXPECT_EQ(Row("TDNAME, HINSHU"), "古い届け先|アレンジメント");
    EXPECT_FALSE(Juhachu_Build(41, false));
    EXPECT_EQ(sql(Temp_Mdb_Path, "SELECT COUNT(*) FROM W_JUHACHU"), "0");
}

TEST_F(Order_Sheet, TheSheetCutsItsTextsIntoTheFormsPieces) {
    Slip slip = Relay_Slip(50);
    slip.header["TDNAME"] = std::string(41, 'A') + "山田";  // the 42nd byte begins 山
    slip.header["TDADDR"] = std::string(100, 'z');
    slip.header["CNADDR"] = std::string("札幌市中央区\r\n北一条西2-3");
    slip.header["TDTEL2"] = std::string("");
    slip.header["CNTEL1"] = std::string("");
    slip.header["CNTEL3"] = db::Null{};
    slip.header["FDBUN"] = db::Null{};
    slip.header["BIKO"] = std::string(30, 'b');
    slip.header["HTDATE"] = std::string("2004-12-25");
    Store(slip);
    ASSERT_TRUE(Juhachu_Build(50, false));
    ASSERT_EQ(Slip_Document_Write("hachu.cid", "J発注書", Order_Sheet_Pages), "");
    const std::vector<Page> pages = Read("hachu.cid");
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    EXPECT_EQ(p.Value("TD_NAME1"), std::string(41, 'A'));
    EXPECT_EQ(p.Value("TD_NAME2"), "山田");
    // The address whole on its two lines, half on each: they shrink to fit.
    EXPECT_EQ(p.Value("TD_JYUSYO1"), std::string(50, 'z'));
    EXPECT_EQ(p.Value("TD_JYUSYO2"), std::string(50, 'z'));
    EXPECT_EQ(p.Value("CYU_JYUSYO1"), "札幌市中央区");  // the shop's own line break
    EXPECT_EQ(p.Value("CYU_JYUSYO2"), "北一条西2-3");
    EXPECT_EQ(p.Value("TD_TEL"), "092-4567");
    EXPECT_EQ(p.Value("CYU_TEL"), "-222");
    EXPECT_EQ(p.Value("BIKO1"), "");
    EXPECT_EQ(p.Value("BIKO12"), std::string(24, 'b'));
    EXPECT_EQ(p.Value("BIKO13"), std::string(6, 'b'));
    EXPECT_EQ(p.Value("BIKO14"), "");
    EXPECT_EQ(p.Value("HAITATU_YMD"), "04年12月25日");
    EXPECT_EQ(p.Value("SAKUSEI_MM"), "3");
    EXPECT_EQ(p.Value("SAKUSEI_DD"), "15");
    EXPECT_EQ(p.Value("HINSYU_CD"), "1");
    EXPECT_EQ(p.Value("HINSYU1"), "アレンジメン");
    EXPECT_EQ(p.Value("HINSYU2"), "ト");
    EXPECT_EQ(p.Value("ORDER_NO"), "J-77");
    EXPECT_EQ(p.Value("CORD_NO"), "40123");
    EXPECT_EQ(p.Value("KINGAKU"), "5000");
    EXPECT_EQ(p.Value("HANADAI"), "5000");
    EXPECT_EQ(p.Value("SYOKEI"), "5525");
    EXPECT_EQ(p.Value("SYOKEIHI2"), "300");
    EXPECT_EQ(p.Value("GOKEI"), "5925");
    EXPECT_EQ(p.Value("HONBU"), "0");
    EXPECT_EQ(p.Value("CYU_KANA"), "");
}

// A text that its fields cannot show at a size a shop reads is told before
// anything is printed, and no document is written: an address or name of
// more than 148 bytes a line (stored by some other way than the slip
// screens, which take 120 characters), a goods kind's or purpose's name of
// more than 20 bytes a piece (the masters take 50 characters), a card
// message or remarks of more than 81 or 85 bytes a line (stored otherwise:
// the screens take 255 and 150 characters), the shop's own name or the
// goods name beyond what their two lines show (the settings take 40
// characters, the slip screen 50). A byte less prints.
TEST_F(Order_Sheet, ATextTooLongToReadIsToldBeforePrinting) {
    struct Case {
        const char* column;
        std::string readable, unreadable;
        const char* message;
    };
    // Half-width characters fill every line to the byte.
    const auto x = [](int count) { return std::string(static_cast<std::size_t>(count), 'x'); };
    const auto full = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "丁";
        return text;
    };
    const Case cases[] = {
        {"TDADDR", x(2 * Order_Sheet_Line_Most), x(2 * Order_Sheet_Line_Most + 1),
         "お届け先の住所が長すぎて発注書に読める大きさで印刷できません。住所を短くしてから印刷して下さい。"},
        {"TDNAME", x(2 * Order_Sheet_Line_Most), x(2 * Order_Sheet_Line_Most + 1),
         "お届け先の氏名が長すぎて発注書に読める大きさで印刷できません。氏名を短くしてから印刷して下さい。"},
        {"CNADDR", x(2 * Order_Sheet_Line_Most), x(2 * Order_Sheet_Line_Most + 1),
         "ご依頼主の住所が長すぎて発注書に読める大きさで印刷できません。住所を短くしてから印刷して下さい。"},
        {"CNNAME", x(2 * Order_Sheet_Line_Most), x(2 * Order_Sheet_Line_Most + 1),
         "ご依頼主の氏名が長すぎて発注書に読める大きさで印刷できません。氏名を短くしてから印刷して下さい。"},
        {"HINSHU", full(40), full(50),
         "品種名が長すぎて発注書に読める大きさで印刷できません。品種名を短くしてから印刷して下さい。"},
        {"YOTO", x(4 * Order_Sheet_Piece_Most), x(4 * Order_Sheet_Piece_Most + 1),
         "用途名が長すぎて発注書に読める大きさで印刷できません。用途名を短くしてから印刷して下さい。"},
        {"FDBUN", x(11 * Order_Sheet_Card_Most), x(11 * Order_Sheet_Card_Most + 1),
         "メッセージが長すぎて発注書に読める大きさで印刷できません。メッセージを短くしてから印刷して下さい。"},
        {"BIKO", x(8 * Order_Sheet_Remarks_Most), x(8 * Order_Sheet_Remarks_Most + 1),
         "備考が長すぎて発注書に読める大きさで印刷できません。備考を短くしてから印刷して下さい。"},
        {"HTENMEI", x(Order_Sheet_Shop_Name_Most), x(Order_Sheet_Shop_Name_Most + 1),
         "店名が長すぎて発注書に読める大きさで印刷できません。店名を短くしてから印刷して下さい。"},
        {"HINMEI", x(Order_Sheet_Goods_Name_Most), x(Order_Sheet_Goods_Name_Most + 1),
         "品名が長すぎて発注書に読める大きさで印刷できません。品名を短くしてから印刷して下さい。"},
    };
    std::int64_t dno = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // The goods kind and purpose print their masters' names, the shop's
        // name comes from the settings.
        const std::string column = c.column;
        const auto stored = [&](const std::string& text) {
            Slip slip = Relay_Slip(++dno);
            if (column == "HTENMEI") {
                System_Rec.JName = text;
            } else if (column == "HINSHU" || column == "YOTO") {
                db::Database data(Data_Mdb_Path);
                data.execute("INSERT OR REPLACE INTO M_" + column + " (" + column + ", " + column + "NM) VALUES (9, ?)",
                             {text});
                slip.header[column] = std::int64_t{9};
            } else {
                slip.header[column] = text;
            }
            Store(slip);
            return dno;
        };
        std::filesystem::remove(Document("hachu.cid"));
        EXPECT_EQ(Print_Order_Sheet(stored(c.unreadable), false), c.message);
        EXPECT_FALSE(std::filesystem::exists(Document("hachu.cid")));
        ASSERT_TRUE(Juhachu_Build(stored(c.readable), false));
        EXPECT_EQ(Order_Sheet_Check(), "");
    }
}

}  // namespace
}  // namespace slip_print_test
