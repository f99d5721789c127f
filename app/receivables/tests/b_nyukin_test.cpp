// The payment-entry customer list offscreen: opened from the menu, the
// credit customers with their balances and row colours, the filters, a
// payment registered for a picked customer (read back with sqlite3 and
// shown in the list), the export read back with openpyxl, and the switch
// to the payment list and back.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "app/core/data/database_paths.h"
#include "app/core/program/header.h"
#include "app/core/program/startup.h"
#include "app/core/records/screen_state.h"
#include "app/core/screens/main_frame.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/receivables/b_nyukin.h"
#include "app/receivables/receivables_menu.h"
#include "app/receivables/tests/screen_fixture.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/grid_model.h"

using namespace orvane;
using namespace masters_test::screen;
namespace fs = std::filesystem;

namespace {

class BNyukin : public receivables_test::Screens {
protected:
    // Opens the list through its show function and waits for it to become active. EXPECT is used
    // instead of ASSERT because gtest's ASSERT works only in functions returning void. On failure
    // the returned pointer may be null.
    B_Nyukin* open_list() {
        B_Nyukin_Show();
        auto* list = dynamic_cast<B_Nyukin*>(pf::Screen::find_screen("B_Nyukin"));
        EXPECT_NE(list, nullptr);
        EXPECT_TRUE(sim::wait_active(list));
        return list;
    }
    // Column 1 of the grid holds the customer codes, read top to bottom, so the result keeps the
    // query's row order.
    static std::vector<std::string> codes(B_Nyukin* list) { return column(list->vaSpread1(), 1); }
};

TEST_F(BNyukin, MenuEntryFiveListsTheCreditCustomersWithTheirBalances) {
    Receivables_Menu_Install();
    // Main must return nullopt before the frame is waited for and menu entry 5 is clicked.
    ASSERT_EQ(Main(), std::nullopt);
    ASSERT_TRUE(sim::wait_active(Main_Frame::Loaded()));
    sim::mouse_click(Header::Loaded()->Menu_Button(5));
    settle();
    auto* list = dynamic_cast<B_Nyukin*>(pf::Screen::find_screen("B_Nyukin"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->is_mdi_child());
    EXPECT_EQ(Menu_Index, 5);
    EXPECT_TRUE(sim::wait_until([] { return Main_Frame::Loaded()->windowTitle() == " 入金処理"; }));
    // Customer 3 is absent from the codes, so the count caption reads 3件.
    EXPECT_EQ(codes(list), (std::vector<std::string>{"1", "2", "4"})) << "credit customers by code";
    EXPECT_EQ(list->Data1()->Caption(), "3件");
    const char* headers[] = {"コード", "得意先名", "住所", "口座名義", "市外", "局番", "番号", "売掛残", "直近請求日"};
    pf::Grid* grid = list->vaSpread1();
    ASSERT_EQ(grid->MaxCols(), 9);
    // Columns() is indexed from 0, while GetText takes a 1-based column and then row. headers[7]
    // is 売掛残, and GetText(8, 1) reads that column on row 1.
    for (int c = 0; c < 9; ++c) EXPECT_EQ(grid->Columns()[static_cast<std::size_t>(c)].header, headers[c]);
    EXPECT_EQ(grid->GetText(8, 1), "50,000");
    // Row 3 is customer 4, whose balance keeps its minus sign and counts as a balance for the row
    // colour.
    EXPECT_EQ(grid->GetText(8, 3), "-300");
    EXPECT_EQ(grid->GetText(9, 1), "2009/12/20");
    // At open, only B3 and B5 of the five buttons are enabled.
    for (const char* off : {"B1", "B2", "B4"}) EXPECT_FALSE(list->control(off)->isEnabled()) << off;
    EXPECT_TRUE(list->control("B3")->isEnabled() && list->control("B5")->isEnabled());
    EXPECT_EQ(list->control_as<QLabel>("Label3")->text().toStdString(), "※ 黄色は売掛残が無い得意先です。");

    // Customers without a balance are yellow; the code cell keeps its colour.
    pf::GridModel* rows = grid->grid_model();
    // back_color takes column, then row. Column 2 compares customer 1 (row 1) with customer 2 (row
    // 2, no balance), and column 1 on row 2 is the code cell.
    EXPECT_EQ(rows->back_color(2, 1), 0x00FFFFFFu);
    EXPECT_EQ(rows->back_color(2, 2), 0x00C0FFFFu);
    EXPECT_EQ(rows->back_color(1, 2), 0x00DFECFFu);
    EXPECT_EQ(rows->back_color(2, 3), 0x00FFFFFFu) << "a negative balance is a balance";

    // Menu entry 6 closes the list.
    sim::mouse_click(Header::Loaded()->Menu_Button(6));
    // settle lets the close run before the screen is looked up again.
    settle();
    EXPECT_EQ(pf::Screen::find_screen("B_Nyukin"), nullptr);
}

// Each case clears all seven text filters, sets one field and the balance-kind index, then runs
// List_Sql_Create directly, so no focus change is involved.
TEST_F(BNyukin, FiltersNarrowTheListAsTyped) {
    B_Nyukin* list = open_list();
    auto* kin = list->control_as<QComboBox>("In_Kin");
    ASSERT_NE(kin, nullptr);
    EXPECT_EQ(kin->currentText().toStdString(), "全て");
    struct Case {
        const char* field;
        const char* text;
        int kin;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {"In_Tsname", " 山田 ", 0, {"1"}}, {"In_Tsname", "%", 0, {"4"}},
        {"In_Tsname", "_", 0, {}},         {"In_Addr", "区", 0, {"1", "2", "4"}},
        {"In_Koza", "ｽｽﾞｷ", 0, {"2"}},     {"In_Tel1", "03", 0, {"1"}},
        {"In_Tel2", "123", 0, {}},         {"In_Tel2", "1234", 0, {"1", "4"}},
        {"In_Tscd", "4", 0, {"4"}},        {"In_Tscd", "3", 0, {}},
        {"In_Tscd", "", 1, {"1", "4"}},    {"In_Tscd", "", 2, {"2"}},
    };
    for (const Case& c : cases) {
        for (const char* f : {"In_Tscd", "In_Tsname", "In_Addr", "In_Koza", "In_Tel1", "In_Tel2", "In_Tel3"})
            list->control_as<pf::BoxControl>(f)->Set_Text("");
        list->control_as<pf::BoxControl>(c.field)->Set_Text(c.text);
        kin->setCurrentIndex(c.kin);
        list->List_Sql_Create();
        EXPECT_EQ(codes(list), c.codes) << c.field << " '" << c.text << "' " << c.kin;
        // The caption follows the row count, so two codes give 2件.
        EXPECT_EQ(list->Data1()->Caption(), std::to_string(c.codes.size()) + "件");
    }
}

TEST_F(BNyukin, LeavingAChangedFilterOrChoosingABalanceKindRunsTheQuery) {
    B_Nyukin* list = open_list();
    // The spy counts Refreshed signals, one per query the list runs.
    QSignalSpy queries(list->Data1(), &pf::GridDataControl::Refreshed);
    focus(list->control("In_Tsname"));
    type("鈴木");
    // Typing alone runs no query; the query runs when focus leaves the changed field.
    EXPECT_EQ(queries.count(), 0);
    focus(list->control("In_Addr"));
    ASSERT_TRUE(sim::wait_until([&] { return queries.count() == 1; }));
    EXPECT_EQ(codes(list), (std::vector<std::string>{"2"}));
    focus(list->control("In_Tsname"));
    focus(list->control("In_Addr"));
    EXPECT_EQ(queries.count(), 1) << "no change, no query";

    QWidget* kin = list->control("In_Kin");
    focus(kin);
    // Key_Down moves the combo to index 1, and that choice queries at once, without leaving the
    // box.
    sim::key_click(kin, Qt::Key_Down);  // 残あり
    ASSERT_TRUE(sim::wait_until([&] { return queries.count() == 2; }));
    // The name filter stays in force with the kind filter, so 鈴木 and 残あり together leave no rows.
    EXPECT_EQ(codes(list), (std::vector<std::string>{})) << "鈴木 has no balance";
    sim::key_click(kin, Qt::Key_Return);
    // Enter on the kind box wraps round to the first field, and Shift+Enter goes back to In_Tel3.
    EXPECT_TRUE(sim::wait_until([&] { return focused(list) == "In_Tscd"; })) << "Enter goes round to the code";
    focus(kin);
    sim::key_click(kin, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(sim::wait_until([&] { return focused(list) == "In_Tel3"; }));
}

// The way a shop enters a payment: the customer picked in the list, the
// amount and fee entered in the dialog, the new balance in the list.
TEST_F(BNyukin, APickedCustomerGetsAPaymentAndTheListShowsTheNewBalance) {
    B_Nyukin* list = open_list();
    // Narrowing to customers with a balance lets the reread after the payment drop customer 1.
    list->control_as<QComboBox>("In_Kin")->setCurrentIndex(1);  // 残あり
    list->List_Sql_Create();
    ASSERT_EQ(codes(list), (std::vector<std::string>{"1", "4"}));
    // A balance of 10500 makes the 10000 payment plus the 500 fee bring it to exactly 0.
    data("UPDATE M_TOKUISAKI SET ZAN = 10500 WHERE TSCD = 1;");

    pf::DialogScript script;
    std::string question;
    // The act step drives the payment dialog. The confirm that follows is answered with button 0,
    // and its text is kept in question.
    script.act([](QWidget& dialog) {
        auto field = [&](const char* name, int index = -1) {
            return index < 0 ? pf::find_control_as<pf::BoxControl>(&dialog, name)
                             : pf::find_control_as<pf::BoxControl>(&dialog, name, index);
        };
        EXPECT_EQ(dialog.windowTitle().toStdString(), " 入金入力");
        focus(field("In_Nyhoho"));
        type("2");
        // Each Return moves to the next field: payment method, then amount, then fee.
        press(Qt::Key_Return);
        type("10000");
        press(Qt::Key_Return);
        type("500");
        press(Qt::Key_Return);
        // While focus stays in the fee, the total is plain digits. Moving focus to In_BIKO
        // reformats it to 10,500.
        EXPECT_EQ(field("In_TOTAL")->Text(), "10500");
        focus(field("In_BIKO"));
        EXPECT_EQ(field("In_TOTAL")->Text(), "10,500");
        sim::mouse_click(pf::find_control(&dialog, "B1"));
    });
    answer(script, 0, &question);
    // A pick at column 2, row 1 chooses customer 1, the first row after the filter.
    emit list->vaSpread1()->RowPick(2, 1);
    settle();
    EXPECT_EQ(script.steps_left(), 0u);
    EXPECT_EQ(question, "登録します。");
    // The balance is 10500 − 10000 − 500 = 0, and one payment row holds the method, amount and fee
    // as typed.
    EXPECT_EQ(data("SELECT ZAN FROM M_TOKUISAKI WHERE TSCD = 1;"), "0");
    EXPECT_EQ(data("SELECT TSCD, NYDATE, NYHOHO, KIN, NEBIKI FROM T_NYUKIN;"), "1|2010-01-15|2|10000|500");
    // The list is read again: customer 1 has no balance left and leaves the
    // list of remaining balances.
    EXPECT_EQ(codes(list), (std::vector<std::string>{"4"}));

    // Picking the header opens nothing.
    emit list->vaSpread1()->RowPick(1, 0);
    settle();
    // The header pick at row 0 adds no dialog, so only the payment dialog and its confirm were
    // shown.
    EXPECT_EQ(script.shown().size(), 2u);
}

TEST_F(BNyukin, ExportWritesTheCandidatesWorkbookAndTheSwitchButtonsReplaceTheLists) {
    const fs::path recorder = pf / "opener.sh";
    // The file opener is pointed at a script that exits 0, so opening the exported book does
    // nothing.
    testsupport::write_file(recorder, "#!/bin/sh\nexit 0\n");
    fs::permissions(recorder, fs::perms::owner_all);
    testsupport::ScopedEnv opener("ORVANE_FILE_OPENER", recorder.string());

    B_Nyukin* list = open_list();
    pf::DialogScript script;
    std::string question;
    answer(script, 0, &question);
    sim::mouse_click(list->control("B5"));
    EXPECT_EQ(question, "EXCELﾌｧｲﾙを出力します。");
    const fs::path book = fs::path(Temp_Folder) / "入金候補.xlsx";
    ASSERT_TRUE(fs::exists(book));
    // The script prints the sheet name, row count and column count, then columns 1, 2 and 8 of
    // each row. Four rows are the header plus three customers, and the balances come out as plain
    // numbers such as 50000.
    const auto read = testsupport::run_python(
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb.worksheets[0]\n"
        "print(wb.sheetnames[0], ws.max_row, ws.max_column)\n"
        "for row in ws.iter_rows(values_only=True): print(row[0], row[1], row[7])\n",
        {book.string()});
    EXPECT_EQ(read.out,
              "入金候補 4 9\n"
              "コード 得意先名 売掛残\n"
              "1 山田花店 50000\n"
              "2 鈴木商店 0\n"
              "4 100%ﾌﾗﾜｰ -300\n");

    // B6 replaces this list with the payment list, and that list's B6 brings the entry list back.
    sim::mouse_click(list->control("B6"));
    settle();
    EXPECT_EQ(pf::Screen::find_screen("B_Nyukin"), nullptr);
    pf::Screen* payments = pf::Screen::find_screen("B_Nyukin_List");
    ASSERT_NE(payments, nullptr);
    EXPECT_EQ(payments->control_as<QPushButton>("B6")->text().toStdString(), "入金処理へ");
    sim::mouse_click(payments->control("B6"));
    settle();
    EXPECT_EQ(pf::Screen::find_screen("B_Nyukin_List"), nullptr);
    EXPECT_NE(pf::Screen::find_screen("B_Nyukin"), nullptr);
}

}  // namespace
