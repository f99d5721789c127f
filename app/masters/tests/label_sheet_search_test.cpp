// The customers of the promotion label sheet collected from the slips of
// DATA.mdb and OldDATA.mdb into W_LABELSHEET, read back with the sqlite3
// program: one row per orderer, the conditions, and the rankings with
// their ties.
#include <gtest/gtest.h>

#include <chrono>

#include "app/core/data/database_paths.h"
#include "app/masters/label_sheet_search.h"
#include "app/masters/tests/masters_fixture.h"

using namespace orvane;

namespace {

class LabelSheetSearchTest : public masters_test::MastersTest {
protected:
    // A slip: number, orderer code, name, postal code, address, total, delivery date, purpose.
    static std::string slip(int dno, int cncd, std::string_view name, std::string_view zip, std::string_view address,
                            int total, std::string_view date = "2009-12-01", int yoto = 1) {
        auto text = [](std::string_view t) { return t.empty() ? std::string("NULL") : masters_test::quoted(t); };
        return "INSERT INTO T_URIAGE (DNO, CNCD, CNNAME, CNZIP, CNADDR, TOTAL, HTDATE, YOTO) VALUES (" +
               std::to_string(dno) + ", " + std::to_string(cncd) + ", " + text(name) + ", " + text(zip) + ", " +
               text(address) + ", " + std::to_string(total) + ", '" + std::string(date) + "', " + std::to_string(yoto) +
               ");";
    }
    std::vector<std::string> rows(const char* order = "CD, SIMEI") {
        Close_Databases();
        const std::string out = sql(pf / "DataBase" / "Temp.Mdb",
                                    std::string("SELECT CD, SIMEI, ifnull(YUBIN, '-'), JYUSHO, KIN, KAISU, FLG "
                                                "FROM W_LABELSHEET ORDER BY ") +
                                        order + ";");
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static Date day(int y, unsigned m, unsigned d) {
        return Date{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
    }
};

TEST_F(LabelSheetSearchTest, OneRowPerOrdererOverBothFilesWithAWalkInBuyerKnownByItsName) {
    data_sql(slip(1, 7, "山田 太郎", "100-0001", "東京都千代田区", 1000) + slip(2, 7, "別の名", "", "別の住所", 2000) +
             slip(3, 7, "山田 太郎", "100-0001", "東京都千代田区", 3000) +
             // Walk-in buyers whose names differ only by a half-width or a full-width space.
             slip(4, 0, "佐藤 花子", "", "大阪府", 500) + slip(5, 0, "佐藤　花子", "", "大阪府北区", 700) +
             // Neither a name nor an address: no row.
             slip(6, 8, "", "", "京都府", 900) + slip(7, 9, "鈴木", "", "", 900) +
             // Also in the archive, identically: counted once.
             slip(8, 10, "高橋", "", "神奈川県", 400));
    old_sql(slip(11, 7, "山田 太郎", "100-0001", "東京都千代田区", 4000) +
            slip(12, 7, "山田 太郎", "100-0001", "東京都千代田区", 5000) + slip(8, 10, "高橋", "", "神奈川県", 400));
    Label_Sheet_Search({}, 0);
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "0|佐藤花子||大阪府|1200|2|-1",
                          "7|山田太郎|100-0001|東京都千代田区|15000|5|-1",
                          "10|高橋||神奈川県|400|1|-1",
                      }))
        << "3 + 2 slips give 5; the first slip's name and address stay";
}

TEST_F(LabelSheetSearchTest, DatesPurposeAndMinimumTotalNarrowTheSlips) {
    data_sql(slip(1, 1, "一", "", "住所", 1000, "2009-11-30") + slip(2, 2, "二", "", "住所", 1000, "2009-12-01") +
             slip(3, 3, "三", "", "住所", 1000, "2009-12-31") + slip(4, 4, "四", "", "住所", 1000, "2010-01-01") +
             slip(5, 5, "五", "", "住所", 999, "2009-12-15") + slip(6, 6, "六", "", "住所", 5000, "2009-12-15", 8));
    struct Case {
        const char* name;
        Label_Sheet_Conditions conditions;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {"start alone", {.from = day(2009, 12, 31)}, {"3", "4"}},
        {"end alone", {.to = day(2009, 12, 1)}, {"1", "2"}},
        {"both", {.from = day(2009, 12, 1), .to = day(2009, 12, 31)}, {"2", "3", "5", "6"}},
        {"purpose", {.yoto = 8}, {"6"}},
        {"minimum total", {.min_total = 1000}, {"1", "2", "3", "4", "6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label_Sheet_Search(c.conditions, 0);
        std::vector<std::string> codes;
        for (const std::string& r : rows()) codes.push_back(r.substr(0, r.find('|')));
        EXPECT_EQ(codes, c.codes);
    }
}

TEST_F(LabelSheetSearchTest, RankingsKeepEveryRowTiedAtTheLastRank) {
    // Amounts 500, 300, 300, 200 and then eleven more distinct smaller ones
    // (100 down to 90).
    std::string slips = slip(1, 1, "一", "", "住所", 500) + slip(2, 2, "二", "", "住所", 300) +
                        slip(3, 3, "三", "", "住所", 300) + slip(4, 4, "四", "", "住所", 200);
    for (int i = 0; i < 11; ++i) slips += slip(10 + i, 10 + i, "客", "", "住所", 100 - i);
    // Customer 30 has three slips, 31 and 32 two each, the rest one.
    slips += slip(40, 30, "回数", "", "住所", 1) + slip(41, 30, "回数", "", "住所", 1) +
             slip(42, 30, "回数", "", "住所", 1) + slip(43, 31, "回数", "", "住所", 1) +
             slip(44, 31, "回数", "", "住所", 1) + slip(45, 32, "回数", "", "住所", 1) +
             slip(46, 32, "回数", "", "住所", 1);
    data_sql(slips);

    Label_Sheet_Search({}, 1);  // amount, top 10
    const std::vector<std::string> top = rows("KIN DESC, CD");
    ASSERT_EQ(top.size(), 11u) << "ten distinct amounts, one of them held twice";
    EXPECT_EQ(top[0].substr(0, 2), "1|");
    EXPECT_EQ(top[3].substr(0, 2), "4|");
    EXPECT_NE(top[10].find("|94|1|"), std::string::npos) << top[10] << ": the tenth amount";

    Label_Sheet_Search({}, 4);  // number of slips, top 5: 3, 2, 2, then every one-slip row shares rank 3
    EXPECT_EQ(rows().size(), 18u);
    Label_Sheet_Search({}, 0);
    EXPECT_EQ(rows().size(), 18u);
    EXPECT_EQ(Label_Sheet_List_Sql(5), "SELECT rowid AS RID, * FROM W_LABELSHEET ORDER BY KAISU DESC, CD, SIMEI");
}

}  // namespace
