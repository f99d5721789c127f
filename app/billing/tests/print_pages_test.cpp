// The layout routines of the three invoice forms on the real drawing
// control, read back from the written document page by page: how many
// pages an invoice takes, what its head, totals and rows show in the run
// print and in the reissue, and the order of several invoices.
#include <gtest/gtest.h>

#include "app/billing/seikyu_print.h"
#include "app/billing/tests/print_fixture.h"
#include "app/core/records/print_records.h"
#include "app/core/reports/printer_presets.h"

namespace billing_test {
namespace {

using namespace orvane;
using Routine = Seikyu_Print_Result (*)();

struct Form_Kind {
    const char* name;
    Routine run, reissue;
    std::int32_t (*preset)();
    int page_rows;  // list rows (detailed, F1) or slip lines (standard) a page
};

const Form_Kind kMeisai{"明細請求書", Seikyu_Print_Meisai, Seikyu_Reissue_Meisai, Printer_Set_A4, 28};
const Form_Kind kStandard{"請求書", Seikyu_Print_Standard, Seikyu_Reissue_Standard, Printer_Set_A4, 10};
const Form_Kind kF1{"F1Seikyusho", Seikyu_Print_F1, Seikyu_Reissue_F1, Printer_Set_Square, 28};

using Pages_Test = Print_Test;

TEST_F(Pages_Test, PagesFollowTheRowsAndTotalsStandOnPageOneOnly) {
    struct Case {
        const Form_Kind* form;
        int slips, goods;  // rows: slips * (1 + goods) on the list forms, slips on the standard form
        int pages;
    };
    const Case cases[] = {
        {&kMeisai, 0, 0, 1},   {&kMeisai, 4, 6, 1},    {&kMeisai, 5, 6, 2},    {&kMeisai, 8, 6, 2},
        {&kF1, 0, 0, 1},       {&kF1, 4, 6, 1},        {&kF1, 5, 6, 2},        {&kF1, 8, 6, 2},
        {&kStandard, 0, 1, 1}, {&kStandard, 10, 1, 1}, {&kStandard, 11, 1, 2}, {&kStandard, 20, 1, 2},
    };
    for (const Case& c : cases) {
        for (bool run : {true, false}) {
            SCOPED_TRACE(std::string(c.form->name) + (run ? " run " : " reissue ") + std::to_string(c.slips) + "x" +
                         std::to_string(c.goods));
            temp("DELETE FROM W_SEIKYU; DELETE FROM W_SEIKYUS;");
            data("DELETE FROM T_SEIKYU;");
            old("DELETE FROM T_URIAGE; DELETE FROM T_URIAGES;");
            Invoice v;
            v.slips = c.slips;
            v.goods = c.goods;
            Store_Invoice(v);
            Seikyu_View_Sno = v.sno;
            ASSERT_TRUE(Write(run ? c.form->run : c.form->reissue, c.form->preset).ok());
            const std::vector<Page> pages = Read();
            ASSERT_EQ(static_cast<int>(pages.size()), c.pages);
            const std::string suffix = c.form == &kF1 && !run ? " 頁" : "頁";
            for (int p = 0; p < c.pages; ++p) {
                EXPECT_EQ(pages[p].Value("M_PAGE"), std::to_string(p + 1) + suffix);
                EXPECT_EQ(pages[p].Value("M_KONKAI"), p == 0 ? "30,800" : "******");
                EXPECT_EQ(pages[p].Value("M_ZENKAI"), p == 0 ? "50,000" : "******");
                EXPECT_EQ(pages[p].Value("M_NAME_1"), "花山商店 様");
            }
            const int rows = c.form == &kStandard ? c.slips : c.slips * (1 + c.goods);
            const int on_last = rows - (c.pages - 1) * c.form->page_rows;
            const Page& last = pages.back();
            if (c.form == &kStandard) {
                EXPECT_EQ(last.Value("S_KONKAI"), c.pages == 1 ? "30,800" : "******");
                for (int n = 1; n <= 10; ++n) {
                    const std::string nn = (n < 10 ? "0" : "") + std::to_string(n);
                    EXPECT_EQ(last.Value("M_DATE_" + nn).empty(), n > on_last) << nn;
                    EXPECT_EQ(last.Value("S_DENPYOU_" + nn), last.Value("M_DENPYOU_" + nn)) << nn;
                }
            } else {
                for (int r = 0; r < 28; ++r) EXPECT_EQ(last.Cell("List1", 2, r).empty(), r >= on_last) << r;
            }
        }
    }
}

TEST_F(Pages_Test, GoodsLinesContinueOnTheNextPageWithoutTheirSlipRow) {
    // Rows 0 and 27 are slip rows: the second slip's goods lines all stand
    // on page 2, which does not repeat the slip row.
    Invoice v;
    v.slips = 2;
    v.goods = 26;
    Store_Invoice(v);
    ASSERT_TRUE(Write(Seikyu_Print_Meisai, Printer_Set_A4).ok());
    const std::vector<Page> pages = Read();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].Row("List1", 27), "04/30|2002|山田太郎 様||||26,000 |2,600 ");
    EXPECT_EQ(pages[1].Row("List1", 0), "|| 　品物1|1 |本|1,000 |(1,000)|");
    EXPECT_EQ(pages[1].Row("List1", 25), "|| 　品物26|1 |本|1,000 |(1,000)|");
    EXPECT_EQ(pages[1].Row("List1", 26), "|||||||");
}

// The head, totals and rows of page 1, form by form, in the run print and
// in the reissue.
TEST_F(Pages_Test, RunPrintAndReissueShowWhatTheirSourcesHold) {
    Invoice v;
    v.goods = 2;
    Store_Invoice(v);
    // A goods line without unit (999), one whose unit has no name, a zero amount.
    old("UPDATE T_URIAGES SET TANI = 999 WHERE EDA = 1; UPDATE T_URIAGES SET TANI = 42, KIN = 0 WHERE EDA = 2;");
    Seikyu_View_Sno = v.sno;
    struct Case {
        const Form_Kind* form;
        bool run;
        std::vector<std::pair<std::string, std::string>> fields;
        std::vector<std::string> rows;  // List1 rows 0..
    };
    const std::vector<std::pair<std::string, std::string>> head = {
        {"M_SEIKYUBANGOU", "9040001"},
        {"M_SHIME", "( 2009年04月30日締切 )"},
        {"M_POST", "〒100-0002"},
        {"M_ADDRESS_1", "東京都千代田区丸の内1-1"},
        {"M_ADDRESS_2", ""},
        {"M_NAME_2", ""},
        {"M_TSCD", "2"},
        {"M_NYUKIN", "30,000"},
        {"M_KURIKOSHI", "20,000"},
        {"M_OKAIAGE", "10,800"},
        {"M_SYOUHIZEI", "800"},
        {"M_SHOP_2", "店2"},
        {"M_BIKOU_3", "店7"},
    };
    const Case cases[] = {
        // The run print takes the shop lines kept with the candidate.
        {&kMeisai,
         true,
         {{"M_SHOP_1", "候補の店"}, {"M_SHOP_2", "候補の二行目"}, {"M_BIKOU_3", ""}},
         {"04/30|2001|山田太郎 様||||2,000 |200 ", "|| 　品物1|1 ||1,000 |(1,000)|", "|| 　品物2|1 ||1,000 |(0)|"}},
        {&kMeisai,
         false,
         {{"M_SHOP_1", "店1"}},
         {"04/30|2001|山田太郎 様||||2,000 |200 ", "|| 　品物1|1 ||1,000 |(1,000)|", "|| 　品物2|1 ||1,000 |(0)|"}},
        // F1: the run print's slip text is its goods text; the reissue's the line text.
        {&kF1,
         true,
         {{"M_SHOP_1", "店1"}},
         {"04/30|2001| ｱﾚﾝｼﾞ||||2,000 ", "|| 　品物1|1 ||1,000 |(1,000)", "|| 　品物2|1 ||1,000 |()"}},
        {&kF1,
         false,
         {{"M_SHOP_1", "店1"}},
         {"04/30|2001|山田太郎 様||||2,000 ", "|| 　品物1|1 ||1,000 |(1,000)", "|| 　品物2|1 ||1,000 |(0)"}},
        {&kStandard,
         true,
         {{"M_SHOP_1", "店1"},
          {"S_NAME_1", "花山商店 様"},
          {"S_KURIKOSHI", "20,000"},
          {"M_DATE_01", "04/30"},
          {"M_DENPYOU_01", "2001"},
          {"M_HINMEI_01", "ｱﾚﾝｼﾞ"},
          {"M_TODOKESAKI_01", "山田 太郎 様"},
          {"S_KINGAKU_01", "2,000"}},
         {}},
        {&kStandard,
         false,
         {{"M_SHOP_1", "店1"},
          {"M_HINMEI_01", "アレンジ"},
          {"S_TODOKESAKI_01", "山田　太郎 様"},
          {"M_KINGAKU_01", "2,000"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form->name) + (c.run ? " run" : " reissue"));
        ASSERT_TRUE(Write(c.run ? c.form->run : c.form->reissue, c.form->preset).ok());
        const std::vector<Page> pages = Read();
        ASSERT_EQ(pages.size(), 1u);
        for (const auto& [name, value] : head) {
            if (c.form == &kMeisai && c.run && name.rfind("M_SHOP", 0) == 0) continue;
            if (c.form == &kMeisai && c.run && name.rfind("M_BIKOU", 0) == 0) continue;
            EXPECT_EQ(pages[0].Value(name), value) << name;
        }
        for (const auto& [name, value] : c.fields) EXPECT_EQ(pages[0].Value(name), value) << name;
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(pages[0].Row("List1", static_cast<int>(r)), c.rows[r]);
    }
}

TEST_F(Pages_Test, ZerosBlanksAndMethodsOtherThanCarryingForward) {
    struct Case {
        const Form_Kind* form;
        bool run;
        std::vector<std::string> totals;  // ZENKAI NYUKIN KURIKOSHI OKAIAGE SYOUHIZEI KONKAI
        std::string shime;
    };
    const Case cases[] = {
        // Carried forward, nothing paid or bought: zeros shown by the run
        // prints of the detailed and standard form only.
        {&kMeisai, true, {"1,000", "0", "1,000", "0", "0", "1,000"}, "( 2009年05月10日締切 )"},
        {&kMeisai, false, {"1,000", "", "1,000", "", "", "1,000"}, "( 2009年05月10日締切 )"},
        {&kStandard, true, {"1,000", "0", "1,000", "0", "0", "1,000"}, "( 2009年05月10日締切 )"},
        {&kStandard, false, {"1,000", "", "1,000", "", "", "1,000"}, "( 2009年05月10日締切 )"},
        {&kF1, true, {"1,000", "", "1,000", "", "", "1,000"}, "( 2009年05月10日締切 )"},
        // The stored invoice's date as it is, none.
        {&kF1, false, {"1,000", "", "1,000", "", "", "1,000"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form->name) + (c.run ? " run" : " reissue"));
        temp("DELETE FROM W_SEIKYU; DELETE FROM W_SEIKYUS;");
        data("DELETE FROM T_SEIKYU;");
        Invoice v;
        v.name = "";
        v.smdate = "";
        v.zenzan = 1000, v.nyukin = 0, v.kaiage = 0, v.tax = 0, v.total = 1000;
        v.slips = 0;
        Store_Invoice(v);
        temp("UPDATE W_SEIKYU SET SMDATE = NULL, TSNAME = NULL;");
        data("UPDATE T_SEIKYU SET SMDATE = NULL, CNNAME = NULL;");
        Seikyu_View_Sno = v.sno;
        ASSERT_TRUE(Write(c.run ? c.form->run : c.form->reissue, c.form->preset).ok());
        const Page page = std::move(Read().at(0));
        const char* names[] = {"M_ZENKAI", "M_NYUKIN", "M_KURIKOSHI", "M_OKAIAGE", "M_SYOUHIZEI", "M_KONKAI"};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(page.Value(names[i]), c.totals[static_cast<std::size_t>(i)]) << names[i];
        // A missing closing date is today's; a blank name has no honorific.
        EXPECT_EQ(page.Value("M_SHIME"), c.shime);
        EXPECT_EQ(page.Value("M_NAME_1"), "");
    }

    // Another billing method hides the balance; a negative carried amount
    // has its sign; a long name carries its honorific onto the second line.
    temp("DELETE FROM W_SEIKYU;");
    data("DELETE FROM T_SEIKYU;");
    Invoice single;
    single.skhoho = 1;
    single.name = "株式会社フラワーアレンジメントデザイン研究所東京本店";  // 52 bytes
    single.slips = 0;
    Store_Invoice(single);
    Invoice overpaid;
    overpaid.tscd = 3, overpaid.sno = 9040002, overpaid.zenzan = 1000, overpaid.nyukin = 5000, overpaid.slips = 0;
    Store_Invoice(overpaid);
    ASSERT_TRUE(Write(Seikyu_Print_Meisai, Printer_Set_A4).ok());
    const std::vector<Page> pages = Read();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].Value("M_ZENKAI") + pages[0].Value("M_NYUKIN") + pages[0].Value("M_KURIKOSHI"),
              "******************");
    EXPECT_EQ(pages[0].Value("M_OKAIAGE") + " " + pages[0].Value("M_KONKAI"), "10,800 30,800");
    EXPECT_EQ(pages[0].Value("M_NAME_1"), "株式会社フラワーアレンジメントデザイン研");
    EXPECT_EQ(pages[0].Value("M_NAME_2"), "究所東京本店 様");
    EXPECT_EQ(pages[1].Value("M_KURIKOSHI"), "-4,000");
}

TEST_F(Pages_Test, EveryInvoiceOfARunStartsAtPageOneInInvoiceNumberOrder) {
    Invoice later, earlier, unprinted;
    later.tscd = 5, later.sno = 9040009, later.slips = 11;
    earlier.tscd = 6, earlier.sno = 9040003;
    unprinted.tscd = 7, unprinted.sno = 9040001;
    Store_Invoice(later);
    Store_Invoice(earlier);
    Store_Invoice(unprinted);
    // Ticked for closing only, or for printing only: not printed.
    temp(
        "UPDATE W_SEIKYU SET PRINTFLG = 0 WHERE TSCD = 7; "
        "INSERT INTO W_SEIKYU (TSCD, SNO, SIMEFLG, PRINTFLG) VALUES (8, 9040000, 0, -1);");
    ASSERT_TRUE(Write(Seikyu_Print_Standard, Printer_Set_A4).ok());
    std::string order;
    for (const Page& p : Read()) order += p.Value("M_SEIKYUBANGOU") + "/" + p.Value("S_PAGE") + " ";
    EXPECT_EQ(order, "9040003/1頁 9040009/1頁 9040009/2頁 ");

    // Nothing ticked for both: the form is opened and closed, no page.
    temp("UPDATE W_SEIKYU SET PRINTFLG = 0;");
    ASSERT_TRUE(Write(Seikyu_Print_F1, Printer_Set_Square).ok());
    EXPECT_TRUE(Read().empty());
    EXPECT_FALSE(Report_Form);
}

TEST_F(Pages_Test, AReissueFindsTheLatestOrAnArchivedInvoiceAndItsArchivedSlips) {
    Invoice latest, archived;
    archived.tscd = 2, archived.sno = 9030001, archived.archived = true, archived.slips = 2, archived.total = 777;
    latest.tscd = 4, latest.sno = 9040001;
    Store_Invoice(archived);
    Store_Invoice(latest);
    for (const Form_Kind* form : {&kMeisai, &kStandard, &kF1}) {
        SCOPED_TRACE(form->name);
        Seikyu_View_Sno = 9030001;
        ASSERT_TRUE(Write(form->reissue, form->preset).ok());
        const std::vector<Page> pages = Read();
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].Value("M_KONKAI"), "777");
        Seikyu_View_Sno = 9040001;
        ASSERT_TRUE(Write(form->reissue, form->preset).ok());
        EXPECT_EQ(Read().at(0).Value("M_TSCD"), "4");
    }
    // An invoice in neither file opens no form and writes no page; the
    // caller tells the clerk (the invoice view's test).
    Seikyu_View_Sno = 1234;
    const Seikyu_Print_Result gone = Write(Seikyu_Reissue_Meisai, Printer_Set_A4);
    EXPECT_EQ(gone.outcome, Seikyu_Print_Result::Not_Found);
    EXPECT_TRUE(Read().empty());
}

}  // namespace
}  // namespace billing_test
