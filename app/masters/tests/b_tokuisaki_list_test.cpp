// The customer list screen on a fixture DATA.mdb: opened from the menu,
// filters re-running the query only when changed, drop-down lists, sort,
// row pick, show-all, registration hand-off, export read back with
// openpyxl and print read back from the PDF queue.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <set>

#include "app/core/data/database_paths.h"
#include "app/core/program/header.h"
#include "app/core/program/startup.h"
#include "app/core/records/customer_records.h"
#include "app/core/records/screen_state.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/screens/main_frame.h"
#include "app/core/tests/printed_list.h"
#include "app/masters/b_todoke_list.h"
#include "app/masters/b_tokuisaki_list.h"
#include "app/masters/masters_menu.h"
#include "app/masters/tests/masters_fixture.h"
#include "app/masters/tokuisaki_ment_open.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/grid_print_job.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/simulate.h"

using namespace orvane;
namespace pf = platform::forms;
namespace sim = platform::forms::simulate;
namespace fs = std::filesystem;

namespace {

// Seeds four customers, each chosen so that one filter case tells it apart. Customer 2 has an
// apostrophe in its name and customer 3 a percent sign. Customer 4 has a half-width kana name,
// NULL address and phones, and collection method 7. Customer 1 (1,000) and customer 3 (-2,500,000)
// have a nonzero balance; customers 2 and 4 have a balance of 0.
class BTokuisakiListTest : public masters_test::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        // Shared column list; each values string below gives address, the three phone parts,
        // KSHOHO, SKHOHO, SIME, ZAN and COMMENT in this order.
        const char* cols = "TSADDR, TSTEL1, TSTEL2, TSTEL3, KSHOHO, SKHOHO, SIME, ZAN, COMMENT";
        // KSHOHO 1, SKHOHO 0 and SIME 20 are what the first test reads back as 売掛, 繰越請求 and 20日 in
        // row 1.
        add_customer(1, "山田商店", cols, "'東京都港区1-1', '03', '1234', '5678', 1, 0, 20, 1000, 'お得意様'");
        // KSHOHO 0 makes this the one customer the 現金 choice finds; the NULL comment and zero
        // balance put it among the 残なし rows.
        add_customer(2, "O'Brien 花店", cols, "'大阪市北区', '06', '111', '2222', 0, 1, 99, 0, NULL");
        add_customer(3, "100%果汁店", cols, "'港区三田', '03', '999', '0000', 1, 1, 0, -2500000, '50%引き'");
        // Method 7 has no name in the grid, so this customer drops out of any chosen collection
        // method.
        add_customer(4, "ｶﾌﾞｼｷｶﾞｲｼｬ花", cols, "NULL, NULL, NULL, NULL, 7, 0, 0, 0, NULL");
        // The seeding's database handles are closed before any screen is opened.
        Close_Databases();
    }

    // The list as a window of its own, active, so that focus moves between
    // its fields as the user moves it.
    B_Tokuisaki_List* open_list() {
        B_Tokuisaki_List_Show();
        // Looks the screen up by its registered name; the cast yields null if nothing of that name
        // is loaded.
        auto* list = dynamic_cast<B_Tokuisaki_List*>(pf::Screen::find_screen("B_Tokuisaki_List"));
        EXPECT_NE(list, nullptr);
        // Waits until the list is the active window; focus-driven filters would not react before
        // that.
        EXPECT_TRUE(sim::wait_active(list));
        return list;
    }

    // Neither opens nor waits: used after a menu click or the show-all button to fetch whichever
    // instance is registered now, which may be null or a new one.
    static B_Tokuisaki_List* loaded_list() {
        return dynamic_cast<B_Tokuisaki_List*>(pf::Screen::find_screen("B_Tokuisaki_List"));
    }

    // Puts the focus in a field as a click would, and waits for it.
    static void focus(QWidget* field) {
        QWidget* target = field;
        // A box control takes focus in its inner input area, so that is the widget focused and
        // waited on; combo boxes and other widgets take it themselves.
        if (auto* box = qobject_cast<pf::BoxControl*>(field)) target = box->Input_Area();
        target->setFocus(Qt::MouseFocusReason);
        sim::wait_until([&] { return target->hasFocus(); });
    }

    static std::set<std::string> codes(B_Tokuisaki_List* list) {
        std::set<std::string> out;
        // Column 1 holds the code and rows are 1-based up to MaxRows; a set makes the comparison
        // ignore the current sort order.
        for (int row = 1; row <= list->vaSpread1()->MaxRows(); ++row) out.insert(*list->vaSpread1()->GetText(1, row));
        return out;
    }

    // Answers the next question dialog with a button, keeping its message.
    static void answer(pf::DialogScript& script, int button, std::string* message = nullptr) {
        // The action is queued on the script and runs against the next dialog that appears, so the
        // call must come before the click that raises it.
        script.act([button, message](QWidget& dialog) {
            if (message)
                if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
                    *message = label->text().toStdString();
            // Button index 0 answers はい and 1 いいえ, as the callers note.
            pf::click_control(dialog, "cmdButtons(" + std::to_string(button) + ")");
        });
    }
};

TEST_F(BTokuisakiListTest, MenuEntryOpensTheListOfAllCustomersInTheFrame) {
    Masters_Menu_Install();
    // A nullopt result from Main is treated as a clean start; anything else stops the test.
    ASSERT_EQ(Main(), std::nullopt);
    ASSERT_TRUE(sim::wait_active(Main_Frame::Loaded()));
    // Menu button 8 is the customer list entry, and Menu_Index is expected to record that index.
    sim::mouse_click(Header::Loaded()->Menu_Button(8));
    settle();

    B_Tokuisaki_List* list = loaded_list();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->is_mdi_child());
    EXPECT_EQ(Menu_Index, 8);
    // Placed in whole pixels: within a pixel (15 twips) of the design.
    const pf::TwipsRect placed = list->window_twips();
    EXPECT_EQ(placed.left, 0);
    // Tolerances of 14 twips stay under one 15-twip pixel: 490 twips is 32.67 px, placed at 33 px
    // = 495 twips, 5 off; 15175 becomes 1012 px = 15180; 9975 is exactly 665 px.
    EXPECT_NEAR(placed.top, 490, 14);
    EXPECT_NEAR(placed.width, 15175, 14);
    EXPECT_NEAR(placed.height, 9975, 14);
    EXPECT_TRUE(sim::wait_until([] { return Main_Frame::Loaded()->windowTitle() == " 得意先一覧"; }));
    // The data control's caption is the row count followed by 件.
    EXPECT_EQ(list->Data1()->Caption(), "4件");

    pf::Grid* grid = list->vaSpread1();
    const char* headers[] = {"コード",   "得意先名", "住　所", "市外",   "局番",  "番号",
                             "回収方法", "請求方法", "締日",   "売掛残", "備　考"};
    ASSERT_EQ(grid->MaxCols(), 11);
    // Columns() is zero-based, while GetText takes 1-based column and row numbers.
    for (int c = 0; c < 11; ++c) EXPECT_EQ(grid->Columns()[static_cast<std::size_t>(c)].header, headers[c]);
    EXPECT_EQ(grid->MaxRows(), 4);
    EXPECT_EQ(grid->GetText(2, 1), "山田商店");
    EXPECT_EQ(grid->GetText(7, 1), "売掛");
    EXPECT_EQ(grid->GetText(8, 1), "繰越請求");
    EXPECT_EQ(grid->GetText(9, 1), "20日") << "the closing day's label, not a remark";
    // Balances are shown with thousands separators and a leading minus.
    EXPECT_EQ(grid->GetText(10, 3), "-2,500,000");
    EXPECT_EQ(grid->GetText(11, 1), "お得意様");
    EXPECT_EQ(grid->GetText(7, 4), "") << "a method without a master row is listed without a name";
    for (const char* name : {"In_Tscd", "In_Name", "In_Addr", "In_Tel1", "In_Tel2", "In_Tel3", "In_Kshoho", "In_Skhoho",
                             "In_Sime", "In_Zan", "In_Comment", "vaSpread1", "Data1", "B1", "B2", "B3", "B4", "B5"})
        EXPECT_NE(list->control(name), nullptr) << name;
    // B2 is expected to be disabled while the list is freshly opened.
    EXPECT_FALSE(list->control("B2")->isEnabled());
}

// Back from the customer detail, the frame names the list again at once,
// without a click on the list.
TEST_F(BTokuisakiListTest, BackFromTheDetailTheFrameNamesTheListAgain) {
    Masters_Menu_Install();
    ASSERT_EQ(Main(), std::nullopt);
    ASSERT_TRUE(sim::wait_active(Main_Frame::Loaded()));
    sim::mouse_click(Header::Loaded()->Menu_Button(8));
    settle();
    ASSERT_NE(loaded_list(), nullptr);
    // Opens customer 1 in mode 1 straight from code, without a click on the list.
    Tokuisaki_Ment_Open(1, 1);
    settle();
    pf::Screen* detail = pf::Screen::find_screen("B_Tokuisaki_Ment");
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(sim::wait_until([] { return Main_Frame::Loaded()->windowTitle() == " 得意先詳細"; }));
    // Leaving through the detail's EXIT button has to unload it, so the frame title must fall back
    // to the list on its own.
    sim::mouse_click(detail->control("EXIT"));
    settle();
    EXPECT_EQ(pf::Screen::find_screen("B_Tokuisaki_Ment"), nullptr);
    EXPECT_TRUE(sim::wait_until([] { return Main_Frame::Loaded()->windowTitle() == " 得意先一覧"; }))
        << Main_Frame::Loaded()->windowTitle().toStdString();
}

TEST_F(BTokuisakiListTest, ChangedTextFilterRunsTheQueryWhenLeftAndAnUnchangedOneDoesNot) {
    B_Tokuisaki_List* list = open_list();
    // Each Refreshed signal is one run of the query, so the spy's count is the number of searches.
    QSignalSpy queries(list->Data1(), &pf::GridDataControl::Refreshed);
    QWidget* name = list->control("In_Name");

    focus(name);
    sim::commit_text(static_cast<pf::BoxControl*>(name)->Input_Area(), "商店");
    EXPECT_EQ(queries.count(), 0) << "typing alone does not search";
    sim::key_click(nullptr, Qt::Key_Return);  // Enter moves on, leaving the field
    // Only 商店 in the name filter remains, which matches customer 1 alone, giving 1件.
    ASSERT_TRUE(sim::wait_until([&] { return queries.count() == 1; }));
    EXPECT_EQ(codes(list), (std::set<std::string>{"1"}));
    EXPECT_EQ(list->Data1()->Caption(), "1件");

    focus(name);
    sim::key_click(nullptr, Qt::Key_Return);
    // Leaving the field is when a search would run.
    ASSERT_TRUE(sim::wait_until([&] { return !static_cast<pf::BoxControl*>(name)->Input_Area()->hasFocus(); }));
    EXPECT_EQ(queries.count(), 1) << "moving through without a change does not search";

    focus(list->control("In_Tel1"));
    // 03 matches customers 1 and 3, but the name filter still narrows the result to 1. Moving
    // focus to In_Comment is what triggers the second query.
    sim::type_text(nullptr, "03");
    focus(list->control("In_Comment"));
    ASSERT_TRUE(sim::wait_until([&] { return queries.count() == 2; }));
    EXPECT_EQ(codes(list), (std::set<std::string>{"1"})) << "name and phone together";

    focus(name);
    // Clearing the name while focused counts as a change, so leaving for In_Addr runs a query on
    // the phone filter alone.
    static_cast<pf::BoxControl*>(name)->Set_Text("");
    focus(list->control("In_Addr"));
    ASSERT_TRUE(sim::wait_until([&] { return queries.count() == 3; }));
    EXPECT_EQ(codes(list), (std::set<std::string>{"1", "3"}));
}

TEST_F(BTokuisakiListTest, BadFilterTextFindsOnlyWhatItSaysAndNothingGivesAnEmptyList) {
    B_Tokuisaki_List* list = open_list();
    auto* name = static_cast<pf::BoxControl*>(list->control("In_Name"));
    struct Case {
        const char* text;
        std::set<std::string> expected;
    };
    const Case cases[] = {
        {"'", {"2"}}, {"%", {"3"}}, {"ｶﾌﾞｼｷ", {"4"}}, {"カブシキ", {}}, {"\"", {}}, {"_", {}}, {"\\", {}},
    };
    for (const Case& c : cases) {
        name->Set_Text(c.text);
        // Runs the query directly, without the focus moves the other test uses.
        list->Tokuisaki_List_Sql_Create();
        EXPECT_EQ(codes(list), c.expected) << c.text;
        // An empty result gives the caption 0件.
        EXPECT_EQ(list->Data1()->Caption(), std::to_string(c.expected.size()) + "件");
    }
    // After the last, empty case, the grid keeps no leftover row.
    EXPECT_EQ(list->vaSpread1()->MaxRows(), 0);
    EXPECT_EQ(list->vaSpread1()->GetText(1, 1), std::nullopt);
}

TEST_F(BTokuisakiListTest, DropDownChoiceRunsTheQueryAtOnceAndAllRemovesTheCondition) {
    B_Tokuisaki_List* list = open_list();
    auto* zan = qobject_cast<QComboBox*>(list->control("In_Zan"));
    ASSERT_NE(zan, nullptr);
    // Three choices: 全て, 残あり, 残なし. Index 1 of the method list is the 現金 that is chosen later.
    EXPECT_EQ(zan->count(), 3);
    EXPECT_EQ(zan->itemText(1), "残あり");
    auto* kshoho = qobject_cast<QComboBox*>(list->control("In_Kshoho"));
    EXPECT_EQ(kshoho->itemText(0), "全て");
    EXPECT_EQ(kshoho->itemText(2), "売掛");
    EXPECT_EQ(qobject_cast<QComboBox*>(list->control("In_Sime"))->itemText(7), "末日");

    focus(zan);
    EXPECT_EQ(zan->palette().color(QPalette::Button), QColor(255, 192, 192)) << "light red while focused";
    // Only a keyboard choice is made, with no focus move, so the refreshed rows show that a choice
    // searches at once.
    sim::key_click(zan, Qt::Key_Down);  // 残あり, chosen with the keyboard
    ASSERT_TRUE(sim::wait_until([&] { return list->vaSpread1()->MaxRows() == 2; }));
    // The balance filter tests for nonzero, so customer 3's -2,500,000 counts alongside customer
    // 1's 1,000.
    EXPECT_EQ(codes(list), (std::set<std::string>{"1", "3"})) << "negative balances count as remaining";
    sim::key_click(zan, Qt::Key_Down);  // 残なし
    ASSERT_TRUE(sim::wait_until([&] { return codes(list) == std::set<std::string>{"2", "4"}; }));
    sim::key_click(zan, Qt::Key_Up);
    sim::key_click(zan, Qt::Key_Up);  // 全て again
    // Two steps up return to index 0, 全て, which drops the condition and brings back all four rows.
    ASSERT_TRUE(sim::wait_until([&] { return list->vaSpread1()->MaxRows() == 4; }));

    focus(kshoho);
    // Focusing In_Kshoho leaves In_Zan, which turns white again.
    EXPECT_EQ(zan->palette().color(QPalette::Button), QColor(255, 255, 255)) << "white again when left";
    sim::key_click(kshoho, Qt::Key_Down);  // 現金
    ASSERT_TRUE(sim::wait_until([&] { return codes(list) == std::set<std::string>{"2"}; }))
        << "the customer without a method name is never among a chosen method";
}

TEST_F(BTokuisakiListTest, EnterInADropDownMovesToTheNextFilterAndShiftEnterBack) {
    B_Tokuisaki_List* list = open_list();
    QWidget* kshoho = list->control("In_Kshoho");
    focus(kshoho);
    // Enter in a combo box moves to the next filter, as it does in a text box, instead of opening
    // the list.
    sim::key_click(kshoho, Qt::Key_Return);
    EXPECT_TRUE(sim::wait_until([&] { return list->control("In_Skhoho")->hasFocus(); }));
    sim::key_click(list->control("In_Skhoho"), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(sim::wait_until([&] { return kshoho->hasFocus(); }));
    // Shift+Enter from the first method filter goes back to the input area of In_Tel3, the field
    // before it.
    sim::key_click(kshoho, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(sim::wait_until(
        [&] { return static_cast<pf::BoxControl*>(list->control("In_Tel3"))->Input_Area()->hasFocus(); }));
    focus(list->control("In_Zan"));
    // In_Zan is followed by In_Comment in the Enter order.
    sim::key_click(list->control("In_Zan"), Qt::Key_Return);
    EXPECT_TRUE(sim::wait_until(
        [&] { return static_cast<pf::BoxControl*>(list->control("In_Comment"))->Input_Area()->hasFocus(); }));
}

TEST_F(BTokuisakiListTest, HeaderClickSortsTheList) {
    B_Tokuisaki_List* list = open_list();
    pf::Grid* grid = list->vaSpread1();
    // A UserColAction of 1 is expected here, the setting under which a header click sorts.
    EXPECT_EQ(grid->UserColAction(), 1);
    QHeaderView* header = grid->horizontalHeader();
    // Zero-based section 9 is the 売掛残 column; 5 pixels into it hits the section itself, not its
    // border.
    sim::mouse_click(header->viewport(), Qt::LeftButton,
                     QPoint(header->sectionViewportPosition(9) + 5, header->height() / 2));
    EXPECT_EQ(grid->GetText(1, 1), "3") << "the smallest balance first";
    // Ascending order puts -2,500,000 (code 3) first, the two zero balances next and 1,000 (code
    // 1) in row 4.
    EXPECT_EQ(grid->GetText(1, 4), "1");
}

TEST_F(BTokuisakiListTest, PickedRowOpensTheCustomerEditableAndTheHeaderDoesNothing) {
    std::vector<std::pair<std::int64_t, int>> opened;
    // The hook stands in for the detail screen and records the code and edit mode the list set
    // before opening it.
    Set_Tokuisaki_Ment_Show([&] { opened.emplace_back(Tokuisaki_Rec.TSCD, Tokuisaki_Rec.Edit_Mode); });
    B_Tokuisaki_List* list = open_list();
    // Row 0 is the header, so this pick must open nothing.
    emit list->vaSpread1()->RowPick(3, 0);
    EXPECT_TRUE(opened.empty());
    // Picking any column of row 3 opens customer 3 in edit mode 1, and focus returns to the code
    // field.
    emit list->vaSpread1()->RowPick(2, 3);
    EXPECT_EQ(opened, (std::vector<std::pair<std::int64_t, int>>{{3, 1}}));
    EXPECT_TRUE(static_cast<pf::BoxControl*>(list->control("In_Tscd"))->Input_Area()->hasFocus());
}

TEST_F(BTokuisakiListTest, ShowAllReplacesTheListByAFreshOne) {
    B_Tokuisaki_List* list = open_list();
    static_cast<pf::BoxControl*>(list->control("In_Name"))->Set_Text("商店");
    qobject_cast<QComboBox*>(list->control("In_Zan"))->setCurrentIndex(1);
    // 商店 together with 残あり leaves customer 1 alone.
    list->Tokuisaki_List_Sql_Create();
    ASSERT_EQ(list->vaSpread1()->MaxRows(), 1);

    // B3 builds a new screen instead of clearing filters on the old one, so the pointer changes
    // and every filter is back to its default.
    sim::mouse_click(list->control("B3"));
    settle();
    B_Tokuisaki_List* fresh = loaded_list();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, list);
    EXPECT_EQ(fresh->vaSpread1()->MaxRows(), 4);
    EXPECT_EQ(fresh->Filters().Name, "");
    EXPECT_EQ(fresh->Filters().Zan, "全て");
}

TEST_F(BTokuisakiListTest, NewCustomerRegisteredFromTheListIsScrolledToTheTop) {
    // Codes 100 to 199 in one transaction; with the four seeded rows that makes 104, enough that
    // row 1 scrolls out of view.
    std::string more = "BEGIN;";  // enough rows to scroll
    for (int i = 100; i < 200; ++i)
        more += "INSERT INTO M_TOKUISAKI (TSCD, TSNAME) VALUES (" + std::to_string(i) + ", 'x');";
    data_sql(more + "COMMIT;");
    B_Tokuisaki_List* list = open_list();
    QSignalSpy queries(list->Data1(), &pf::GridDataControl::Refreshed);
    sim::mouse_click(list->control("B1"));
    // Without a registration hook, B1 opens nothing, and the list is not queried again.
    EXPECT_EQ(queries.count(), 0) << "without the registration screen nothing happens";

    // Checks that the list hands over a record whose Found is 0. It then adds the customer and
    // sets Found to -1 and TSCD to 3, as a completed registration would.
    Set_Tokuisaki_Update_Show([this] {
        EXPECT_EQ(Tokuisaki_Rec.Found, 0);
        Data_Db().execute("INSERT INTO M_TOKUISAKI (TSCD, TSNAME) VALUES (3, '新規客')");
        Tokuisaki_Rec.Found = -1;
        Tokuisaki_Rec.TSCD = 3;
    });
    // Removes code 3 and re-queries, so the registration brings the count from 103 to 104 and 3
    // becomes the row to scroll to.
    Data_Db().execute("DELETE FROM M_TOKUISAKI WHERE TSCD = 3");
    list->Tokuisaki_List_Sql_Create();
    ASSERT_EQ(list->vaSpread1()->MaxRows(), 103);
    sim::mouse_click(list->control("B1"));
    EXPECT_EQ(list->vaSpread1()->MaxRows(), 104);
    // TopRow is the first visible row; the new customer's code has to be there after the refresh.
    EXPECT_EQ(list->vaSpread1()->GetText(1, list->vaSpread1()->TopRow()), "3");
    EXPECT_EQ(list->Data1()->Caption(), "104件");
}

TEST_F(BTokuisakiListTest, ExportWritesTheWorkbookAndOpensIt) {
    const fs::path recorder = pf / "opener.sh";
    const fs::path log = pf / "opened.txt";
    // The opener script writes its first argument to the log; through ORVANE_FILE_OPENER it
    // replaces a real viewer for the workbook.
    testsupport::write_file(recorder, "#!/bin/sh\n" + testsupport::shell_write_whole("'%s' \"$1\"", log) + "\n");
    // owner_all includes execute, so the script can be run.
    fs::permissions(recorder, fs::perms::owner_all);
    testsupport::ScopedEnv opener("ORVANE_FILE_OPENER", recorder.string());

    B_Tokuisaki_List* list = open_list();
    pf::DialogScript script;
    std::string question;
    answer(script, 0, &question);
    sim::mouse_click(list->control("B5"));
    EXPECT_EQ(question, "EXCELﾌｧｲﾙを出力します。");
    const fs::path book = fs::path(Temp_Folder) / "得意先一覧.xlsx";
    ASSERT_TRUE(fs::exists(book));
    // The opener runs on its own; the log appears whole once it has run.
    ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(log); }));
    EXPECT_EQ(testsupport::read_file(log), book.string());
    // The list is expected to be enabled again once the export returns.
    EXPECT_TRUE(list->isEnabled());

    // Prints the sheet name and size, then columns 0, 1 and 9 of every row: code, name and
    // balance.
    const auto read = testsupport::run_python(
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb.worksheets[0]\n"
        "print(wb.sheetnames[0], ws.max_row, ws.max_column)\n"
        "for row in ws.iter_rows(values_only=True): print(row[0], row[1], row[9])\n",
        {book.string()});
    // Five rows are the header plus four customers. Balances come back as plain numbers without
    // separators, and customer 4's NULL-padded row still has a balance of 0.
    EXPECT_EQ(read.out,
              "得意先一覧 5 11\n"
              "コード 得意先名 売掛残\n"
              "1 山田商店 1000\n"
              "2 O'Brien 花店 0\n"
              "3 100%果汁店 -2500000\n"
              "4 ｶﾌﾞｼｷｶﾞｲｼｬ花 0\n");
}

TEST_F(BTokuisakiListTest, ExportOfAnEmptyListDoesNothingAndAnswerNoStops) {
    B_Tokuisaki_List* list = open_list();
    pf::DialogScript script;
    answer(script, 1);  // いいえ
    sim::mouse_click(list->control("B5"));
    // The single いいえ was consumed, so the question did appear, and no workbook was written.
    EXPECT_EQ(script.steps_left(), 0u);
    EXPECT_FALSE(fs::exists(fs::path(Temp_Folder) / "得意先一覧.xlsx"));

    static_cast<pf::BoxControl*>(list->control("In_Name"))->Set_Text("該当なし");
    list->Tokuisaki_List_Sql_Create();
    sim::mouse_click(list->control("B5"));
    // The second click faces an empty list, so no second dialog joins the one already shown.
    EXPECT_EQ(script.shown().size(), 1u) << "no question for an empty list";
}

TEST_F(BTokuisakiListTest, PrintAsksWithThePageCountAndPrintsThatManyPages) {
    const std::string queue = pf::default_printer_name();
    if (queue.empty()) GTEST_SKIP() << "no default printer: run scripts/test-services first";
    // The PDF queue turns jobs into PostScript and back; the cairo renderer
    // keeps the text readable for pdftotext.
    testsupport::run({"lpadmin", "-p", queue, "-o", "pdftops-renderer-default=pdftocairo"});
    {
        // Enough customers for more than one page.
        std::string rows = "BEGIN;";
        // Codes 100 to 249 get balances i×1000, so the last row reads 客249 with 249,000 once
        // formatted.
        for (int i = 100; i < 250; ++i)
            rows += "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, ZAN) VALUES (" + std::to_string(i) + ", '客" +
                    std::to_string(i) + "', " + std::to_string(i * 1000) + ");";
        data_sql(rows + "COMMIT;");
    }
    B_Tokuisaki_List* list = open_list();
    pf::DialogScript script;
    std::string question;
    answer(script, 1, &question);  // いいえ: nothing printed
    sim::mouse_click(list->control("B4"));
    // The page count is read only after the question, which must quote the same number.
    const int pages = list->vaSpread1()->PrintPageCount();
    ASSERT_GE(pages, 2);
    EXPECT_EQ(question, "画面の内容を[通常使うプリンタ]で印刷します。\n合計　" + std::to_string(pages) +
                            " ﾍﾟｰｼﾞ印刷します。\nよろしいですか？");
    // Answering いいえ submits nothing, so no job id is set.
    EXPECT_EQ(list->vaSpread1()->Print_Job_Id(), 0);

    answer(script, 0);
    // Taken before the click, so only a PDF written after this job was submitted is accepted.
    const auto submitted = fs::file_time_type::clock::now();
    sim::mouse_click(list->control("B4"));
    const int job = list->vaSpread1()->Print_Job_Id();
    ASSERT_GT(job, 0);
    const testsupport::TempDir printed("printed");
    const std::optional<fs::path> pdf = testsupport::take_printed_pdf(job, printed.path(), submitted);
    ASSERT_TRUE(pdf) << "the queue wrote no PDF for job " << job;
    const std::string info = testsupport::run({"pdfinfo", pdf->string()}).out;
    const auto at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    // atoi skips the spaces after the six characters of "Pages:" and stops at the end of the
    // number.
    EXPECT_EQ(std::atoi(info.c_str() + at + 6), pages) << "as many pages as the question announced";
    const std::string text = testsupport::run({"pdftotext", "-layout", pdf->string(), "-"}).out;
    EXPECT_NE(text.find("得意先一覧表"), std::string::npos);
    EXPECT_NE(text.find("[2010/01/15 金]"), std::string::npos) << "today from the program's clock";
    EXPECT_NE(text.find("客249"), std::string::npos);
    EXPECT_NE(text.find("249,000"), std::string::npos);
}

// Every value of the customer and destination lists is read on both papers
// the test queues give (on A5 turned across the page): a note of three phone
// numbers wraps as text at 6 points or more; the largest balance stands whole
// at 5 or more.
TEST_F(BTokuisakiListTest, EveryValueOfTheMasterListsIsReadOnA4AndA5) {
    // The rows carry an eight-digit code, a long name and address, the balance -999,999,999,999
    // and a note of three phone numbers, in both the customer and the destination masters.
    if (pf::default_printer_name().empty()) GTEST_SKIP() << "no default printer: run scripts/test-services first";
    const std::string phones = "090-1234-5678 03-1234-5678 045-123-4567";
    data_sql(
        "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, TSADDR, TSTEL1, TSTEL2, TSTEL3, ZAN, COMMENT) VALUES "
        "(99999999, '株式会社フラワーショップ山田 本店営業部', '東京都千代田区丸の内一丁目', '0120', '44444', '44444', "
        "-999999999999, '" +
        phones +
        "');"
        "INSERT INTO M_TODOKE (TDCD, TDNAME, TDADDR, TDTEL1, TDTEL2, TDTEL3, TDBIKO) VALUES "
        "(99999999, '佐藤様', '神奈川県横浜市中区山下町', '045', '123', '4567', '" +
        phones + "');");
    struct List {
        const char* screen;
        void (*show)();
        std::vector<std::string> figures;
    };
    const List lists[] = {
        {"B_Tokuisaki_List", B_Tokuisaki_List_Show, {"99999999", "-999,999,999,999"}},
        {"B_Todoke_List", B_Todoke_List_Show, {"99999999"}},
    };
    for (const printed_list::Paper& paper : printed_list::Papers) {
        for (const List& l : lists) {
            SCOPED_TRACE(std::string(l.screen) + " on " + paper.queue);
            l.show();
            // Both screens are used through the common List_Screen base, which supplies the grid
            // and the B4 print button.
            auto* list = dynamic_cast<List_Screen*>(pf::Screen::find_screen(l.screen));
            ASSERT_NE(list, nullptr);
            ASSERT_TRUE(sim::wait_active(list));
            printed_list::expect_read_on(paper, *list->vaSpread1(), list->control("B4"), l.figures, {"9", "999,"},
                                         {phones});
            // Unloads and waits until the screen is gone, so the next show creates a fresh
            // instance.
            list->unload();
            sim::wait_until([&] { return pf::Screen::find_screen(l.screen) == nullptr; });
        }
    }
}

}  // namespace
