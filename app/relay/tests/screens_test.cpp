// The relay screens on real database files, driven as a user would: the
// monthly status (days, fees, totals, a day's orders, the months around,
// the export read back with openpyxl, one wait for another clerk's lock in
// a click), the batch send (ticks stored in the work table, a send that
// leaves the unticked slip alone), the matrix card, and the menu entry that
// opens them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include "app/core/records/system_records.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/menu_entries.h"
#include "app/core/tests/question_answers.h"
#include "app/relay/f_jftd_ansho.h"
#include "app/relay/j_hachu_upload.h"
#include "app/relay/j_list.h"
#include "app/relay/jftd_fee_rate.h"
#include "app/relay/relay_menu.h"
#include "app/relay/relay_messages.h"
#include "app/relay/relay_slip_view.h"
#include "app/relay/sending_notice.h"
#include "app/relay/tests/relay_fixture.h"
#include "app/slip_entry/slip_services.h"
#include "platform/db/busy_wait.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_text.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_model.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/simulate.h"
#include "testsupport/database_lock.h"

namespace relay_test {
namespace {

namespace pf = platform::forms;
namespace sim = platform::forms::simulate;
using namespace orvane;
using namespace std::chrono;

constexpr pf::OleColor White = 0xFFFFFF;

std::string cell(pf::Grid* grid, int col, int row) { return grid->GetText(col, row).value_or("<none>"); }

// nullopt means the model holds no colour for the cell, which is different from White; the order
// tests check both.
std::optional<pf::OleColor> colour(pf::Grid* grid, int col, int row) {
    return grid->grid_model()->back_color(col, row);
}

// A click on a cell, as the mouse gives it.
void click_cell(pf::Grid* grid, int col, int row) {
    // The screen's grid counts columns and rows from 1 and the model from 0, hence the −1s.
    // processEvents lets the click's handlers run before the test looks.
    const QRect cell_rect = grid->visualRect(grid->model()->index(row - 1, col - 1));
    sim::mouse_click(grid->viewport(), Qt::LeftButton, cell_rect.center());
    QApplication::processEvents();
}

// A tick set or cleared in the tick column, as the check box gives it.
void tick(pf::Grid* grid, int row, bool on) {
    // Grid column 1 is model column 0. The check state is set through the model, so the screen's
    // reaction to a changed tick runs as it would for the check box.
    grid->model()->setData(grid->model()->index(row - 1, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// ---- fees and the month shown ----------------------------------------------

TEST(JftdFeeRate, BandsOfTheAmount) {
    struct Case {
        std::int16_t kind;
        std::int32_t amount;
        double rate;
    };
    const Case cases[] = {{1, 0, 0.12},   {1, 3999, 0.12}, {1, 4000, 0.15}, {1, 4999, 0.15},
                          {1, 5000, 0.2}, {1, -100, 0.12}, {2, 3999, 0.88}, {2, 4000, 0.85},
                          {2, 5000, 0.8}, {0, 5000, 0},    {3, 3999, 0}};
    // Kind 1 pays 12% below 4,000 yen, 15% from 4,000 and 20% from 5,000; negative amounts fall in
    // the lowest band. Kind 2 gets the rest, for example 1 − 0.12 = 0.88. Any other kind gets 0.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Jftd_Fee_Rate(c.kind, c.amount), c.rate) << c.kind << " " << c.amount;
}

TEST(JListData, TheMonthShownAndTheFeeTexts) {
    // Up to the 5th the previous month is shown, from the 6th the current one; early January goes
    // back across the year.
    EXPECT_EQ(J_List_Start_Month(2010y / 3 / 5), 2010y / 2 / 1);
    EXPECT_EQ(J_List_Start_Month(2010y / 3 / 6), 2010y / 3 / 1);
    EXPECT_EQ(J_List_Start_Month(2010y / 1 / 1), 2009y / 12 / 1);
    EXPECT_EQ(J_Month_Empty(2012y / 2 / 1).days.size(), 29u);
    EXPECT_EQ(J_Month_Empty(2010y / 2 / 1).days.size(), 28u);
    // Fees come in hundredths of a yen: 47988 shows as 479.88. Trailing zeros of the fraction are
    // dropped, so 60000 shows as 600 and 123450 as 1,234.5.
    const std::pair<std::int64_t, const char*> fees[] = {{47988, "479.88"},   {60000, "600"}, {100000, "1,000"},
                                                         {123450, "1,234.5"}, {5, "0.05"},    {0, "0"}};
    for (const auto& [hundredths, text] : fees) EXPECT_EQ(J_Fee_Text(hundredths), text);
    // Totals are rounded half up to whole yen: 47949 gives 479, 47950 gives 480, and 49 gives 0.
    const std::pair<std::int64_t, const char*> totals[] = {{47988, "480"},    {47949, "479"}, {47950, "480"},
                                                           {207988, "2,080"}, {0, "0"},       {49, "0"}};
    for (const auto& [hundredths, text] : totals) EXPECT_EQ(J_Fee_Total_Text(hundredths), text);
}

// ---- the monthly status --------------------------------------------------------

class JListScreen : public RelayTest {
protected:
    void SetUp() override {
        RelayTest::SetUp();
        // January 2010 (today is the 15th): the fee bands on days 11 to 13,
        // two orders on the 20th, one of them archived, and slips that are
        // no orders.
        add_relay_slip(5001, "2010-01-11", 3999, "SSDATE = '2010-01-11', CDNO = 'J-5001', KAIJI = 'K1', CNNAME = '甲'");
        add_relay_slip(5002, "2010-01-12", 4000);
        add_relay_slip(5003, "2010-01-13", 5000);
        add_relay_slip(5005, "2010-01-20", 2000, "CNNAME = '乙', TDNAME = '丙'");
        // Archived and already sent, with SSDATE set, so the day view must read OldDATA.mdb to
        // count it.
        add_relay_slip(5004, "2010-01-20", 3000, "SSDATE = '2010-01-19'", old_mdb());
        // The UPDATE overrides the URKBN of 1 that the INSERT wrote.
        add_relay_slip(5006, "2010-01-20", 9000, "URKBN = 0");  // own shop
        data_sql(
            "INSERT INTO T_URIAGE (DNO, URKBN, UCHINO, HTDATE) VALUES (5007, 1, 5007, '2010-01-20');"
            "INSERT INTO T_URIAGES (DNO, EDA, SU, KIN) VALUES (5007, 3, 1, 700);");  // no goods line
        add_relay_slip(5008, "2010-02-01", 1000);                                    // next month
        // Two 3,999 yen orders on one day, so the fee column shows a sum.
        add_relay_slip(5009, "2010-01-14", 3999);
        add_relay_slip(5010, "2010-01-14", 3999);
    }

    J_List* open() {
        J_List_Show();
        auto* list = qobject_cast<J_List*>(pf::Screen::find_screen("J_List"));
        EXPECT_NE(list, nullptr);
        // The screen loads after J_List_Show returns; settle lets that finish before the grids are
        // read.
        settle();
        return list;
    }
};

TEST_F(JListScreen, DaysFeesAndTotalsOfTheMonth) {
    J_List* list = open();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->SkDate->text().toStdString(), "2010年1月");
    pf::Grid* days = list->vaSpread1;
    ASSERT_EQ(days->MaxRows(), 31);
    EXPECT_EQ(cell(days, 1, 1), "01/01");
    EXPECT_EQ(cell(days, 1, 31), "01/31");
    // 3,999 yen at 12 percent, 4,000 at 15, 5,000 at 20.
    const std::vector<std::string> day_11{cell(days, 2, 11), cell(days, 3, 11), cell(days, 4, 11)};
    // Here 3,999 × 0.12 = 479.88; the next rows are 4,000 × 0.15 = 600 and 5,000 × 0.2 = 1,000.
    EXPECT_EQ(day_11, (std::vector<std::string>{"1", "3,999", "479.88"}));
    EXPECT_EQ(cell(days, 4, 12), "600");
    EXPECT_EQ(cell(days, 4, 13), "1,000");
    // A day's earlier fees are summed in whole yen: 480 + 479.88.
    EXPECT_EQ(cell(days, 4, 14), "959.88");
    // The 20th: one live and one archived order; the own-shop slip and the
    // slip without a goods line are no orders.
    EXPECT_EQ(cell(days, 2, 20), "2");
    // 2,000 from the live 5005 plus 3,000 from the archived 5004. The fee is 240 + 360 = 600.
    EXPECT_EQ(cell(days, 3, 20), "5,000");
    EXPECT_EQ(cell(days, 4, 20), "600");
    EXPECT_EQ(cell(days, 2, 1), "0");
    EXPECT_EQ(cell(days, 4, 1), "0");
    // Seven orders: 5001, 5002, 5003, 5004, 5005, 5009 and 5010. 5006, 5007 and 5008 are left out.
    // Their amounts sum to 25,997.
    EXPECT_EQ(list->HSU->text().toStdString(), "7");
    EXPECT_EQ(list->HKIN->text().toStdString(), "25,997");
    // Exact: 479.88 + 600 + 1,000 + 959.76 + 240 + 360 = 3,639.64.
    EXPECT_EQ(list->HEKI->text().toStdString(), "3,640");

    // Saturday the 2nd and Sunday the 3rd, a Monday; day 1 is chosen.
    EXPECT_EQ(colour(days, 1, 2), 0xFFF2DEu);
    EXPECT_EQ(colour(days, 1, 3), 0xD4D3FFu);
    EXPECT_EQ(colour(days, 1, 4), White);
    EXPECT_EQ(colour(days, 2, 1), 0x97FFD2u);
    EXPECT_EQ(colour(days, 4, 1), 0x97FFD2u);
    // Only the date column carries the weekend colour; the chosen day's colour covers the other
    // columns of row 1.
    EXPECT_EQ(colour(days, 2, 2), White);
    EXPECT_EQ(list->L_Hachu_Date->text().toStdString(), "1月1日");
    // Day 1 has no orders, so the order grid starts empty.
    EXPECT_EQ(list->vaSpread2->MaxRows(), 0);
}

TEST_F(JListScreen, ADaysOrdersLiveFirstThenArchivedUnsentOnesYellow) {
    std::vector<std::int64_t> opened;
    // The hook records the slip number instead of opening a slip screen.
    Set_Relay_Slip_View([&](std::int64_t dno) { opened.push_back(dno); });
    J_List* list = open();
    // A click in any column of a day row chooses that day.
    click_cell(list->vaSpread1, 3, 20);
    EXPECT_EQ(list->L_Hachu_Date->text().toStdString(), "1月20日");
    pf::Grid* orders = list->vaSpread2;
    ASSERT_EQ(orders->MaxRows(), 2);
    const std::vector<std::string> first{cell(orders, 1, 1), cell(orders, 2, 1), cell(orders, 3, 1),
                                         cell(orders, 4, 1), cell(orders, 5, 1), cell(orders, 6, 1)};
    // The columns are slip number, CNNAME, TDNAME, amount, CDNO and KAIJI; 5005 was never sent, so
    // the last two are blank.
    EXPECT_EQ(first, (std::vector<std::string>{"5005", "乙", "丙", "2,000", "", ""}));
    EXPECT_EQ(cell(orders, 1, 2), "5004");  // the archived order after the live one
    // Only the unsent live order is coloured; the archived 5004 has an SSDATE and gets no colour.
    EXPECT_EQ(colour(orders, 3, 1), 0xC0FFFFu);
    EXPECT_EQ(colour(orders, 3, 2), std::nullopt);
    // The chosen-day colour moves to the 20th and day 1 goes back to white.
    EXPECT_EQ(colour(list->vaSpread1, 2, 20), 0x97FFD2u);
    EXPECT_EQ(colour(list->vaSpread1, 2, 1), White);

    click_cell(list->vaSpread1, 1, 11);
    ASSERT_EQ(orders->MaxRows(), 1);
    EXPECT_EQ(cell(orders, 5, 1), "J-5001");
    EXPECT_EQ(cell(orders, 6, 1), "K1");
    EXPECT_EQ(colour(orders, 1, 1), std::nullopt);  // sent
    // Clicking an order's second column opens that slip through the hook.
    click_cell(orders, 2, 1);
    EXPECT_EQ(opened, std::vector<std::int64_t>{5001});
}

TEST_F(JListScreen, TheMonthsAroundAndALeapFebruary) {
    J_List* list = open();
    pf::simulate::mouse_click(list->B_AFT);
    settle();
    EXPECT_EQ(list->SkDate->text().toStdString(), "2010年2月");
    EXPECT_EQ(list->vaSpread1->MaxRows(), 28);
    // 5008 is February's only order.
    EXPECT_EQ(list->HSU->text().toStdString(), "1");
    pf::simulate::mouse_click(list->B_BEF);
    pf::simulate::mouse_click(list->B_BEF);
    settle();
    EXPECT_EQ(list->SkDate->text().toStdString(), "2009年12月");
    EXPECT_EQ(list->HSU->text().toStdString(), "0");
    EXPECT_EQ(list->HKIN->text().toStdString(), "0");
    EXPECT_EQ(list->HEKI->text().toStdString(), "0");
    // 26 months on from December 2009 is February 2012, a leap year, hence 29 rows.
    list->Month_Move(26);
    EXPECT_EQ(list->SkDate->text().toStdString(), "2012年2月");
    EXPECT_EQ(list->vaSpread1->MaxRows(), 29);
}

TEST_F(JListScreen, OpensOnTheMonthBeforeUpToTheFifth) {
    platform::clock::set_now(platform::clock::DateTime{2010, 2, 5, 9, 0, 0});
    EXPECT_EQ(open()->SkDate->text().toStdString(), "2010年1月");
    // Unloaded so the second open builds the screen again under the new clock.
    pf::Screen::find_screen("J_List")->unload();
    platform::clock::set_now(platform::clock::DateTime{2010, 2, 6, 9, 0, 0});
    EXPECT_EQ(open()->SkDate->text().toStdString(), "2010年2月");
}

// Another clerk's program holds DATA.mdb so that it cannot be read: a click
// to the next month waits once for the lock, tells once, and the month's
// first day, read in the same click, does not wait again.
TEST_F(JListScreen, AMonthMovedUnderAnotherClerksLockWaitsOnceAndTellsOnce) {
    J_List* list = open();
    testsupport::HeldDatabaseLock other_clerk(data_mdb(), testsupport::HeldDatabaseLock::Kind::Exclusive);
    pf::DialogScript script;
    script.answer(pf::MsgResult::Ok);
    // The counter is global, so the difference measures only this click.
    const std::uint64_t waits = platform::db::busy_waits_given_up();
    sim::mouse_click(list->B_AFT);
    settle();
    EXPECT_EQ(platform::db::busy_waits_given_up() - waits, 1u);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_NE(script.shown()[0].text.find("DATA.mdb"), std::string::npos) << script.shown()[0].text;
    EXPECT_EQ(list->SkDate->text().toStdString(), "2010年2月");
    // DATA.mdb could not be read, so 5008 is missing from February; the 0 is the archive's count
    // alone.
    EXPECT_EQ(list->HSU->text().toStdString(), "0") << "the archive holds nothing of February";
}

TEST_F(JListScreen, AnArchiveThatCannotBeReadIsReportedAndTheLiveOrdersShown) {
    Close_Databases();
    testsupport::write_file(old_mdb(), "not a database");
    pf::DialogScript script;
    script.answer(pf::MsgResult::Ok);
    J_List* list = open();
    ASSERT_EQ(script.shown().size(), 1u);  // once for the month and its first day
    EXPECT_NE(script.shown()[0].text.find("OldDATA.mdb"), std::string::npos);
    // The 7 orders less the archived 5004, which could not be read.
    EXPECT_EQ(list->HSU->text().toStdString(), "6");
}

TEST_F(JListScreen, TheExportIsTheDayGridReadBackByOpenpyxl) {
    const fs::path recorder = pf / "opener.sh";
    const fs::path log = pf / "opened.txt";
    // The recorder writes its first argument into the log. The environment variable makes the
    // program use it in place of a real file opener.
    testsupport::write_file(recorder, "#!/bin/sh\n" + testsupport::shell_write_whole("'%s' \"$1\"", log) + "\n");
    fs::permissions(recorder, fs::perms::owner_all);
    testsupport::ScopedEnv opener("ORVANE_FILE_OPENER", recorder.string());
    J_List* list = open();
    pf::DialogScript script;
    std::string question;
    script.act([&question](QWidget& dialog) {
        question = pf::control_text(pf::find_control(&dialog, "lblMessageCaption"));
        // cmdButtons(0) is the first button, the one Shop presses for answer 1.
        pf::click_control(dialog, "cmdButtons(0)");
    });
    sim::mouse_click(list->B5);
    settle();
    EXPECT_EQ(question, "EXCELﾌｧｲﾙを出力します。");
    const fs::path book = pf / "Temp" / "J取引履歴.xlsx";
    // Waited for, since the opener can run after the click has returned.
    ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(log); }));
    EXPECT_EQ(testsupport::read_file(log), book.string());
    const auto read = testsupport::run_python(
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb.worksheets[0]\n"
        "print(wb.sheetnames[0], ws.max_row, ws.max_column)\n"
        "for r in (1, 12, 21): print([c.value for c in ws[r]])\n",
        {book.string()});
    // 32 rows are the header plus 31 days. Rows 12 and 21 are days 11 and 20, and amounts are
    // stored as numbers, not as the grid's formatted text.
    EXPECT_EQ(read.out,
              "J取引履歴 32 4\n['日付', '件数', '金額', '料率額']\n['01/11', 1, 3999, 479.88]\n"
              "['01/20', 2, 5000, 600]\n");
}

// ---- the batch send ------------------------------------------------------------

class BatchSend : public RelayTest {
protected:
    void SetUp() override {
        RelayTest::SetUp();
        add_relay_slip(6001, "2010-01-20", 1050, "TDNAME = '山田'");
        add_relay_slip(6002, "2010-01-21", 2100);
        add_relay_slip(6003, "2010-01-22", 3150);
        // Already sent, with SSDATE set, so it never appears in the batch list.
        add_relay_slip(6004, "2010-01-22", 3150, "SSDATE = '2010-01-10'");
    }
    J_Hachu_Upload* open() {
        J_Hachu_Upload_Show();
        auto* screen = qobject_cast<J_Hachu_Upload*>(pf::Screen::find_screen("J_Hachu_Upload"));
        EXPECT_NE(screen, nullptr);
        settle();
        return screen;
    }
    std::string flags() {
        // The slips are ordered by number. A ticked slip has FLG −1 and an unticked one 0, and
        // sqlite3 ends the output with a newline.
        return temp_sql(
            "SELECT group_concat(ORDNO || ':' || FLG, ' ') FROM (SELECT * FROM W_JFTD_UPLOAD ORDER BY ORDNO);");
    }
};

TEST_F(BatchSend, ListsTheUnsentSlipsTickedAndKeepsTicksInTheWorkTable) {
    std::vector<std::int64_t> opened;
    Set_Relay_Slip_View([&](std::int64_t dno) { opened.push_back(dno); });
    J_Hachu_Upload* screen = open();
    pf::Grid* grid = screen->vaSpread1;
    ASSERT_EQ(grid->MaxRows(), 3);
    EXPECT_EQ(cell(grid, 1, 1), "1");
    EXPECT_EQ(cell(grid, 2, 1), "6001");
    EXPECT_EQ(cell(grid, 3, 1), "2010-01-20");
    EXPECT_EQ(cell(grid, 5, 1), "山田");
    EXPECT_EQ(cell(grid, 9, 1), "1,000");
    EXPECT_EQ(flags(), "6001:-1 6002:-1 6003:-1\n");

    tick(grid, 2, false);
    // Unticking writes 0 to the work table at once and colours the row's fourth column.
    EXPECT_EQ(flags(), "6001:-1 6002:0 6003:-1\n");
    EXPECT_EQ(colour(grid, 4, 2), Color_Table[7]);
    tick(grid, 2, true);
    EXPECT_EQ(colour(grid, 4, 2), White);
    EXPECT_EQ(flags(), "6001:-1 6002:-1 6003:-1\n");

    // B4 clears every tick and B3 sets every tick; both are written straight through to the work
    // table.
    sim::mouse_click(screen->B4);
    settle();
    EXPECT_EQ(flags(), "6001:0 6002:0 6003:0\n");
    EXPECT_EQ(cell(grid, 1, 3), "0");
    sim::mouse_click(screen->B3);
    settle();
    EXPECT_EQ(flags(), "6001:-1 6002:-1 6003:-1\n");

    // The slip number opens the slip; the tick column does not.
    click_cell(grid, 1, 1);
    click_cell(grid, 6, 3);
    EXPECT_EQ(opened, std::vector<std::int64_t>{6003});
}

TEST_F(BatchSend, SendsTheTickedSlipsAndLeavesTheUntickedOneUnsent) {
    start_site({"ok"});
    J_Hachu_Upload* screen = open();
    tick(screen->vaSpread1, 2, false);
    pf::DialogScript script;
    answer_card(script);
    script.answer(pf::MsgResult::Ok);
    // Two dialogs are expected: the matrix card, then the result box.
    sim::mouse_click(screen->B1);
    settle();
    EXPECT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(site_record(0).at("orders.count"), "2");
    EXPECT_EQ(
        lines_of(data_sql("SELECT DNO, CDNO, SSDATE FROM T_URIAGE ORDER BY DNO;")),
        (std::vector<std::string>{"6001|J-6001|2010-01-15", "6002||", "6003|J-6003|2010-01-15", "6004||2010-01-10"}));
    // The grid is built again: the slips taken are gone, the unticked one
    // stays unticked.
    ASSERT_EQ(screen->vaSpread1->MaxRows(), 1);
    EXPECT_EQ(cell(screen->vaSpread1, 2, 1), "6002");
    EXPECT_EQ(flags(), "6002:0\n");
    EXPECT_EQ(colour(screen->vaSpread1, 4, 1), Color_Table[7]);
}

// A slip screen's send (here the slip view's) builds the terminal's work
// table for its own group while the batch screen shows its list; the batch
// screen then still sends the rows it shows ticked, and names the one the
// slip screen sent meanwhile.
TEST_F(BatchSend, SendsTheRowsItShowsTickedAfterASlipScreenSentOneOfThem) {
    // The relay client's services are installed so Relay_Send goes through the relay path, and two
    // replies are ready for the two posts.
    Relay_Menu_Install();
    start_site({"ok", "ok"});
    J_Hachu_Upload* screen = open();
    tick(screen->vaSpread1, 3, false);
    pf::DialogScript script;
    answer_card(script);
    script.answer(pf::MsgResult::Ok);
    // The slip-side send for 6001 uses its own card and box, the first two entries of the shown
    // list.
    Relay_Send(6001, screen);
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].title, "正常終了");
    EXPECT_EQ(site_record(0).at("orders.count"), "1");

    answer_card(script);
    script.answer(pf::MsgResult::Ok);
    script.answer(pf::MsgResult::Ok);
    sim::mouse_click(screen->B1);
    settle();
    // All three queued answers were used, so the batch send showed exactly card, result and the
    // sent-meanwhile box.
    EXPECT_EQ(script.steps_left(), 0u);
    const auto shown = script.shown();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[3].title, "正常終了");
    EXPECT_EQ(shown[4].title, Relay_Title_Sent_Meanwhile);
    std::string meanwhile = Relay_Message_Not_Posted({6001}, {});
    std::erase(meanwhile, '\r');  // the box shows its line breaks as LF
    EXPECT_EQ(shown[4].text, meanwhile);
    const auto r = site_record(1);
    ASSERT_EQ(r.at("orders.count"), "1");
    // Only 6002 was posted: 6001 had already gone and 6003 was unticked.
    EXPECT_EQ(r.at("order.0.orderNum"), "6002");
    // No third request reached the site.
    EXPECT_FALSE(site_got(2));
    EXPECT_EQ(
        lines_of(data_sql("SELECT DNO, CDNO, SSDATE FROM T_URIAGE ORDER BY DNO;")),
        (std::vector<std::string>{"6001|J-6001|2010-01-15", "6002|J-6002|2010-01-15", "6003||", "6004||2010-01-10"}));
    // The list built again keeps the row the user unticked.
    ASSERT_EQ(screen->vaSpread1->MaxRows(), 1);
    EXPECT_EQ(flags(), "6003:0\n");
    EXPECT_EQ(site->wait_exit(), 0);
}

TEST_F(BatchSend, ASlipWithoutAResultWaitsUntickedAfterTheSendAndWhenTheScreenOpensAgain) {
    start_site({"ok-6003"});
    J_Hachu_Upload* screen = open();
    pf::DialogScript script;
    answer_card(script);
    script.answer(pf::MsgResult::Ok);
    sim::mouse_click(screen->B1);
    settle();
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].title, Relay_Title_Mismatch);
    ASSERT_EQ(screen->vaSpread1->MaxRows(), 1);
    // 6001 and 6002 were taken; 6003 remains, unticked and coloured.
    EXPECT_EQ(flags(), "6003:0\n");
    EXPECT_EQ(colour(screen->vaSpread1, 4, 1), Color_Table[7]);

    screen->unload();
    // Opened again, the unticked flag of 6003 is kept rather than reset to ticked.
    screen = open();
    ASSERT_EQ(screen->vaSpread1->MaxRows(), 1);
    EXPECT_EQ(flags(), "6003:0\n");
    EXPECT_EQ(colour(screen->vaSpread1, 4, 1), Color_Table[7]);
}

// A slip turned back to unsent keeps the site's number, and the site its
// order: it waits unticked, and ticked it goes only when the shop, asked and
// told the number, says so; the other ticked slips go either way.
TEST_F(BatchSend, ASlipTheSiteHoldsThoughTurnedBackToUnsentGoesOnlyWhenTheShopSaysSo) {
    data_sql("UPDATE T_URIAGE SET CDNO = 'J-OLD', KAIJI = '1' WHERE DNO = 6003;");
    start_site({"ok", "ok"});
    J_Hachu_Upload* screen = open();
    ASSERT_EQ(screen->vaSpread1->MaxRows(), 3);
    // A slip with a site number but no SSDATE starts unticked; the other two start ticked.
    EXPECT_EQ(flags(), "6001:-1 6002:-1 6003:0\n");
    EXPECT_EQ(colour(screen->vaSpread1, 4, 3), Color_Table[7]);
    const std::string asked =
        "次の伝票はJFTDに送信済です。\n伝票番号: 6003（JFTD伝票番号 J-OLD）\n"
        "もう一度送信すると、JFTDで二重の注文になります。\n送信済ですが宜しいですか？";
    struct Press {
        // 6003 is row 3 at first. After the first press sends 6001 and 6002, it is the only row
        // left.
        int row;     // of 6003
        int answer;  // 1 はい, 2 いいえ
        std::string question;
        std::vector<std::string> posted;
    };
    // With いいえ the question carries a line saying the other slips go without it, and only 6001 and
    // 6002 are posted. When 6003 is the only slip ticked, the question has no such line and はい
    // posts it alone.
    const Press presses[] = {
        {3, 2, asked + "\n［いいえ］これらの伝票を除いて送信します。", {"6001", "6002"}},
        {1, 1, asked, {"6003"}},
    };
    int request = 0;
    for (const Press& p : presses) {
        SCOPED_TRACE(p.answer);
        tick(screen->vaSpread1, p.row, true);
        Shop shop;
        shop.answer = p.answer;
        {
            pf::DialogScript script;
            shop.at(script);
            sim::mouse_click(screen->B1);
            settle();
        }
        EXPECT_EQ(shop.questions, std::vector<std::string>{p.question});
        const auto r = site_record(request++);
        ASSERT_EQ(r.at("orders.count"), std::to_string(p.posted.size()));
        for (std::size_t i = 0; i < p.posted.size(); ++i)
            EXPECT_EQ(r.at("order." + std::to_string(i) + ".orderNum"), p.posted[i]);
    }
    EXPECT_FALSE(site_got(2));
    // The resend replaced the old site number and gave the slip its send date.
    EXPECT_EQ(data_sql("SELECT CDNO, SSDATE FROM T_URIAGE WHERE DNO = 6003;"), "J-6003|2010-01-15\n");
}

// The question about the slip the site holds, ticked alone, opens on いいえ;
// closed, or answered with Enter or Space, it sends nothing.
TEST_F(BatchSend, TheQuestionAboutASlipTheSiteHoldsSendsNothingUnlessAnsweredYes) {
    data_sql("UPDATE T_URIAGE SET CDNO = 'J-OLD', KAIJI = '1' WHERE DNO = 6003;");
    start_site({"ok"});
    J_Hachu_Upload* screen = open();
    ASSERT_EQ(flags(), "6001:-1 6002:-1 6003:0\n");
    // The returned text changes if any request reached the site or if 6003's number or date
    // changed, so any send shows up in it.
    const auto held = [this] {
        return std::string(site_got(0) ? "sent" : "") + data_sql("SELECT CDNO, SSDATE FROM T_URIAGE WHERE DNO = 6003;");
    };
    // 6003 ticked alone, as it waits unticked again after each press: いいえ
    // leaves nothing to send.
    const auto press = [screen] {
        tick(screen->vaSpread1, 1, false);
        tick(screen->vaSpread1, 2, false);
        tick(screen->vaSpread1, 3, true);
        sim::mouse_click(screen->B1);
        settle();
    };
    // The question is checked on every way of closing or answering it; held must report no change
    // unless the answer is yes.
    question_test::expect_every_question_stops({question_test::Question{"中継送信 B1", "確認", true, {}, press, held}});
}

TEST_F(BatchSend, TheSendingNoticeIsUpWhileTheSiteHoldsItsReply) {
    // The slow reply is held until release_site is called, so the notice stays up long enough to
    // be seen.
    start_site({"slow"});
    J_Hachu_Upload* screen = open();
    struct {
        bool up = false;
        bool modal = false;
        bool hourglass = false;
        bool send_enabled = true;
        std::string text;
    } seen;
    // The program's own timer: it runs only while the window is live.
    QTimer poll;
    poll.setInterval(20);
    // On its first sight of the notice, the callback records the state, saves a picture, stops
    // polling and releases the site.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != Sending_Notice_Name || !w->isVisible()) continue;
            seen.up = true;
            seen.modal = QApplication::activeModalWidget() == w;
            seen.hourglass = pf::hourglass_on();
            seen.send_enabled = screen->B1->isEnabled();
            if (auto* label = w->findChild<QLabel*>()) seen.text = label->text().toStdString();
            // A picture of the notice over the screen, for a person to look at.
            const fs::path shots = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
            fs::create_directories(shots);
            QPixmap shot = screen->grab();
            QPainter paint(&shot);
            // The notice is drawn centred over the screen's picture.
            paint.drawPixmap((shot.width() - w->width()) / 2, (shot.height() - w->height()) / 2, w->grab());
            paint.end();
            shot.save(QString::fromStdString((shots / "relay_sending_notice.png").string()));
            poll.stop();
            release_site();
        }
    });
    pf::DialogScript script;
    answer_card(script);
    script.answer(pf::MsgResult::Ok);
    poll.start();
    sim::mouse_click(screen->B1);
    settle();
    EXPECT_TRUE(seen.up);
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.hourglass);
    EXPECT_FALSE(seen.send_enabled);
    EXPECT_EQ(seen.text, Sending_Notice_Text);
    // The reply that came after the release was taken as usual.
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].title, "正常終了");
    // After the reply, the send button is enabled again, the hourglass is off and the notice is
    // hidden.
    EXPECT_TRUE(screen->B1->isEnabled());
    EXPECT_FALSE(pf::hourglass_on());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == Sending_Notice_Name && w->isVisible());
}

TEST_F(BatchSend, AllTicksClearedShowsTheCardAndSendsNothing) {
    J_Hachu_Upload* screen = open();
    // Every tick is cleared before the send; the card is still shown, but no result box follows.
    sim::mouse_click(screen->B4);
    pf::DialogScript script;
    answer_card(script);
    sim::mouse_click(screen->B1);
    settle();
    EXPECT_EQ(script.shown().size(), 1u);
    // 6001 to 6003 stay unsent; 6004 already had its SSDATE.
    EXPECT_EQ(lines_of(data_sql("SELECT count(*) FROM T_URIAGE WHERE SSDATE IS NULL;")), std::vector<std::string>{"3"});
}

TEST_F(BatchSend, TheScreensOpenEachOtherAndTheMenuClosesThem) {
    Relay_Menu_Install();
    Menu_Screen_Open(3);
    settle();
    auto* list = qobject_cast<J_List*>(pf::Screen::find_screen("J_List"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->B6->isHidden());
    EXPECT_TRUE(list->B7->isHidden());
    // The hidden button still switches screens when clicked: the list closes and the batch screen
    // opens.
    list->B6->click();  // present though not shown
    settle();
    EXPECT_EQ(pf::Screen::find_screen("J_List"), nullptr);
    auto* batch = qobject_cast<J_Hachu_Upload*>(pf::Screen::find_screen("J_Hachu_Upload"));
    ASSERT_NE(batch, nullptr);
    batch->B7->click();
    settle();
    EXPECT_EQ(pf::Screen::find_screen("J_Hachu_Upload"), nullptr);
    ASSERT_NE(pf::Screen::find_screen("J_List"), nullptr);
    // Closing the menu's screens also closes the list that B7 reopened.
    Menu_Screens_Close(3);
    settle();
    EXPECT_EQ(pf::Screen::find_screen("J_List"), nullptr);
    // The slip screen's send is the relay client's.
    EXPECT_TRUE(Installed_Slip_Services().JFTD_Hachu_Upload_Select);
    EXPECT_TRUE(Installed_Slip_Services().JFTD_Hachu_Upload);
}

// ---- the matrix card -------------------------------------------------------------

TEST(AnshoCell, TheDrawAndThePositionCode) {
    // The draw times 24, rounded to the nearest whole number with halves going to even: 0.5 gives
    // 0, 1.5 and 2.5 give 2, and 23.5 gives 24. The cells run from 0 to 24.
    const std::pair<double, int> draws[] = {{0.0, 0},        {0.5 / 24, 0},   {0.51 / 24, 1},
                                            {1.5 / 24, 2},   {2.5 / 24, 2},   {12.0 / 24, 12},
                                            {22.5 / 24, 22}, {23.5 / 24, 24}, {0.9999999, 24}};
    for (const auto& [r, expected] : draws) EXPECT_EQ(Ansho_Cell_Draw(r), expected) << r;
    // For a five-wide grid the tens digit is the cell's row plus 1 and the units digit its column
    // plus 1. So cell 7 gives 23 and cell 24 gives 55.
    const std::pair<int, int> positions[] = {{0, 11}, {4, 15}, {5, 21}, {7, 23}, {24, 55}};
    for (const auto& [c, p] : positions) EXPECT_EQ(Ansho_Position_Of(c), p) << c;
    // Only digits make a number, leading zeros allowed. Blank text, a comma or a minus sign gives
    // none.
    const std::pair<const char*, std::optional<std::int16_t>> answers[] = {{"07", 7},
                                                                           {"0", 0},
                                                                           {"99", 99},
                                                                           {"", std::nullopt},
                                                                           {"  ", std::nullopt},
                                                                           {",", std::nullopt},
                                                                           {"-", std::nullopt},
                                                                           {"-5", std::nullopt}};
    for (const auto& [text, number] : answers) EXPECT_EQ(Ansho_Number_Of(text), number) << text;
}

class AnshoCard : public RelayTest {
protected:
    F_JFTD_Ansho* open() {
        auto* card = new F_JFTD_Ansho;
        card->load();
        // Shown modeless so the test keeps control while the card is up.
        card->show_modeless();
        card->activate();
        EXPECT_TRUE(sim::wait_active(card));
        settle();
        return card;
    }
    static int red_cells(F_JFTD_Ansho* card) {
        int red = 0;
        // The cells painted pure red; exactly one should be.
        for (QLabel* c : card->Matrix)
            if (c->palette().color(QPalette::Window) == QColor(255, 0, 0)) ++red;
        return red;
    }
};

TEST_F(AnshoCard, OneRedCellABlankAnswerKeepsTheCardAndTypedDigitsAnswer) {
    // Set before opening to show that loading resets it to 0.
    Ansho_Ok = -1;  // an earlier answer
    F_JFTD_Ansho* card = open();
    EXPECT_EQ(Ansho_Ok, 0);
    EXPECT_EQ(red_cells(card), 1);
    EXPECT_EQ(card->Matrix[static_cast<std::size_t>(card->Ansho_Cell())]->palette().color(QPalette::Window),
              QColor(255, 0, 0));

    // A blank answer keeps the card open and puts focus back in the input.
    sim::mouse_click(card->B1);
    settle();
    EXPECT_FALSE(card->is_unloaded());
    EXPECT_TRUE(card->iAnsho->Input_Area()->hasFocus());
    EXPECT_EQ(Ansho_Ok, 0);

    // nullptr sends the keys to the focused widget. The first Return moves focus to B1, and the
    // second presses it.
    sim::type_text(nullptr, "07");
    sim::key_click(nullptr, Qt::Key_Return);  // to the button
    settle();
    EXPECT_TRUE(card->B1->hasFocus());
    sim::key_click(nullptr, Qt::Key_Return);  // confirms
    settle();
    EXPECT_TRUE(card->is_unloaded());
    // Answered: Ansho_Ok becomes −1, and the drawn cell's position code and the typed 7 are
    // stored.
    EXPECT_EQ(Ansho_Ok, -1);
    EXPECT_EQ(Ansho_Position, Ansho_Position_Of(card->Ansho_Cell()));
    EXPECT_EQ(Ansho_Number, 7);
}

TEST_F(AnshoCard, ClosingTheCardAnswersNothing) {
    F_JFTD_Ansho* card = open();
    sim::mouse_click(card->B1);  // blank: nothing
    // A blank press followed by closing the window leaves Ansho_Ok at 0.
    card->close();
    settle();
    EXPECT_TRUE(card->is_unloaded());
    EXPECT_EQ(Ansho_Ok, 0);
}

}  // namespace
}  // namespace relay_test
