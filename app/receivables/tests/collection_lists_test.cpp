// The two collection lists offscreen: menu entry 7 opening the overdue
// list on a freshly built work table, its rows and yellow rows by the date
// rules, the search fields (bound, a quote in a name stops nothing), the
// clear button, the switch to the expected-collection list and back (each
// rebuilding the table, read back with sqlite3), the export read back with
// openpyxl, and the customer detail of a picked row.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

#include "app/core/data/database_paths.h"
#include "app/core/program/header.h"
#include "app/core/program/startup.h"
#include "app/core/records/customer_records.h"
#include "app/core/screens/main_frame.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/masters/tokuisaki_ment_open.h"
#include "app/receivables/collection_lists.h"
#include "app/receivables/receivables_menu.h"
#include "app/receivables/tests/screen_fixture.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/grid_model.h"

using namespace orvane;
using namespace masters_test::screen;
namespace fs = std::filesystem;

namespace {

constexpr unsigned kYellow = 0x00C0FFFF, kWhite = 0x00FFFFFF;

// Today is 15 January 2010 (the fixture's clock).
class CollectionLists : public receivables_test::Screens {
protected:
    // Three customers and five invoices are added to the fixture's data before the receivables
    // menu is installed, so menu entry 7 and the show functions reach both lists; the doubled
    // quote stores the name O'Neil花店, which the search test types back.
    void SetUp() override {
        Screens::SetUp();
        data(R"(
BEGIN;
INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, ZAN, KSITE) VALUES
  (5, 'O''Neil花店', 1, 1, 1000, 10),
  (6, '遅延商会', 1, 0, 2000, 0),
  (7, '先払い', 1, 0, 0, 30);
INSERT INTO T_SEIKYU (SNO, TSCD, SMDATE, CNNAME, TOTAL, SKHOHO) VALUES
  (11, 5, '2009-12-31', 'O''Neil花店', 1000, 1),
  (12, 6, '2009-11-30', '遅延商会', 2000, 0),
  (13, 7, '2010-01-10', '先払い', 3000, 0),
  (14, 3, '2010-01-20', '佐藤様', 4000, 1),
  (15, 7, '2009-12-31', '先払い', 5000, 0);
COMMIT;)");
        Receivables_Menu_Install();
    }

    // The dynamic_cast gives null both when no screen of that name is loaded and when the loaded
    // one is not a Collection_List, so the switch test can tell which of the two lists is open.
    static Collection_List* loaded(const char* name) {
        return dynamic_cast<Collection_List*>(pf::Screen::find_screen(name));
    }
    // Grid rows start at 1; a row without a back colour in column 3 reads as 0, which matches
    // neither kWhite nor kYellow.
    static std::vector<unsigned> colours(Collection_List* s) {
        std::vector<unsigned> out;
        for (int row = 1; row <= s->vaSpread1()->MaxRows(); ++row)
            out.push_back(s->vaSpread1()->grid_model()->back_color(3, row).value_or(0));
        return out;
    }
};

TEST_F(CollectionLists, MenuEntrySevenShowsTheOverdueInvoicesWithTheirColours) {
    // A stale row is put into the work table first; the final check proves that opening the list
    // rebuilds W_MIKAISHU instead of reusing it.
    temp("INSERT INTO W_MIKAISHU (TSCD, TSNAME) VALUES (99, 'stale');");
    ASSERT_EQ(Main(), std::nullopt);
    ASSERT_TRUE(sim::wait_active(Main_Frame::Loaded()));
    sim::mouse_click(Header::Loaded()->Menu_Button(7));
    settle();
    Collection_List* s = loaded("B_MiKaishu_List");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->is_mdi_child());
    EXPECT_TRUE(sim::wait_until([] { return Main_Frame::Loaded()->windowTitle() == " 未回収一覧"; }));
    // Balance carried forward: customer 1 owes the whole invoice; customer 5
    // is billed one by one; customer 6 is more than a month overdue.
    EXPECT_EQ(column(s->vaSpread1(), 1), (std::vector<std::string>{"1", "5", "6"}));
    EXPECT_EQ(column(s->vaSpread1(), 2), (std::vector<std::string>{"山田花店", "O'Neil花店", "遅延商会"}));
    EXPECT_EQ(column(s->vaSpread1(), 3), (std::vector<std::string>{"2009/12/20", "2009/12/31", "2009/11/30"}));
    EXPECT_EQ(column(s->vaSpread1(), 6), (std::vector<std::string>{"繰越請求", "単発請求", "繰越請求"}));
    EXPECT_EQ(column(s->vaSpread1(), 8), (std::vector<std::string>{"2009/12/20", "2010/01/10", "2009/11/30"}));
    EXPECT_EQ(column(s->vaSpread1(), 9), (std::vector<std::string>{"32,400", "1,000", "2,000"}));
    EXPECT_EQ(s->vaSpread1()->grid_model()->columnCount(), 9);
    // Only customer 6 is yellow: 2009/11/30 lies before 2009/12/15, one month back from today,
    // while customer 1's 2009/12/20 does not.
    EXPECT_EQ(colours(s), (std::vector<unsigned>{kWhite, kWhite, kYellow}));
    EXPECT_EQ(s->Data1()->Caption(), "3件");
    EXPECT_FALSE(s->control("B1")->isEnabled());
    EXPECT_FALSE(s->control("B2")->isEnabled());
    EXPECT_EQ(s->control_as<QLabel>("L_Cap")->text().toStdString(),
              "※ 黄色は回収予定を1ヶ月以上経過している得意先です。");
    EXPECT_EQ(temp("SELECT count(*) FROM W_MIKAISHU WHERE TSCD = 99;"), "0") << "built anew";
}

TEST_F(CollectionLists, SearchFieldsNarrowTheRowsAndTheClearButtonShowsAllAgain) {
    Mikaishu_Show();
    Collection_List* s = loaded("B_MiKaishu_List");
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(sim::wait_active(s));
    // Each query of the list emits Refreshed once, so the spy counts searches.
    QSignalSpy queries(s->Data1(), &pf::GridDataControl::Refreshed);
    focus(s->control("In_Tsname"));
    // The typed quote must reach the search as part of the name: only O'Neil花店 matches.
    type("'Neil");
    focus(s->control("In_Sno"));
    ASSERT_TRUE(sim::wait_until([&] { return queries.count() == 1; }));
    EXPECT_EQ(column(s->vaSpread1(), 1), (std::vector<std::string>{"5"}));
    focus(s->control("In_Tsname"));
    focus(s->control("In_Sno"));
    EXPECT_EQ(queries.count(), 1) << "leaving an unchanged field searches nothing";

    // Each case sets all three fields and refreshes. The cases show that the fields combine (code
    // 5 with customer 6's invoice 12 finds nothing), that blanks around a name are dropped (" 花店 "
    // finds 1 and 5), that blanks alone filter nothing, and that "%" is matched as a plain
    // character.
    const struct {
        const char* code;
        const char* name;
        const char* sno;
        std::vector<std::string> codes;
    } cases[] = {
        {"6", "", "", {"6"}}, {"", "", "11", {"5"}},          {"1", "花", "", {"1"}},
        {"5", "", "12", {}},  {"", " 花店 ", "", {"1", "5"}}, {"", "   ", "", {"1", "5", "6"}},
        {"", "%", "", {}},
    };
    for (const auto& c : cases) {
        s->control_as<pf::BoxControl>("In_Tscd")->Set_Text(c.code);
        s->control_as<pf::BoxControl>("In_Tsname")->Set_Text(c.name);
        s->control_as<pf::BoxControl>("In_Sno")->Set_Text(c.sno);
        s->List_Refresh();
        EXPECT_EQ(column(s->vaSpread1(), 1), c.codes) << c.code << "|" << c.name << "|" << c.sno;
        // The caption counts the rows shown, written as "N件".
        EXPECT_EQ(s->Data1()->Caption(), std::to_string(c.codes.size()) + "件");
    }

    // B3 empties the three fields, shows every row again and puts the focus back on the code
    // field.
    sim::mouse_click(s->control("B3"));
    settle();
    for (const char* field : {"In_Tscd", "In_Tsname", "In_Sno"})
        EXPECT_EQ(s->control_as<pf::BoxControl>(field)->Text(), "") << field;
    EXPECT_EQ(column(s->vaSpread1(), 1), (std::vector<std::string>{"1", "5", "6"}));
    EXPECT_EQ(focused(s), "In_Tscd");
}

TEST_F(CollectionLists, TheSwitchRebuildsTheTableForTheOtherList) {
    ASSERT_EQ(Main(), std::nullopt);
    ASSERT_TRUE(sim::wait_active(Main_Frame::Loaded()));
    Mikaishu_Show();
    Collection_List* overdue = loaded("B_MiKaishu_List");
    ASSERT_NE(overdue, nullptr);
    // B6 unloads the overdue list and loads the expected-collection list in its place.
    sim::mouse_click(overdue->control("B6"));
    settle();
    EXPECT_EQ(loaded("B_MiKaishu_List"), nullptr) << "only one of the two is loaded";
    Collection_List* expected = loaded("B_KaishuYotei_List");
    ASSERT_NE(expected, nullptr);
    EXPECT_TRUE(sim::wait_until([] { return Main_Frame::Loaded()->windowTitle() == " 回収予定"; }));
    EXPECT_EQ(expected->vaSpread1()->grid_model()->columnCount(), 8) << "no unpaid column";
    // By customer, then closing date; a collection within a week is yellow.
    EXPECT_EQ(column(expected->vaSpread1(), 4), (std::vector<std::string>{"14", "15", "13"}));
    EXPECT_EQ(column(expected->vaSpread1(), 2), (std::vector<std::string>{"佐藤様", "先払い", "先払い"}));
    EXPECT_EQ(column(expected->vaSpread1(), 8), (std::vector<std::string>{"2010/01/20", "2010/01/30", "2010/02/09"}));
    // Invoice 14 is due 2010/01/20, five days ahead, so it is yellow; 2010/01/30 is fifteen days
    // ahead and stays white.
    EXPECT_EQ(colours(expected), (std::vector<unsigned>{kYellow, kWhite, kWhite}));
    // The rebuilt table holds only this list's three invoices, with no unpaid amount.
    EXPECT_EQ(temp("SELECT group_concat(SNO || ':' || quote(MKIN), ' ') FROM W_MIKAISHU;"), "13:NULL 14:NULL 15:NULL");
    EXPECT_EQ(expected->control_as<QLabel>("L_Cap")->text().toStdString(),
              "※ 黄色は回収予定が1週間以内に迫っているものです。");

    sim::mouse_click(expected->control("B6"));
    settle();
    EXPECT_EQ(loaded("B_KaishuYotei_List"), nullptr);
    Collection_List* again = loaded("B_MiKaishu_List");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(column(again->vaSpread1(), 1), (std::vector<std::string>{"1", "5", "6"}));
    // Switching back rebuilds the table again, leaving no row without an unpaid amount.
    EXPECT_EQ(temp("SELECT count(*) FROM W_MIKAISHU WHERE MKIN IS NULL;"), "0");
}

TEST_F(CollectionLists, TheCustomerDetailOfAPickedRowAndTheExport) {
    // While the test runs, ORVANE_FILE_OPENER names a script that only exits 0.
    const fs::path recorder = pf / "opener.sh";
    testsupport::write_file(recorder, "#!/bin/sh\nexit 0\n");
    fs::permissions(recorder, fs::perms::owner_all);
    testsupport::ScopedEnv opener("ORVANE_FILE_OPENER", recorder.string());
    KaishuYotei_Show();
    Collection_List* s = loaded("B_KaishuYotei_List");
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(sim::wait_active(s));
    focus(s->control("In_Sno"));

    std::vector<std::string> opened;
    // The customer screen's show is replaced by a recorder of the code and edit mode that
    // Tokuisaki_Rec holds when it is called.
    Set_Tokuisaki_Ment_Show([&] {
        opened.push_back(std::to_string(Tokuisaki_Rec.TSCD) + " mode " + std::to_string(Tokuisaki_Rec.Edit_Mode));
    });
    // Row 2 is invoice 15 of customer 7. Of the two picks of that row, only one opens the detail,
    // in mode 0, and the focus then returns to the code field.
    emit s->vaSpread1()->RowPick(2, 0);
    emit s->vaSpread1()->RowPick(2, 2);
    settle();
    EXPECT_EQ(opened, (std::vector<std::string>{"7 mode 0"}));
    EXPECT_EQ(focused(s), "In_Tscd");

    pf::DialogScript script;
    // Answer 1 declines the export question: no workbook is written and the screen stays enabled.
    answer(script, 1);  // "いいえ"
    sim::mouse_click(s->control("B5"));
    const fs::path book = fs::path(Temp_Folder) / "回収予定.xlsx";
    EXPECT_FALSE(fs::exists(book));
    EXPECT_TRUE(s->isEnabled());
    std::string question;
    // Answer 0 accepts, and the question's text is captured.
    answer(script, 0, &question);
    sim::mouse_click(s->control("B5"));
    EXPECT_EQ(question, "EXCELﾌｧｲﾙを出力します。");
    ASSERT_TRUE(fs::exists(book));
    const auto read = testsupport::run_python(
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb.worksheets[0]\n"
        "print(wb.sheetnames[0], ws.max_row, ws.max_column)\n"
        "for row in ws.iter_rows(values_only=True): print(*row)\n",
        {book.string()});
    // The sheet is named after the list and holds a heading row plus three rows of eight columns;
    // the amounts are plain numbers (4000), not the grid's text.
    EXPECT_EQ(read.out,
              "回収予定 4 8\n"
              "コード 得意先名 請求日 請求番号 請求額 請求方法 回収ｻｲﾄ 回収予定日\n"
              "3 佐藤様 2010/01/20 14 4000 単発請求 0 2010/01/20\n"
              "7 先払い 2009/12/31 15 5000 繰越請求 30 2010/01/30\n"
              "7 先払い 2010/01/10 13 3000 繰越請求 30 2010/02/09\n");

    // An empty list asks nothing and writes nothing.
    fs::remove(book);
    // No customer has code 12345, so the list is empty.
    s->control_as<pf::BoxControl>("In_Tscd")->Set_Text("12345");
    s->List_Refresh();
    ASSERT_EQ(s->vaSpread1()->MaxRows(), 0);
    EXPECT_EQ(s->Data1()->Caption(), "0件");
    sim::mouse_click(s->control("B5"));
    settle();
    EXPECT_FALSE(fs::exists(book));
    // Only the two earlier questions were shown: the click on an empty list asked nothing.
    EXPECT_TRUE(script.shown().size() == 2u);
}

}  // namespace
