// List_RowSet over a real grid and data control, and Excel_Open through a
// recording opener program instead of a real spreadsheet program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <string>

#include "app/core/data/database_paths.h"
#include "app/core/screens/list_routines.h"
#include "app/core/tests/question_answers.h"
#include "platform/clock/clock.h"
#include "platform/db/database.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/grid_print_job.h"
#include "platform/forms/simulate.h"
#include "testsupport/testsupport.h"

namespace pf = platform::forms;
namespace db = platform::db;
namespace fs = std::filesystem;
using orvane::List_RowSet;

namespace {

// Fixture with a table M of 500 rows whose codes are the even numbers 2 to 1000, read through a
// data control into a grid inside a shown window.
class ListRowSetTest : public ::testing::Test {
protected:
    // Runs once for the suite, before any widget is made.
    static void SetUpTestSuite() { pf::ensure_application(); }

    void SetUp() override {
        {
            db::Database d(file, db::OpenMode::Create);
            d.execute("CREATE TABLE M (CD INTEGER PRIMARY KEY, NM TEXT)");
            auto tx = d.begin();
            // The codes are i * 2, so i = 1..500 gives 2..1000. That leaves odd codes such as 333
            // free, and 1001 sorts after every row.
            for (int i = 1; i <= 500; ++i)
                d.execute("INSERT INTO M VALUES (?, ?)", {std::int64_t{i * 2}, "名" + std::to_string(i)});
            tx.commit();
        }
        data = new pf::GridDataControl(&window);
        grid = new pf::Grid(&window);
        grid->setGeometry(0, 0, 400, 300);
        grid->Set_Columns({{"ｺｰﾄﾞ", "CD", 6, pf::GridCellKind::Number}, {"名　称", "NM", 20}});
        data->Set_ConnectionString(file.string());
        // With the parameter at 0, CD > 0 matches all 500 rows.
        data->Set_RecordSource("SELECT * FROM M WHERE CD > ?", {std::int64_t{0}});
        grid->Set_DataSource(data);
        data->Refresh();
        // The grid's row count is set here from the query's count, 500.
        grid->Set_MaxRows(static_cast<int>(data->RecordCount()));
        window.resize(400, 300);
        window.show();
        // Waits until the window is shown before any test scrolls the grid.
        pf::simulate::wait_until([&] { return grid->isVisible(); });
    }

    // Writes through its own connection, so the grid shows the new row only after List_RowSet runs
    // the query again.
    void insert(std::int64_t code) {
        db::Database d(file);
        d.execute("INSERT INTO M VALUES (?, ?)", {code, std::string("新規")});
    }

    testsupport::TempDir dir;
    fs::path file = dir / "m.db";
    QWidget window;
    pf::GridDataControl* data = nullptr;
    pf::Grid* grid = nullptr;
};

TEST_F(ListRowSetTest, RunsTheQueryAgainAndKeepsTheTopRow) {
    // Row 120 is far from the top. The test checks that re-running the query does not reset it.
    grid->Set_TopRow(120);
    insert(1001);
    List_RowSet(*data, *grid, 0);
    // 500 rows plus code 1001 make 501.
    EXPECT_EQ(grid->MaxRows(), 501) << "the new row is in";
    EXPECT_EQ(grid->TopRow(), 120);
    EXPECT_EQ(grid->UserColAction(), 1);
    EXPECT_TRUE(grid->ReDraw());
    EXPECT_EQ(data->RecordSource(), "SELECT * FROM M WHERE CD > ?") << "the query is not changed";
}

TEST_F(ListRowSetTest, ScrollsToTheKeyWhenTheQueryIncludesIt) {
    grid->Set_TopRow(10);
    // With key 333, List_RowSet must move the top row to the one whose column 1 reads "333".
    insert(333);  // an odd code sorts between 332 and 334 by key
    List_RowSet(*data, *grid, 333);
    EXPECT_EQ(grid->GetText(1, grid->TopRow()), "333");

    // CD > 500 drops code 333 from the result, so the key has no row to scroll to.
    data->Set_RecordSource("SELECT * FROM M WHERE CD > ?", {std::int64_t{500}});
    List_RowSet(*data, *grid, 0);
    grid->Set_TopRow(7);
    List_RowSet(*data, *grid, 333);  // filtered out: the top row stays
    EXPECT_EQ(grid->TopRow(), 7);
}

TEST_F(ListRowSetTest, FailingQueryEndsTheProgramThroughTheFatalErrorReport) {
    // The dying run paints the grid. A forked copy of this process would
    // inherit Qt's painting thread pool without its threads and wait for them
    // forever once an earlier test had painted; a fresh process has none.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // NO_TABLE does not exist, so the query fails when List_RowSet runs it again.
    data->Set_RecordSource("SELECT * FROM NO_TABLE");
    // The child must exit with code 1, and its error output must contain "List_RowSet". The script
    // answers Ok to the message box shown before the exit.
    EXPECT_EXIT(
        {
            pf::DialogScript script;
            script.answer(pf::MsgResult::Ok);
            List_RowSet(*data, *grid, 0);
        },
        ::testing::ExitedWithCode(1), "List_RowSet");
}

TEST(ListPrintHeader, TitleTwentyBlanksAndTodayWithItsWeekday) {
    struct Case {
        platform::clock::DateTime now;
        std::string expected;
    };
    // The three cases are a Friday, a Sunday one second before midnight, and a leap day. Each
    // expects the title, twenty blanks, then the date and its weekday in brackets.
    const Case cases[] = {
        {{2009, 4, 3, 9, 0, 0}, "得意先一覧表                    [2009/04/03 金]"},
        {{2010, 1, 17, 23, 59, 59}, "得意先一覧表                    [2010/01/17 日]"},
        {{2012, 2, 29, 0, 0, 0}, "得意先一覧表                    [2012/02/29 水]"},
    };
    for (const Case& c : cases) {
        platform::clock::set_now(c.now);
        EXPECT_EQ(orvane::List_Print_Header("得意先一覧表"), c.expected);
    }
    // Gives the clock back its real time so later tests are not pinned to the last case.
    platform::clock::set_now(std::nullopt);
}

// A list whose figures no paper of the default printer holds at a readable
// size, upright or turned, is not printed: the shop is told so beside the
// button before anything is asked or printed.
TEST(ListPrint, AListThePaperCannotHoldReadableIsToldAndNotPrinted) {
    pf::ensure_application();
    if (pf::default_printer_name().empty()) GTEST_SKIP() << "no default printer: run scripts/test-services first";
    pf::Grid grid;
    // Twenty-four amount columns, each eight wide, filled with 18-character figures. Together they
    // are too wide for any paper at a readable size.
    std::vector<pf::GridColumn> columns(24, pf::GridColumn("金額", "", 8, pf::GridCellKind::Amount));
    grid.Set_Columns(columns);
    grid.Set_MaxRows(2);
    for (int c = 1; c <= grid.MaxCols(); ++c) grid.SetText(c, 2, "-1,999,999,999,998");
    QWidget button;
    pf::DialogScript script;
    std::string told;
    // Reads the message label, then clicks the buttons control to close the box. One run uses up
    // the script's single step.
    script.act([&told](QWidget& dialog) {
        if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
            told = label->text().toStdString();
        pf::click_control(dialog, "cmdButtons");
    });
    orvane::List_Print(grid, "一覧", &button);
    EXPECT_EQ(script.steps_left(), 0u);
    EXPECT_EQ(script.shown().size(), 1u) << "no question about pages";
    // Strips CR and LF so the shown text and the constant are compared without their line breaks.
    const auto plain = [](std::string text) {
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
        return text;
    };
    EXPECT_EQ(plain(told), plain(orvane::List_Paper_Too_Small_Text));
    // A job id of 0 means no print job was started. It must still be 0 after PrintSheet.
    EXPECT_EQ(grid.Print_Job_Id(), 0);
    EXPECT_FALSE(grid.Print_Plan().readable);
    EXPECT_FALSE(grid.PrintSheet()) << "the grid itself draws nothing it cannot print readable";
    EXPECT_EQ(grid.Print_Job_Id(), 0);
}

// The list screens' print and export questions: closing either prints
// and writes nothing.
TEST_F(ListRowSetTest, ClosingTheQuestionOfAPrintOrAnExportDoesNeither) {
    if (pf::default_printer_name().empty()) GTEST_SKIP() << "no default printer: run scripts/test-services first";
    QPushButton button(&window);
    button.show();
    // Export writes under Temp_Folder, so it is pointed at the test folder here and restored at
    // the end.
    const std::string saved_temp = orvane::Temp_Folder;
    orvane::Temp_Folder = dir.path().string();
    const fs::path exported = dir / "一覧.xlsx";
    using question_test::Question;
    // Each entry names the question, the title of its dialog, the action that asks it, and a
    // probe. The probe reports whether a print job or an exported file came of closing the dialog.
    question_test::expect_every_question_stops({
        Question{"a list's print",
                 "印刷確認",
                 false,
                 {},
                 [&] { orvane::List_Print(*grid, "一覧", &button); },
                 [&] { return std::to_string(grid->Print_Job_Id()); }},
        Question{"a list's export",
                 "確認",
                 false,
                 {},
                 [&] { orvane::List_Export_Excel(*grid, "一覧", &button, &window); },
                 [&] { return std::string(fs::exists(exported) ? "written" : "none"); }},
    });
    orvane::Temp_Folder = saved_temp;
}

class ExcelOpenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pf::ensure_application(); }
    testsupport::TempDir dir;
};

TEST_F(ExcelOpenTest, OpensTheFileWithTheConfiguredProgram) {
    const fs::path recorder = dir / "opener.sh";
    const fs::path log = dir / "opened.txt";
    // The recorder writes the number of arguments and the first argument to the log.
    testsupport::write_file(recorder,
                            "#!/bin/sh\n" + testsupport::shell_write_whole("'%s\\n' \"$#\" \"$1\"", log) + "\n");
    // owner_all includes execute, so the recorder can be run as a program.
    fs::permissions(recorder, fs::perms::owner_all);
    // Excel_Open starts whatever program this variable names, here the recorder.
    testsupport::ScopedEnv opener("ORVANE_FILE_OPENER", recorder.string());

    // The space in "Orvane Shop" checks that the path reaches the opener as a single argument.
    const std::string exported = (dir / "Orvane Shop" / "Temp" / "得意先一覧.xlsx").string();
    EXPECT_TRUE(orvane::Excel_Open(exported));
    // The opener runs on its own; the log appears whole once it has run.
    ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(log); }));
    EXPECT_EQ(testsupport::read_file(log), "1\n" + exported + "\n") << "one argument: the path, spaces and all";
}

TEST_F(ExcelOpenTest, AProgramThatCannotStartIsReportedWithWhereTheDataIs) {
    // The named program does not exist, so starting it fails.
    testsupport::ScopedEnv opener("ORVANE_FILE_OPENER", (dir / "no-such-program").string());
    pf::DialogScript script;
    script.answer(pf::MsgResult::Ok);
    EXPECT_FALSE(orvane::Excel_Open("/shop/Temp/得意先一覧.xlsx"));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].title, "EXCEL ERROR");
    // The box text has plain line breaks, while Excel_Open_Error_Text below keeps CR LF.
    EXPECT_EQ(script.shown()[0].text,  // the box shows each CR LF as one line break
              "このPCにはMicrosoft社のEXCELがｲﾝｽﾄｰﾙされていないか、EXCELが正常に自動起動しません。\n"
              "/shop/Temp/得意先一覧.xlsx\nにﾃﾞｰﾀを保存します。");
    EXPECT_EQ(orvane::Excel_Open_Error_Text("/f.xlsx"),
              "このPCにはMicrosoft社のEXCELがｲﾝｽﾄｰﾙされていないか、EXCELが正常に自動起動しません。\r\n/f.xlsx\r\n"
              "にﾃﾞｰﾀを保存します。");
}

}  // namespace
