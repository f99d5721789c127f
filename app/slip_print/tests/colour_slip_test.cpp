// The colour slip run on the installation's forms: the sheets by pages and
// layout rows, what each copy of a sheet shows, and the colour schemes,
// read back from the written document.
#include <array>

#include "app/core/data/database_paths.h"
#include "app/core/records/print_records.h"
#include "app/core/records/system_records.h"
#include "app/slip_print/slip_main.h"
#include "print_fixture.h"

namespace slip_print_test {
namespace {

using namespace orvane;

// Pattern 2 of a new installation: six copies, kinds 0, 1, 2, 3, 4, 6.
constexpr std::int64_t kStandardTwoSheets = 2;

TEST_F(Slip_Print, TwelveLinesOnSixCopiesGiveSixSheetsInPageOrder) {
    Customer(7, kStandardTwoSheets);
    Slip slip = Sample_Slip(101, 12);
    slip.header["CNCD"] = std::int64_t{7};
    Store(slip);
    ASSERT_EQ(Write_Slip(101), "");
    EXPECT_EQ(Layout_Ptnno, kStandardTwoSheets);

    const std::vector<Page> pages = Read("slip.cid");
    ASSERT_EQ(pages.size(), 6u);  // pages 1-3, each on the sheet of rows 1-3 and the sheet of rows 4-6
    const char* titles[2][3] = {{"（控え）", "請　求　書", "受　領　書"}, {"お 届 け 書", "納　品　書", "作業指示書"}};
    for (int sheet = 0; sheet < 6; ++sheet) {
        SCOPED_TRACE(sheet);
        const Page& p = pages[static_cast<std::size_t>(sheet)];
        const int page = sheet / 2 + 1, half = sheet % 2;
        EXPECT_EQ(p.Value("S_TITLE"), titles[half][0]);
        EXPECT_EQ(p.Value("N_TITLE"), titles[half][1]);
        EXPECT_EQ(p.Value("J_TITLE"), titles[half][2]);
        for (const char* s : {"S_", "N_", "J_"}) {
            const std::string x = s;
            EXPECT_EQ(p.Value(x + "PAGE"), std::to_string(page) + " 頁");
            EXPECT_EQ(p.Value(x + "DNO"), "101");
            EXPECT_EQ(p.Value(x + "TDTITLE"), "[お届け先]");
            EXPECT_EQ(p.Value(x + "SHNM1"), "品物" + std::to_string(5 * (page - 1) + 1));
            EXPECT_EQ(p.Value(x + "SHNM3"), page == 3 ? "" : "品物" + std::to_string(5 * (page - 1) + 3));
            EXPECT_EQ(p.Value(x + "SU1"), "1");
            EXPECT_EQ(p.Value(x + "TANINM1"), "個");
        }
    }
    // Totals only on page 1, and only in copies that show prices: the
    // receipt (row 3) and the delivery note (row 4) show none.
    EXPECT_EQ(pages[0].Value("S_TOTAL"), "12600");
    EXPECT_EQ(pages[0].Value("N_TOTAL"), "12600");
    EXPECT_EQ(pages[0].Value("J_TOTAL"), "");
    EXPECT_FALSE(pages[0].Visible("J_List2"));
    EXPECT_TRUE(pages[0].Visible("J_List3"));
    EXPECT_EQ(pages[0].Value("J_KIN1"), "");
    EXPECT_EQ(pages[0].Value("N_KIN1"), "1000");
    EXPECT_EQ(pages[1].Value("S_TOTAL"), "");
    EXPECT_EQ(pages[1].Value("N_TOTAL"), "12600");
    EXPECT_EQ(pages[2].Value("S_TOTAL"), "");
    EXPECT_FALSE(pages[2].Visible("S_List4"));
    EXPECT_TRUE(pages[2].Visible("S_List2"));
    EXPECT_EQ(pages[2].Value("S_KIN2"), "1000");  // prices on every page
    EXPECT_EQ(pages[3].Value("N_TOTAL"), "");
    // The receipt copy shows its stamp and sentence; the others do not.
    EXPECT_TRUE(pages[0].Visible("J_JYURYO"));
    EXPECT_EQ(pages[0].Value("J_MOJI5"), "左記の品を受け取りました。");
    EXPECT_FALSE(pages[0].Visible("N_JYURYO"));
    EXPECT_EQ(pages[0].Value("N_MOJI1"), "下記のとおりご請求申し上げます。");
    EXPECT_EQ(pages[1].Value("S_MOJI2"), "ご依頼主さまからのお申し付けによりお届けいたしました。");
    // The work order: goods kind and card message instead of shop lines.
    EXPECT_TRUE(pages[1].Visible("J_HINSHU_L"));
    EXPECT_EQ(pages[1].Value("J_MSG1"), "お誕生日おめでとう");
    EXPECT_EQ(pages[1].Value("J_LOGO1"), "");
    EXPECT_EQ(pages[1].Value("N_LOGO1"), "花のアトリエ");
    EXPECT_EQ(pages[1].Value("N_LOGO5"), "振込先 花銀行 天神支店");
    EXPECT_EQ(pages[0].Value("J_LOGO5"), "");  // the receipt's pattern row has no account lines
    EXPECT_FALSE(pages[1].Visible("N_HINSHU_L"));
}

TEST_F(Slip_Print, ASheetWithOneCopyLeavesTheOtherSectionsBlank) {
    // Four copies: the second sheet carries row 4 alone; row 3 is a receipt
    // whose marks must not show through on that sheet.
    Pattern(1, {{0, 1, 1, 1, 22}, {1, 1, 1, 1, 11}, {2, 1, 1, 0, 41}, {4, 1, 0, 1, 21}});
    Store(Sample_Slip(5, 6));
    ASSERT_EQ(Write_Slip(5), "");
    const std::vector<Page> pages = Read("slip.cid");
    ASSERT_EQ(pages.size(), 4u);
    const Page& lone = pages[1];
    EXPECT_EQ(lone.Value("S_TITLE"), "納　品　書");
    for (const char* s : {"N_", "J_"}) {
        const std::string x = s;
        EXPECT_FALSE(lone.Visible(x + "TITLE"));
        for (int n = 1; n <= 4; ++n) EXPECT_FALSE(lone.Visible(x + "List" + std::to_string(n)));
        for (const char* caption : {"HTDATE_L", "HTDATE_YL", "YOTO_L", "NO_L", "HINSHU_L", "MSG_BOX", "TOKI_L"})
            EXPECT_FALSE(lone.Visible(x + caption)) << x + caption;
        EXPECT_FALSE(lone.Visible(x + "JYURYO"));
        EXPECT_FALSE(lone.Visible(x + "JYURYOIN"));
        for (const char* field : {"TDTITLE", "TDNAME1", "CNNAME1", "DNO", "PAGE", "SHNM1", "BIKO", "LOGO1"})
            EXPECT_EQ(lone.Value(x + field), "") << x + field;
    }
    EXPECT_TRUE(pages[0].Visible("J_JYURYO"));
    // Page 2 shows every title again.
    EXPECT_TRUE(pages[2].Visible("N_TITLE"));
    EXPECT_TRUE(pages[2].Visible("J_TITLE"));
    EXPECT_EQ(pages[2].Value("S_SHNM1"), "品物6");
    // Row 4 switches the orderer block off.
    EXPECT_EQ(lone.Value("S_CNNAME1"), "");
    EXPECT_EQ(pages[0].Value("S_CNNAME1"), "鈴木一郎 様");
}

TEST_F(Slip_Print, TheCustomersPatternIsKeptOnlyForItsOwnSlips) {
    Pattern(3, {{4, 1, 1, 1, 31}});
    Customer(9, 3);
    Slip known = Sample_Slip(1, 1);
    known.header["CNCD"] = std::int64_t{9};
    Store(known);
    Store(Sample_Slip(2, 1));  // a walk-in customer
    Slip unknown = Sample_Slip(3, 1);
    unknown.header["CNCD"] = std::int64_t{404};  // not in M_TOKUISAKI
    Store(unknown);

    ASSERT_EQ(Write_Slip(1), "");
    EXPECT_EQ(Read("slip.cid").size(), 1u);
    EXPECT_EQ(Layout_Ptnno, 3);
    // The run by itself keeps the pattern it was given (the layout screen's
    // test print relies on it); the print request starts from pattern 1.
    ASSERT_EQ(Write_Slip(2), "");
    EXPECT_EQ(Read("slip.cid").size(), 1u);
    Layout_Ptnno = 1;
    ASSERT_EQ(Write_Slip(3), "");
    EXPECT_EQ(Read("slip.cid")[0].Value("J_TITLE"), "受　領　書");  // pattern 1 of the installation
}

TEST_F(Slip_Print, ADocumentKindBeyondTheTitlesIsClampedToThem) {
    Pattern(1, {{-3, 1, 1, 1, 11}, {9, 1, 1, 1, 11}});
    Store(Sample_Slip(4, 1));
    ASSERT_EQ(Write_Slip(4), "");
    const Page p = std::move(Read("slip.cid").at(0));
    EXPECT_EQ(p.Value("S_TITLE"), "（控え）");
    EXPECT_EQ(p.Value("N_TITLE"), "作業指示書");
    EXPECT_EQ(p.Value("N_MSG1"), "お誕生日おめでとう");
}

TEST_F(Slip_Print, EmptyCopyAndMissingPatternAreMessages) {
    EXPECT_EQ(Write_Slip(1), Slip_No_Data_Text);
    EXPECT_FALSE(std::filesystem::exists(Document("slip.cid")));
    Store(Sample_Slip(1, 1));
    Layout_Ptnno = 77;
    EXPECT_EQ(Write_Slip(1), Slip_No_Layout_Text);
    EXPECT_EQ(Layout_Ptnno, 77);
}

// The pre-printed three-part slip: one sheet a page, the paper's own
// titles and frames, prices by the amount switches of the first two copies.
TEST_F(Slip_Print, ThePrePrintedSlipFollowsItsStoredSwitches) {
    System_Rec.NOHINSHO = 0;
    {
        db::Database data(Data_Mdb_Path);
        // Stored inverted: 0 prints. Copy 2: no shop lines 1-4, no amounts;
        // copy 3: no account lines, no orderer.
        data.execute("INSERT INTO M_SYSTEM_NOHINSHO DEFAULT VALUES");
        data.execute("UPDATE M_SYSTEM_NOHINSHO SET TM_PRINT2 = 1, KN_PRINT2 = 1, KZ_PRINT3 = 1, CN_PRINT3 = 1");
    }
    Store(Sample_Slip(8, 7));
    ASSERT_EQ(Write_Slip(8), "");
    const std::vector<Page> pages = Read("slip.cid");
    ASSERT_EQ(pages.size(), 2u);
    for (const Page& p : pages)
        for (const char* s : {"S_", "N_", "J_"}) {
            const std::string x = s;
            EXPECT_FALSE(p.Visible(x + "TITLE"));
            EXPECT_FALSE(p.Visible(x + "List1"));
            EXPECT_FALSE(p.Visible(x + "HTDATE_YL"));
            EXPECT_FALSE(p.Visible(x + "NO_L"));
            EXPECT_TRUE(p.Visible(x + "YOTO_L"));
            EXPECT_EQ(p.Value(x + "HTDATE_DD"), "20");
        }
    const Page& first = pages[0];
    EXPECT_EQ(first.Value("S_TOTAL"), "7350");
    EXPECT_EQ(first.Value("S_TANKA1"), "1000");
    EXPECT_EQ(first.Value("N_TOTAL"), "");
    EXPECT_EQ(first.Value("N_TANKA1"), "");
    EXPECT_EQ(first.Value("J_TANKA1"), "");
    EXPECT_EQ(first.Value("J_SHNM1"), "品物1");
    EXPECT_EQ(first.Value("S_LOGO1"), "花のアトリエ");
    EXPECT_EQ(first.Value("N_LOGO1"), "");
    EXPECT_EQ(first.Value("N_LOGO5"), "振込先 花銀行 天神支店");
    EXPECT_EQ(first.Value("J_LOGO5"), "");
    EXPECT_EQ(first.Value("J_CNNAME1"), "");
    EXPECT_EQ(first.Value("S_CNNAME1"), "鈴木一郎 様");
    EXPECT_EQ(first.Value("S_MOJI1"), "");
    EXPECT_EQ(pages[1].Value("S_TOTAL"), "");
    EXPECT_EQ(pages[1].Value("S_TANKA2"), "1000");
}

TEST_F(Slip_Print, EachCopyTakesTheColoursOfItsCode) {
    // Blue filled, orange outlined, and a code the settings should not hold.
    Pattern(1, {{1, 1, 1, 1, 11}, {1, 1, 1, 1, 42}, {1, 1, 1, 1, 13}});
    Store(Sample_Slip(3, 1));
    ASSERT_EQ(Write_Slip(3), "");
    const Page p = std::move(Read("slip.cid").at(0));
    struct Expect {
        const char* section;
        std::uint32_t band, title_text, caption, cell;
    };
    for (const Expect& e :
         {Expect{"S_", 0xFF0000, 0xFFFFFF, 0xFF0000, 0xFF0000}, Expect{"N_", 0xFFFFFF, 0x0080FF, 0x0080FF, 0x0080FF},
          Expect{"J_", 0x000000, 0xFFFFFF, 0x000000, 0x000000}}) {
        const std::string x = e.section;
        SCOPED_TRACE(x);
        EXPECT_EQ(p.Fill_Color(x + "TITLE"), e.band);
        EXPECT_EQ(p.Text_Color(x + "TITLE"), e.title_text);
        EXPECT_EQ(p.Line_Color(x + "TITLE"), e.caption);
        for (const char* caption : {"TDTITLE", "CNTITLE", "HTDATE_L", "NO_L", "LOGO1", "LOGO7", "JYURYOIN"})
            EXPECT_EQ(p.Text_Color(x + caption), e.caption) << caption;
        EXPECT_EQ(p.Line_Color(x + "JYURYO"), e.caption);
        EXPECT_EQ(p.Line_Color(x + "List1"), e.caption);
        EXPECT_EQ(p.Cell_Fill(x + "List1", 2, 0), e.cell);
        EXPECT_EQ(p.Cell_Fill(x + "List4", 4, 0), e.cell);
        EXPECT_EQ(p.Text_Color(x + "List4"), 0xFFFFFFu);
    }
}

}  // namespace
}  // namespace slip_print_test
