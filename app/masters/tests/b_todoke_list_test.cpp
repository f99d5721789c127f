// The delivery-destination list on a fixture DATA.mdb: opened from the
// menu, filters, the row pick and the new button handing over to the
// master screen, and the list running its query again after a save or a
// delete there.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <set>

#include "app/core/program/header.h"
#include "app/core/program/startup.h"
#include "app/core/records/customer_records.h"
#include "app/core/records/screen_state.h"
#include "app/core/screens/main_frame.h"
#include "app/masters/b_todoke_list.h"
#include "app/masters/b_todoke_ment.h"
#include "app/masters/masters_menu.h"
#include "app/masters/tests/masters_fixture.h"
#include "app/masters/tests/screen_helpers.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "testsupport/testsupport.h"

using namespace orvane;
using namespace masters_test::screen;

namespace {

// Codes 0, 7 and 8 plus 20 to 79 make 63 destinations. The apostrophe in the name, the percent
// sign in the remark and the NULL remark test how filter text and empty cells are handled.
class BTodokeListTest : public masters_test::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        std::string rows =
            "INSERT INTO M_TODOKE (TDCD, TDNAME, TDADDR, TDTEL1, TDTEL2, TDTEL3, TDBIKO) VALUES "
            "(0, '番号なし', '', '', '', '', ''), "
            "(7, '田中', '東京都新宿区新宿1', '03', '1111', '2222', '100%果汁'), "
            "(8, 'O''Brien', '横浜市中区', '045', '333', '4444', NULL)";
        // Enough destinations that a new one is scrolled to the top.
        for (int code = 20; code < 80; ++code)
            rows += ", (" + std::to_string(code) + ", '届け先" + std::to_string(code) + "', '', '', '', '', '')";
        data_sql(rows + ";");
        Close_Databases();
    }
    void TearDown() override {
        EXPECT_EQ(unexpected_dialogs.unanswered(), 0u);
        Todoke_Rec_Clear();
        MastersTest::TearDown();
    }

    B_Todoke_List* open_list() {
        B_Todoke_List_Show();
        auto* list = dynamic_cast<B_Todoke_List*>(pf::Screen::find_screen("B_Todoke_List"));
        EXPECT_NE(list, nullptr);
        EXPECT_TRUE(sim::wait_active(list));
        return list;
    }
    // Dereferences the text of column 1 on every row from 1 to MaxRows, so each row must have a
    // code. A set compares the codes without regard to order.
    static std::set<std::string> codes(B_Todoke_List* list) {
        std::set<std::string> out;
        for (int row = 1; row <= list->vaSpread1()->MaxRows(); ++row) out.insert(*list->vaSpread1()->GetText(1, row));
        return out;
    }
    static int row_of(B_Todoke_List* list, const char* code) {
        // Searches column 1 from row 1 to MaxRows; the delete test relies on -1 when the code is
        // absent.
        return list->vaSpread1()->SearchCol(1, 1, list->vaSpread1()->MaxRows(), code);
    }

    // Closes (and counts) any dialog the test did not expect.
    pf::DialogScript unexpected_dialogs;
};

TEST_F(BTodokeListTest, MenuEntryNineOpensTheListOfAllDestinations) {
    Masters_Menu_Install();
    ASSERT_EQ(Main(), std::nullopt);
    ASSERT_TRUE(sim::wait_active(Main_Frame::Loaded()));
    sim::mouse_click(Header::Loaded()->Menu_Button(9));
    settle();
    auto* list = dynamic_cast<B_Todoke_List*>(pf::Screen::find_screen("B_Todoke_List"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Menu_Index, 9);
    // The title is polled because it can change after the click has returned.
    EXPECT_TRUE(sim::wait_until([] { return Main_Frame::Loaded()->windowTitle() == " 届け先一覧"; }));
    // 63 is every destination, code 0 included.
    EXPECT_EQ(list->Data1()->Caption(), "63件");
    const char* headers[] = {"コード", "届け先名", "住　所", "市外", "局番", "番号", "備　考"};
    ASSERT_EQ(list->vaSpread1()->MaxCols(), 7);
    for (int c = 0; c < 7; ++c) EXPECT_EQ(list->vaSpread1()->Columns()[static_cast<std::size_t>(c)].header, headers[c]);
    EXPECT_FALSE(list->control("B2")->isEnabled());
}

TEST_F(BTodokeListTest, FiltersNarrowTheListAndMatchTheirTextLiterally) {
    B_Todoke_List* list = open_list();
    struct Case {
        const char* filter;
        const char* text;
        std::set<std::string> expected;
    } cases[] = {
        {"In_Tdcd", "007", {"7"}},    {"In_Tdcd", "0", {"0"}},      {"In_Tdname", "'", {"8"}},
        {"In_Tdname", "_", {}},       {"In_Tdaddr", "新宿", {"7"}}, {"In_Tdtel1", "045", {"8"}},
        {"In_Tdtel2", "1111", {"7"}}, {"In_Tdtel3", "4444", {"8"}}, {"In_Biko", "%", {"7"}},
        {"In_Tdtel1", "45", {}},
    };
    for (const Case& c : cases) {
        // All seven filters are cleared first so that only the case's filter narrows the list.
        for (const char* name : {"In_Tdcd", "In_Tdname", "In_Tdaddr", "In_Tdtel1", "In_Tdtel2", "In_Tdtel3", "In_Biko"})
            list->control_as<pf::BoxControl>(name)->Set_Text("");
        list->control_as<pf::BoxControl>(c.filter)->Set_Text(c.text);
        list->Todoke_List_Sql_Create();
        EXPECT_EQ(codes(list), c.expected) << c.filter << " " << c.text;
        EXPECT_EQ(list->Data1()->Caption(), std::to_string(c.expected.size()) + "件");
    }
}

TEST_F(BTodokeListTest, AChangedFilterRunsTheQueryWhenLeft) {
    B_Todoke_List* list = open_list();
    QSignalSpy queries(list->Data1(), &pf::GridDataControl::Refreshed);
    focus(list->control("In_Tdtel1"));
    type("03");
    press(Qt::Key_Return);
    // Return leaves the field, and the query counted by the Refreshed spy runs after that. The
    // second Return on unchanged text must not add a query.
    ASSERT_TRUE(sim::wait_until([&] { return queries.count() == 1; }));
    EXPECT_EQ(codes(list), std::set<std::string>{"7"});
    focus(list->control("In_Tdtel1"));
    press(Qt::Key_Return);
    EXPECT_EQ(queries.count(), 1) << "an unchanged filter does not search";
}

TEST_F(BTodokeListTest, PickingARowOpensItAndBackLeavesTheListAsItWas) {
    B_Todoke_List* list = open_list();
    QSignalSpy queries(list->Data1(), &pf::GridDataControl::Refreshed);
    pf::DialogScript script;
    // Row 0 is the header, and the code 0 row is the one with no number; neither opens the master
    // screen.
    emit list->vaSpread1()->RowPick(1, 0);
    emit list->vaSpread1()->RowPick(1, row_of(list, "0"));
    EXPECT_TRUE(script.shown().empty()) << "the header and code 0 open nothing";

    int mode = -1;
    std::int64_t code = -1;
    script.act([&](QWidget& dialog) {
        mode = Todoke_Rec.Edit_Mode;
        code = Todoke_Rec.TDCD;
        EXPECT_EQ(dialog.objectName().toStdString(), "B_Todoke_Ment");
        pf::click_control(dialog, "B4");
    });
    emit list->vaSpread1()->RowPick(2, row_of(list, "7"));
    settle();
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(code, 7);
    EXPECT_EQ(queries.count(), 0);
}

TEST_F(BTodokeListTest, ARegistrationRunsTheQueryAgainWithTheNewRowAtTheTop) {
    B_Todoke_List* list = open_list();
    pf::DialogScript script;
    script.act([](QWidget& dialog) {
        EXPECT_EQ(Todoke_Rec.Edit_Mode, 0);
        dialog.findChild<pf::BoxControl*>(QStringLiteral("In_TDCD"))->Set_Text("10");
        dialog.findChild<pf::BoxControl*>(QStringLiteral("In_TDNAME"))->Set_Text("新しい届け先");
        pf::click_control(dialog, "B1");
    });
    // Answers the save's confirmation with the first button.
    answer(script, 0);
    sim::mouse_click(list->control("B1"));
    settle();
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_EQ(Todoke_Rec.TDCD, 10);
    EXPECT_EQ(list->Data1()->Caption(), "64件");
    // In code order (0, 7, 8, 10) the new row is row 4. TopRow 4 shows it was scrolled to the top,
    // which the 60 extra rows make possible.
    EXPECT_EQ(row_of(list, "10"), 4);
    EXPECT_EQ(list->vaSpread1()->TopRow(), 4);
}

TEST_F(BTodokeListTest, ADeletedDestinationDisappearsFromTheList) {
    B_Todoke_List* list = open_list();
    pf::DialogScript script;
    script.act([](QWidget& dialog) { pf::click_control(dialog, "B2"); });
    // B2 in the master screen deletes destination 8, and the confirmation is answered with the
    // first button.
    answer(script, 0);
    emit list->vaSpread1()->RowPick(1, row_of(list, "8"));
    settle();
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_EQ(row_of(list, "8"), -1);
    EXPECT_EQ(list->Data1()->Caption(), "62件");
    // Gone from the grid, counted as 62, and gone from M_TODOKE itself.
    EXPECT_EQ(data_rows("SELECT count(*) FROM M_TODOKE WHERE TDCD = 8;"), std::vector<std::string>{"0"});
}

TEST_F(BTodokeListTest, ExportWritesTheShownRowsToTheWorkbookAndOpensIt) {
    namespace fs = std::filesystem;
    const fs::path recorder = pf / "opener.sh";
    const fs::path log = pf / "opened.txt";
    // The opener script writes the path it is given into the log, so the test can see which file
    // the screen opened.
    testsupport::write_file(recorder, "#!/bin/sh\n" + testsupport::shell_write_whole("'%s' \"$1\"", log) + "\n");
    // owner_all includes execute, which the screen needs to run the script.
    fs::permissions(recorder, fs::perms::owner_all);
    // The screen opens files through the program named in ORVANE_FILE_OPENER.
    testsupport::ScopedEnv opener("ORVANE_FILE_OPENER", recorder.string());

    B_Todoke_List* list = open_list();
    // Filtered to code 8, so the workbook should hold the header and one row.
    list->control_as<pf::BoxControl>("In_Tdcd")->Set_Text("8");
    list->Todoke_List_Sql_Create();
    pf::DialogScript script;
    std::string question;
    answer(script, 0, &question);
    sim::mouse_click(list->control("B5"));
    EXPECT_EQ(question, "EXCELﾌｧｲﾙを出力します。");
    const fs::path book = fs::path(Temp_Folder) / "届け先一覧.xlsx";
    // The opener runs on its own; the log appears whole once it has run.
    ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(log); }));
    EXPECT_EQ(testsupport::read_file(log), book.string());

    const auto read = testsupport::run_python(
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb.worksheets[0]\n"
        "print(wb.sheetnames[0], ws.max_row, ws.max_column)\n"
        "for row in ws.iter_rows(values_only=True): print(row[0], row[1], row[3], row[6])\n",
        {book.string()});
    // Two rows and seven columns; the NULL remark comes back as an empty cell (None).
    EXPECT_EQ(read.out, "届け先一覧 2 7\nコード 届け先名 市外 備　考\n8 O'Brien 045 None\n");
}

}  // namespace
