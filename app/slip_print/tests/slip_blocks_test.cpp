// The block fills of the colour slip, one slip a page of the installation's
// three-copy pattern: the address blocks with their name lines and
// honorific, the heading items, the work order's texts, the amounts and the
// item lines; and the F1 delivery note.
#include "app/core/data/database_paths.h"
#include "app/core/records/system_records.h"
#include "print_fixture.h"

namespace slip_print_test {
namespace {

using namespace orvane;

constexpr std::int32_t kLeft = 1, kRight = 2;  // the model's alignment codes

// Slips 1, 2, ... in the print copy, each differing from the sample only in
// the columns given; one page each.
class Slip_Blocks : public Slip_Print {
protected:
    std::vector<Page> Print_Each(const std::vector<std::map<std::string, db::Value>>& changes) {
        std::int64_t dno = 0;
        for (const auto& change : changes) {
            Slip slip = Sample_Slip(++dno, 1);
            for (const auto& [column, value] : change) slip.header[column] = value;
            Store(slip, File::Temp);
        }
        EXPECT_EQ(Write_Copy(), "");
        std::vector<Page> pages = Read("slip.cid");
        EXPECT_EQ(pages.size(), changes.size());
        return pages;
    }
};

// `count` times "花".
std::string flowers(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "花";
    return text;
}

// The lines as ever while the design size (44 bytes) holds the name; a
// longer one shared over both, whole. The space before the honorific is
// not printed where the lines break at it.
TEST_F(Slip_Blocks, NameLinesKeepTheHonorificTogether) {
    const std::string fw21 = flowers(21);  // 42 bytes
    struct Case {
        const char* what;
        db::Value name;
        std::string line1, line2;
        std::int32_t align2;
    };
    const Case cases[] = {
        {"short", std::string("山田花子"), "山田花子 様", "", kLeft},
        {"44 bytes", fw21 + "子", fw21 + "子", "様", kRight},
        {"42 bytes", fw21, fw21, "様", kRight},
        {"43 bytes", fw21 + "A", fw21 + "A", "様", kRight},
        {"50 bytes", fw21 + "子子子子", fw21 + "子", "子子子 様", kLeft},
        {"a line break", std::string("株式会社　花\r\n山田部長"), "株式会社　花", "山田部長 様", kLeft},
        {"90 bytes", flowers(44) + "子", flowers(23), flowers(21) + "子 様", kLeft},
        {"the slip screen's 120 characters", flowers(119) + "子", flowers(61), flowers(58) + "子 様", kLeft},
        // The shop's line break is kept while both lines hold at most 88
        // bytes; beyond, it is a space and the text is shared out.
        {"a line break before 44 characters", flowers(44) + "\r\n山田", flowers(44), "山田 様", kLeft},
        {"a line break after 45 characters", flowers(45) + "\r\n山田", flowers(24), flowers(21) + " 山田 様", kLeft},
        {"trailing spaces stay", std::string("山田  "), "山田   様", "", kLeft},
        {"blank", std::string("  "), "", "", kLeft},
    };
    std::vector<std::map<std::string, db::Value>> changes;
    for (const Case& c : cases) changes.push_back({{"TDNAME", c.name}});
    const std::vector<Page> pages = Print_Each(changes);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        for (const char* s : {"S_", "N_", "J_"}) {
            const std::string x = s;
            EXPECT_EQ(pages[i].Value(x + "TDNAME1"), c.line1);
            EXPECT_EQ(pages[i].Value(x + "TDNAME2"), c.line2);
            EXPECT_EQ(pages[i].Alignment(x + "TDNAME1"), kLeft);
            EXPECT_EQ(pages[i].Alignment(x + "TDNAME2"), c.align2);
            EXPECT_EQ(pages[i].Value(x + "TDTITLE"), "[お届け先]");
            EXPECT_EQ(pages[i].Value(x + "CNNAME1"), "鈴木一郎 様");
        }
    }
}

TEST_F(Slip_Blocks, TheRecipientWhoOrderedIsPrintedOnceWithoutTitles) {
    Pattern(1, {{1, 1, 1, 1, 11}, {1, 0, 1, 1, 11}, {1, 1, 0, 1, 11}});
    const std::vector<Page> pages = Print_Each({
        // The orderer's own address and name, up to outer half-width spaces.
        {{"TDNAME", std::string(" 鈴木一郎 ")},
         {"TDADDR", std::string("札幌市中央区北一条西2-3")},
         {"CNCD", std::int64_t{1024}},
         {"TDZIP", db::Null{}}},
        // A different party: N (TD 0) has no delivery block, J (CN 0) no orderer block.
        {{"TDTEL2", std::string(" ")},
         {"CNZIP", std::string(" ")},
         {"CNTEL1", db::Null{}},
         {"CNTEL2", db::Null{}},
         {"CNTEL3", db::Null{}}},
    });
    const Page& same = pages[0];
    for (const char* s : {"S_", "N_", "J_"}) {
        const std::string x = s;
        EXPECT_EQ(same.Value(x + "TDTITLE"), "");
        EXPECT_EQ(same.Value(x + "TDCD"), "1024");
        EXPECT_EQ(same.Value(x + "TDZIP"), "〒060-0001");
        EXPECT_EQ(same.Value(x + "TDTEL"), "TEL011-222-3333");
        EXPECT_EQ(same.Value(x + "TDADDR1"), "札幌市中央区北一条西2-3");
        EXPECT_EQ(same.Value(x + "TDNAME1"), "鈴木一郎 様");
        EXPECT_EQ(same.Value(x + "CNTITLE"), "");
        EXPECT_EQ(same.Value(x + "CNNAME1"), "");
    }
    const Page& other = pages[1];
    EXPECT_EQ(other.Value("S_TDTEL"), "TEL092- -4567");
    EXPECT_EQ(other.Value("S_TDCD"), "");
    EXPECT_EQ(other.Value("N_TDTITLE"), "");
    EXPECT_EQ(other.Value("N_TDNAME1"), "");
    EXPECT_EQ(other.Value("J_TDNAME1"), "山田花子 様");
    EXPECT_EQ(other.Value("N_CNTITLE"), "[ご依頼主]");
    EXPECT_EQ(other.Value("N_CNZIP"), "");
    EXPECT_EQ(other.Value("N_CNTEL"), "");
    EXPECT_EQ(other.Value("J_CNNAME1"), "");
    EXPECT_EQ(other.Alignment("J_CNNAME2"), kLeft);
}

TEST_F(Slip_Blocks, HeadingItemsAndTheOrderNumber) {
    struct Case {
        db::Value ono;
        std::string printed;
    };
    const Case cases[] = {{db::Null{}, ""},
                          {std::string("  "), ""},
                          {std::string("0"), ""},
                          {std::string("12345"), "オーダNo.12345"},
                          {std::string("A-12"), "オーダNo.A-12"},
                          {std::string(" 77 "), "オーダNo. 77 "}};
    std::vector<std::map<std::string, db::Value>> changes;
    for (const Case& c : cases) changes.push_back({{"ONO", c.ono}});
    changes.push_back({{"HTDATE", db::Null{}}, {"HTTIME", db::Null{}}, {"YOTO", std::int64_t{555}}});
    const std::vector<Page> pages = Print_Each(changes);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        for (const char* s : {"S_", "N_", "J_"}) EXPECT_EQ(pages[i].Value(std::string(s) + "ONO"), cases[i].printed);
    const Page& dated = pages[0];
    EXPECT_EQ(dated.Value("J_HTDATE_YYYY"), "2010");
    EXPECT_EQ(dated.Value("J_HTDATE_MM"), "3");
    EXPECT_EQ(dated.Value("J_HTDATE_DD"), "20");
    EXPECT_EQ(dated.Value("J_JIKOKU"), "午前中");
    EXPECT_EQ(dated.Value("J_YOTO"), "お誕生日");
    EXPECT_TRUE(dated.Visible("J_HTDATE_YL"));
    // No delivery date: the day of printing; no purpose: an empty one.
    const Page& undated = pages.back();
    EXPECT_EQ(undated.Value("S_HTDATE_DD"), "15");
    EXPECT_EQ(undated.Value("S_JIKOKU"), "");
    EXPECT_EQ(undated.Value("S_YOTO"), "");
    EXPECT_TRUE(undated.Visible("S_YOTO_L"));
}

TEST_F(Slip_Blocks, TheWorkOrderShowsCardNotesAndGoodsKind) {
    Pattern(1, {{6, 1, 1, 1, 51}, {6, 1, 1, 1, 51}, {5, 1, 1, 0, 21}});
    const std::vector<Page> pages = Print_Each({
        {{"FDBUN", std::string("a\r\nb")}, {"TOKI2", std::string("午後着")}},
        {{"FDBUN", std::string("\r\n最初が改行")}, {"TOKI1", db::Null{}}},
        {{"FDBUN", std::string("\r\n\r\n")}},
    });
    const Page& notes = pages[0];
    EXPECT_EQ(notes.Value("S_HINSHU"), "アレンジメント");
    EXPECT_TRUE(notes.Visible("S_MSG_L"));
    EXPECT_FALSE(notes.Visible("S_MSG_BOX"));  // the notes take its place in the first copy
    EXPECT_TRUE(notes.Visible("N_MSG_BOX"));
    EXPECT_EQ(notes.Value("S_MSG1"), "a");
    EXPECT_EQ(notes.Value("S_MSG2"), "b");
    EXPECT_TRUE(notes.Visible("S_TOKI_L"));
    EXPECT_EQ(notes.Value("S_TOKI2"), "午後着");
    EXPECT_EQ(notes.Value("S_LOGO1"), "");
    EXPECT_EQ(notes.Value("S_MOJI1"), "");
    EXPECT_EQ(notes.Value("J_MOJI1"), "下記のとおりご納品・ご請求申し上げます。");
    EXPECT_EQ(notes.Value("J_LOGO4"), "FAX 092-111-2223");
    EXPECT_EQ(notes.Value("J_LOGO5"), "");
    EXPECT_FALSE(notes.Visible("J_HINSHU_L"));
    // A message that starts with a blank line is printed, the blank line
    // kept (its first line empty, which once left the whole message out).
    const Page& blank_first = pages[1];
    EXPECT_TRUE(blank_first.Visible("S_MSG_L"));
    EXPECT_TRUE(blank_first.Visible("S_MSG_BOX"));
    EXPECT_EQ(blank_first.Value("S_MSG1"), "");
    EXPECT_EQ(blank_first.Value("S_MSG2"), "最初が改行");
    EXPECT_FALSE(blank_first.Visible("S_TOKI_L"));
    EXPECT_EQ(blank_first.Value("S_TOKI1"), "");
    // Nothing but line breaks is no message.
    const Page& no_card = pages[2];
    EXPECT_FALSE(no_card.Visible("S_MSG_L"));
    EXPECT_FALSE(no_card.Visible("S_MSG_BOX"));
    EXPECT_EQ(no_card.Value("S_MSG2"), "");
}

TEST_F(Slip_Blocks, AmountsMarksAndItemLines) {
    {
        db::Database data(Data_Mdb_Path);
        data.execute("INSERT INTO M_TANI (TANI, TANINM) VALUES (999, 'なし')");
    }
    Slip slip = Sample_Slip(1, 0);
    slip.header["KSHOHO"] = std::int64_t{1};
    slip.header["SHOKEI"] = db::Null{};
    slip.header["BIKO"] = std::string("   ");
    // Stored out of order; a zero quantity, the unit 999, no unit at all.
    const std::tuple<int, const char*, db::Value, db::Value> lines[] = {{3, "三", std::int64_t{0}, std::int64_t{999}},
                                                                        {1, "一", std::int64_t{2}, std::int64_t{5}},
                                                                        {2, "二", std::int64_t{1}, db::Null{}}};
    for (const auto& [eda, name, su, tani] : lines)
        slip.lines.push_back({{"DNO", std::int64_t{1}},
                              {"EDA", std::int64_t{eda}},
                              {"SHNAME", std::string(name)},
                              {"SU", su},
                              {"TANI", tani},
                              {"TANKA", std::int64_t{300}},
                              {"KIN", std::int64_t{600}}});
    Store(slip, File::Temp);
    ASSERT_EQ(Write_Copy(), "");
    const std::vector<Page> pages = Read("slip.cid");
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    const char* names[] = {"一", "二", "三"};
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(p.Value("N_SHNM" + std::to_string(n)), names[n - 1]);
    EXPECT_EQ(p.Value("S_SU1"), "2");
    EXPECT_EQ(p.Value("S_TANINM1"), "本");
    EXPECT_EQ(p.Value("S_TANINM2"), "");
    EXPECT_EQ(p.Value("S_SU3"), "");
    EXPECT_EQ(p.Value("S_TANINM3"), "");
    EXPECT_EQ(p.Value("S_SHNM4"), "");
    EXPECT_EQ(p.Value("S_SHOKEI"), "0");
    EXPECT_EQ(p.Value("S_BIKO"), "");
    EXPECT_EQ(p.Value("J_KIN1"), "");  // the receipt copy of pattern 1
    for (const char* s : {"S_", "N_", "J_"}) EXPECT_EQ(p.Value(std::string(s) + "KSHOHO"), "■");
}

TEST_F(Slip_Blocks, TheF1NoteRepeatsItsHeaderOnEveryPage) {
    System_Rec.NOHINSHO = 2;
    Slip slip = Sample_Slip(12345, 6);
    slip.header["TDNAME"] = std::string(" ");
    slip.header["TDTEL1"] = db::Null{};
    slip.header["TDTEL2"] = std::string("");
    slip.header["TDTEL3"] = db::Null{};
    slip.lines[5]["TANI"] = std::int64_t{999};
    slip.lines[5]["TANKA"] = std::int64_t{0};
    Store(slip, File::Temp);
    ASSERT_EQ(Write_Copy(), "");
    const std::vector<Page> pages = Read("slip.cid");
    ASSERT_EQ(pages.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Page& p = pages[static_cast<std::size_t>(i)];
        EXPECT_EQ(p.Value("DNO"), "No.12345");
        EXPECT_EQ(p.Value("PAGE"), std::to_string(i + 1) + " 頁");
        EXPECT_EQ(p.Value("HTDATE"), "2010年3月20日  午前中");
        EXPECT_EQ(p.Value("YOTO"), "お誕生日");
        EXPECT_EQ(p.Value("TDNAME1"), "");
        EXPECT_EQ(p.Value("TDTEL"), "");
        EXPECT_EQ(p.Value("CNTEL"), "TEL 011-222-3333");
        EXPECT_EQ(p.Value("CNNAME1"), "鈴木一郎 様");
        EXPECT_EQ(p.Value("LOGO7"), "ﾊﾅﾉｱﾄﾘｴ");
        EXPECT_EQ(p.Value("BIKO"), "玄関前に置く");
        EXPECT_EQ(p.Value("TOTAL"), i == 0 ? "6300" : "");
    }
    EXPECT_EQ(pages[0].Value("SHNM5"), "品物5");
    EXPECT_EQ(pages[1].Value("SHNM1"), "品物6");
    EXPECT_EQ(pages[1].Value("TANINM1"), "");
    EXPECT_EQ(pages[1].Value("TANKA1"), "");
    EXPECT_EQ(pages[1].Value("KIN1"), "1000");
    EXPECT_EQ(pages[1].Value("SHNM2"), "");
}

}  // namespace
}  // namespace slip_print_test
