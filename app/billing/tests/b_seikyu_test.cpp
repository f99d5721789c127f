// The invoice-run screen offscreen, in a program folder of its own ("today"
// is 15 January 2010): opened from the menu bar empty, the closing-day codes
// and dates, the aggregation read back with sqlite3, the ticks of one row
// and of all rows with their colours, the filters, the check list printed
// to the PDF queue, the export read with openpyxl, and the commands whose
// screens come later.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <stdexcept>

#include "app/billing/b_seikyu.h"
#include "app/billing/b_seikyu_list.h"
#include "app/billing/billing_menu.h"
#include "app/billing/billing_services.h"
#include "app/core/data/database_paths.h"
#include "app/core/program/header.h"
#include "app/core/program/settings.h"
#include "app/core/program/startup.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/screens/main_frame.h"
#include "app/core/tests/printed_list.h"
#include "app/core/tests/program_fixture.h"
#include "app/masters/tests/screen_helpers.h"
#include "platform/clock/clock.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/grid_model.h"
#include "platform/forms/grid_print_job.h"
#include "platform/forms/twips.h"

using namespace orvane;
using namespace masters_test::screen;
namespace fs = std::filesystem;

namespace {

class BSeikyu : public program_fixture::ProgramFolder {
protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        ASSERT_TRUE(DB_Connect());
        System_Table_Create();
        System_Load();
        Color_Table_Init();
        // Month-end customers: one with a balance, payments and slips, one
        // that only carries a balance, one that bought on credit and cash,
        // one whose name holds a "%"; and a customer of day 20.
        data(R"(
INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, SIME, SMDATE, InitZan) VALUES
  (1, '山田花店', 1, 0, 99, '2009-11-30', NULL),
  (2, '鈴木商店', 1, 0, 99, NULL, 8000),
  (3, '佐藤生花', 1, 1, 99, NULL, NULL),
  (4, '100%ﾌﾗﾜｰ', 1, 1, 99, NULL, NULL),
  (5, '二十日締', 1, 1, 20, NULL, NULL);
INSERT INTO T_SEIKYU (SNO, TSCD, SMDATE, TOTAL) VALUES (10, 1, '2009-11-30', 30000);
INSERT INTO T_NYUKIN (TSCD, NYDATE, KIN, NEBIKI) VALUES (1, '2009-12-10', 30000, 0);
INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, HINMEI, TOTAL, TAX) VALUES
  (1, 1, 1, '2009-12-31', '花束', 5400, 400), (2, 3, 1, '2009-12-05', '鉢', 2160, 160),
  (3, 3, 0, '2009-12-06', '現金', 1000, 74), (4, 4, 1, '2009-12-24', 'ｱﾚﾝｼﾞ', 3240, 240),
  (5, 5, 1, '2009-12-19', '二十日', 1080, 80);)");
        Billing_Menu_Install();
    }

    void TearDown() override {
        Set_Seikyu_Commit({});
        Set_Seikyu_List_Show({});
        Set_Seikyu_Reprint_Show({});
        ProgramFolder::TearDown();
    }

    std::string data(const std::string& script) { return trimmed(sql(pf / "DataBase" / "DATA.mdb", script)); }
    std::string temp(const std::string& script) { return trimmed(sql(pf / "DataBase" / "Temp.Mdb", script)); }
    static std::string trimmed(std::string s) {
        while (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }

    static B_Seikyu* loaded() { return dynamic_cast<B_Seikyu*>(pf::Screen::find_screen("B_Seikyu")); }
    B_Seikyu* open_screen() {
        Seikyu_Open();
        B_Seikyu* s = loaded();
        if (!s) throw std::runtime_error("the invoice-run screen did not open");
        EXPECT_TRUE(sim::wait_active(s));
        return s;
    }
    static std::vector<std::string> items(QWidget* combo) {
        auto* box = qobject_cast<QComboBox*>(combo);
        std::vector<std::string> out;
        for (int i = 0; box && i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
        return out;
    }
    static std::vector<std::string> column(B_Seikyu* s, int col) {
        std::vector<std::string> out;
        for (int row = 1; row <= s->vaSpread1()->MaxRows(); ++row)
            out.push_back(s->vaSpread1()->GetText(col, row).value_or("?"));
        return out;
    }
    static void choose(QWidget* combo, const std::string& text) {
        auto* box = qobject_cast<QComboBox*>(combo);
        ASSERT_NE(box, nullptr);
        const int item = box->findText(QString::fromStdString(text));
        ASSERT_GE(item, 0) << text;
        box->setCurrentIndex(item);
        emit box->activated(item);
        settle();
    }
    // Aggregates, expecting candidates (no message).
    static void aggregate(B_Seikyu* s) {
        pf::DialogScript script;
        sim::mouse_click(s->control("B1"));
        settle();
        EXPECT_EQ(script.shown().size(), 0u);
    }
    // A tick clicked in the grid as the user does: the grid has the focus.
    static void tick(B_Seikyu* s, int col, int row) {
        focus(s->vaSpread1());
        pf::GridModel* model = s->vaSpread1()->grid_model();
        const bool on = !s->vaSpread1()->Cell_Checked(col, row);
        model->setData(model->index(row - 1, col - 1), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        settle();
    }
};

TEST_F(BSeikyu, MenuEntryFourAggregatesTheChosenClosingDay) {
    temp("INSERT INTO W_SEIKYU (TSCD, TSNAME) VALUES (77, '前回の候補');");
    ASSERT_EQ(Main(), std::nullopt);
    ASSERT_TRUE(sim::wait_active(Main_Frame::Loaded()));
    sim::mouse_click(Header::Loaded()->Menu_Button(4));
    settle();
    B_Seikyu* s = loaded();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->is_mdi_child());
    EXPECT_TRUE(sim::wait_until([] { return Main_Frame::Loaded()->windowTitle() == " 請求処理"; }));
    // Opened empty, on the month ends with last month's chosen.
    EXPECT_EQ(s->vaSpread1()->MaxRows(), 0);
    EXPECT_EQ(s->Data1()->Caption(), "0件");
    EXPECT_EQ(items(s->control("In_Sime")),
              (std::vector<std::string>{"なし", "5日", "10日", "15日", "20日", "25日", "末日"}));
    EXPECT_EQ(qobject_cast<QComboBox*>(s->control("In_Sime"))->currentText().toStdString(), "末日");
    EXPECT_EQ(items(s->control("In_Simebi")).front(), "2009年7月31日締切");
    EXPECT_EQ(qobject_cast<QComboBox*>(s->control("In_Simebi"))->currentText().toStdString(), "2009年12月31日締切");

    aggregate(s);
    EXPECT_EQ(column(s, 3), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(column(s, 4), (std::vector<std::string>{"山田花店", "鈴木商店", "佐藤生花", "100%ﾌﾗﾜｰ"}));
    EXPECT_EQ(column(s, 5), (std::vector<std::string>{"30,000", "8,000", "0", "0"}));
    EXPECT_EQ(column(s, 6), (std::vector<std::string>{"30,000", "0", "0", "0"}));
    EXPECT_EQ(column(s, 7), (std::vector<std::string>{"5,400", "0", "2,160", "3,240"}));
    EXPECT_EQ(column(s, 9), (std::vector<std::string>{"5,400", "8,000", "2,160", "3,240"}));
    EXPECT_EQ(column(s, 10), (std::vector<std::string>{"繰越請求", "繰越請求", "単発請求", "単発請求"}));
    EXPECT_EQ(column(s, 1), (std::vector<std::string>{"1", "0", "1", "1"}));
    EXPECT_EQ(column(s, 2), (std::vector<std::string>{"1", "0", "1", "1"}));
    EXPECT_EQ(s->Data1()->Caption(), "4件");
    EXPECT_EQ(temp("SELECT DISTINCT SMDATE, SKDATE FROM W_SEIKYU;"), "2009-12-31|2010-01-15");
    // Ticked rows white with red ticks; the balance-only row in the other tint, grey ticks.
    pf::GridModel* rows = s->vaSpread1()->grid_model();
    EXPECT_EQ(rows->back_color(4, 1), 0x00FFFFFFu);
    EXPECT_EQ(rows->back_color(1, 1), 0x000000FFu);
    EXPECT_EQ(rows->back_color(4, 2), Color_Table[6]);
    EXPECT_EQ(rows->back_color(2, 2), 0x00E0E0E0u);

    // Another code changes the dates, not the grid, until B1 is pressed.
    choose(s->control("In_Sime"), "20日");
    EXPECT_EQ(qobject_cast<QComboBox*>(s->control("In_Simebi"))->currentText().toStdString(), "2009年12月20日締切");
    EXPECT_EQ(s->vaSpread1()->MaxRows(), 4);
    aggregate(s);
    EXPECT_EQ(column(s, 3), (std::vector<std::string>{"5"}));
    EXPECT_EQ(temp("SELECT SMDATE FROM W_SEIKYU;"), "2009-12-20");

    // A run without candidates says so beside B1.
    choose(s->control("In_Sime"), "5日");
    pf::DialogScript script;
    std::string message;
    answer(script, 0, &message);
    sim::mouse_click(s->control("B1"));
    settle();
    EXPECT_EQ(message, "請求締め候補はありません。");
    EXPECT_EQ(s->Data1()->Caption(), "0件");
}

TEST_F(BSeikyu, Day31InA30DayMonthClosesOnTheFirstOfTheNext) {
    data(R"(INSERT INTO M_SIME (SIME, BIKO, "CHECK") VALUES (31, '31日', -1);
UPDATE M_TOKUISAKI SET SIME = 31 WHERE TSCD = 3;
UPDATE T_URIAGE SET HTDATE = '2009-11-01' WHERE DNO = 2;)");
    platform::clock::set_now(platform::clock::DateTime{2009, 11, 10, 9, 0, 0});
    B_Seikyu* s = open_screen();
    choose(s->control("In_Sime"), "31日");
    // 31 November is 1 December: the dates run from that base, and the one
    // before it is chosen.
    EXPECT_EQ(items(s->control("In_Simebi")).front(), "2009年6月1日締切");
    EXPECT_EQ(items(s->control("In_Simebi")).back(), "2009年12月1日締切");
    EXPECT_EQ(qobject_cast<QComboBox*>(s->control("In_Simebi"))->currentText().toStdString(), "2009年11月1日締切");
    aggregate(s);
    EXPECT_EQ(temp("SELECT TSCD, SMDATE, KAIAGE FROM W_SEIKYU;"), "3|2009-11-01|2160");
}

TEST_F(BSeikyu, TicksOfOneRowAndOfAllRowsAreStoredAndColoured) {
    B_Seikyu* s = open_screen();
    aggregate(s);
    // Row 1 (customer 1): the print tick cleared, then the close tick too.
    tick(s, 2, 1);
    EXPECT_EQ(temp("SELECT SIMEFLG, PRINTFLG FROM W_SEIKYU WHERE TSCD = 1;"), "-1|0");
    pf::GridModel* rows = s->vaSpread1()->grid_model();
    EXPECT_EQ(rows->back_color(4, 1), Color_Table[2]);
    EXPECT_EQ(rows->back_color(1, 1), 0x000000FFu);
    EXPECT_EQ(rows->back_color(2, 1), 0x00E0E0E0u);
    tick(s, 1, 1);
    EXPECT_EQ(temp("SELECT SIMEFLG, PRINTFLG FROM W_SEIKYU WHERE TSCD = 1;"), "0|0");
    EXPECT_EQ(rows->back_color(4, 1), Color_Table[6]);
    // The ticks are independent: print ticked without close.
    tick(s, 2, 1);
    EXPECT_EQ(temp("SELECT SIMEFLG, PRINTFLG FROM W_SEIKYU WHERE TSCD = 1;"), "0|-1");
    EXPECT_EQ(rows->back_color(2, 1), 0x000000FFu);
    EXPECT_EQ(rows->back_color(1, 1), 0x00E0E0E0u);

    // A tick before the grid has the focus is not stored and not shown.
    focus(s->control("In_Tscd"));
    rows->setData(rows->index(2, 0), Qt::Unchecked, Qt::CheckStateRole);
    settle();
    EXPECT_EQ(temp("SELECT SIMEFLG FROM W_SEIKYU WHERE TSCD = 3;"), "-1");
    EXPECT_TRUE(s->vaSpread1()->Cell_Checked(1, 3));

    // The all-rows cycle ignores the filter: everything, the aggregation's
    // ticks, nothing, and everything again.
    focus(s->control("In_Tscd"));
    type("3");
    focus(s->control("In_Tsname"));
    EXPECT_EQ(s->vaSpread1()->MaxRows(), 1);
    const std::string ticks =
        "SELECT group_concat(SIMEFLG || '/' || PRINTFLG, ' ') FROM (SELECT * FROM W_SEIKYU ORDER BY TSCD);";
    const char* expected[] = {"-1/-1 -1/-1 -1/-1 -1/-1", "-1/-1 0/0 -1/-1 -1/-1", "0/0 0/0 0/0 0/0",
                              "-1/-1 -1/-1 -1/-1 -1/-1"};
    for (const char* after : expected) {
        sim::mouse_click(s->control("In_Chk"));
        settle();
        EXPECT_EQ(temp(ticks), after);
        EXPECT_EQ(s->vaSpread1()->Cell_Checked(1, 1), after[0] == '-');
    }
    EXPECT_TRUE(s->control("In_Sime")->hasFocus());
    // After an aggregation the cycle starts again.
    aggregate(s);
    EXPECT_EQ(s->Tick_Cycle(), 0);
}

TEST_F(BSeikyu, FiltersAreBoundAndTakenLiterally) {
    B_Seikyu* s = open_screen();
    aggregate(s);
    QSignalSpy queries(s->Data1(), &pf::GridDataControl::Refreshed);
    struct Case {
        const char* code;
        const char* name;
        std::vector<std::string> codes;
    } cases[] = {
        {"", "%", {"4"}},          // a "%" matches itself only
        {"", "店", {"1", "2"}},    // anywhere in the name
        {"2", "店", {"2"}},        // both must hold
        {"1,234", "", {}},         // a whole number with separators
        {"-", "", {}},             // not a number: no row rather than code 0
        {"", "\" OR 1=1 --", {}},  // text is only ever a value
        {"", "", {"1", "2", "3", "4"}},
    };
    for (const Case& c : cases) {
        focus(s->control("In_Tscd"));
        s->control_as<In_Numeric>("In_Tscd")->Set_Text(c.code);
        focus(s->control("In_Tsname"));
        s->control_as<InText>("In_Tsname")->Set_Text(c.name);
        focus(s->control("In_Tscd"));
        EXPECT_EQ(column(s, 3), c.codes) << c.code << " / " << c.name;
        EXPECT_EQ(s->Data1()->Caption(), std::to_string(c.codes.size()) + "件");
    }
    // Leaving a field unchanged queries nothing.
    const int before = static_cast<int>(queries.count());
    focus(s->control("In_Tsname"));
    focus(s->control("In_Tscd"));
    EXPECT_EQ(queries.count(), before);

    // The no-candidate message follows the filtered grid.
    s->control_as<In_Numeric>("In_Tscd")->Set_Text("99");
    focus(s->control("In_Tsname"));
    pf::DialogScript script;
    std::string message;
    answer(script, 0, &message);
    sim::mouse_click(s->control("B1"));
    settle();
    EXPECT_EQ(message, "請求締め候補はありません。");
    EXPECT_EQ(temp("SELECT COUNT(*) FROM W_SEIKYU;"), "4");
}

TEST_F(BSeikyu, CheckListPrintsToTheDefaultPrinter) {
    const std::string queue = pf::default_printer_name();
    if (queue.empty()) GTEST_SKIP() << "no default printer: run scripts/test-services first";
    testsupport::run({"lpadmin", "-p", queue, "-o", "pdftops-renderer-default=pdftocairo"});
    B_Seikyu* s = open_screen();
    aggregate(s);
    pf::DialogScript script;
    std::string question;
    answer(script, 0, &question);
    const auto submitted = fs::file_time_type::clock::now();
    sim::mouse_click(s->control("B3"));
    settle();
    const int pages = s->vaSpread1()->PrintPageCount();
    EXPECT_EQ(question, "画面の内容を[通常使うプリンタ]で印刷します。\n合計　" + std::to_string(pages) +
                            " ﾍﾟｰｼﾞ印刷します。\nよろしいですか？");
    const int job = s->vaSpread1()->Print_Job_Id();
    ASSERT_GT(job, 0);
    const testsupport::TempDir printed("printed");
    const std::optional<fs::path> pdf = testsupport::take_printed_pdf(job, printed.path(), submitted);
    ASSERT_TRUE(pdf) << "the queue wrote no PDF for job " << job;
    const std::string text = testsupport::run({"pdftotext", "-layout", pdf->string(), "-"}).out;
    // The queue draws the first glyphs of a page through a font without a
    // text mapping, so the rows further down are the ones read back.
    for (const char* seen : {"請求ﾁｪｯｸﾘｽﾄ", "金]", "今回請求額", "鈴木商店", "100%ﾌﾗﾜｰ", "2,160", "3,240", "単発請求"})
        EXPECT_NE(text.find(seen), std::string::npos) << seen << "\n" << text;
}

TEST_F(BSeikyu, ExportAndTheCommandsOfLaterScreens) {
    const fs::path recorder = pf / "opener.sh";
    testsupport::write_file(recorder, "#!/bin/sh\nexit 0\n");
    fs::permissions(recorder, fs::perms::owner_all);
    testsupport::ScopedEnv opener("ORVANE_FILE_OPENER", recorder.string());
    B_Seikyu* s = open_screen();
    aggregate(s);

    pf::DialogScript script;
    std::string question;
    answer(script, 0, &question);
    sim::mouse_click(s->control("B5"));
    EXPECT_EQ(question, "EXCELﾌｧｲﾙを出力します。");
    const fs::path book = fs::path(Temp_Folder) / "請求ﾁｪｯｸﾘｽﾄ.xlsx";
    ASSERT_TRUE(fs::exists(book));
    const auto read = testsupport::run_python(
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb.worksheets[0]\n"
        "print(wb.sheetnames[0], ws.max_row, ws.max_column)\n"
        "for row in ws.iter_rows(min_row=1, max_row=3, min_col=3, values_only=True): print(*row)\n",
        {book.string()});
    EXPECT_EQ(read.out,
              "請求ﾁｪｯｸﾘｽﾄ 5 10\n"
              "コード 得意先名 前回請求額 入 金 額 買 上 額 (内消費税) 今回請求額 請求方法\n"
              "1 山田花店 30000 30000 5400 400 5400 繰越請求\n"
              "2 鈴木商店 8000 0 0 0 8000 繰越請求\n");

    // The commit, the reprint and the list come with their own screens: until
    // then each says so, and the commit that is installed runs on this screen.
    std::string notice;
    answer(script, 0, &notice);
    sim::mouse_click(s->control("B2"));
    EXPECT_EQ(notice, Seikyu_Pending_Text("確定"));
    int commits = 0;
    Set_Seikyu_Commit([&](QWidget& screen) {
        EXPECT_EQ(&screen, s);
        EXPECT_FALSE(screen.isEnabled());
        temp("DELETE FROM W_SEIKYU WHERE TSCD = 1;");
        ++commits;
    });
    sim::mouse_click(s->control("B2"));
    settle();
    EXPECT_EQ(commits, 1);
    EXPECT_TRUE(s->isEnabled());
    EXPECT_EQ(column(s, 3), (std::vector<std::string>{"2", "3", "4"}));

    // Reprint: nothing without a last invoice document, in any letter case.
    int reprints = 0;
    Set_Seikyu_Reprint_Show([&] { ++reprints; });
    sim::mouse_click(s->control("B4"));
    EXPECT_EQ(reprints, 0);
    fs::create_directories(Report_Data_Folder);
    testsupport::write_file(fs::path(Report_Data_Folder) / "SEIKYU.CID", "x");
    sim::mouse_click(s->control("B4"));
    EXPECT_EQ(reprints, 1);

    sim::mouse_click(s->control("B6"));
    settle();
    EXPECT_EQ(loaded(), nullptr);
    EXPECT_NE(pf::Screen::find_screen("B_Seikyu_List"), nullptr);
    EXPECT_EQ(temp("SELECT COUNT(*) FROM W_SEIKYU;"), "3");
}

// A picture of the screen at its design size, rendered offscreen into the
// build's test-output folder for a person to look at.
TEST_F(BSeikyu, Screenshot) {
    B_Seikyu* s = open_screen();
    aggregate(s);
    tick(s, 2, 1);
    settle();
    const QImage image = s->grab().toImage();
    EXPECT_NEAR(pf::pixels_to_twips(image.width()), 15175, 15);
    EXPECT_NEAR(pf::pixels_to_twips(image.height()), 9975, 15);
    const fs::path shots = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    fs::create_directories(shots);
    EXPECT_TRUE(image.save(QString::fromStdString((shots / "B_Seikyu.png").string())));
}

// The invoice list shows every invoice number whole: the nine digits the
// commit gives (126110023) and the ten of the column's range.
TEST_F(BSeikyu, TheInvoiceListShowsLongInvoiceNumbersWhole) {
    data(
        "INSERT INTO T_SEIKYU (SNO, TSCD, SMDATE, SKDATE, CNNAME, TOTAL) VALUES "
        "(126110023, 1, '2009-11-30', '2009-12-05', '山田花店', 30000), "
        "(2147483647, 2, '2009-11-30', '2009-12-05', '鈴木商店', 8000);");
    B_Seikyu_List_Show();
    auto* list = dynamic_cast<B_Seikyu_List*>(pf::Screen::find_screen("B_Seikyu_List"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(sim::wait_active(list));
    settle();
    pf::Grid* grid = list->vaSpread1();
    std::vector<std::string> numbers;
    for (int row = 1; row <= grid->MaxRows(); ++row) {
        numbers.push_back(grid->GetText(1, row).value_or("?"));
        EXPECT_TRUE(cell_shown_whole(grid, 1, row)) << numbers.back();
    }
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), "126110023"), numbers.end());
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), "2147483647"), numbers.end());
    const fs::path shots = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    fs::create_directories(shots);
    EXPECT_TRUE(list->grab().save(QString::fromStdString((shots / "B_Seikyu_List_numbers.png").string())));
    list->unload();
    settle();
}

// The largest amounts of an invoice stand whole on one line each in the
// printed invoice list, at a size that is still read.
TEST_F(BSeikyu, TheInvoiceListPrintsTheLargestAmountsWholeOnOneLine) {
    if (pf::default_printer_name().empty()) GTEST_SKIP() << "no default printer: run scripts/test-services first";
    // An ordinary invoice first: the queue loses the text of a page's first
    // glyphs.
    data(
        "INSERT INTO T_SEIKYU (SNO, TSCD, SMDATE, SKDATE, CNNAME, ZENZAN, NYUKIN, KAIAGE, TAX, TOTAL) VALUES "
        "(11, 1, '2009-11-30', '2009-12-05', '山田花店', 1000, 0, 0, 0, 1000), "
        "(12, 2, '2009-11-30', '2009-12-05', '鈴木商店', 1073741823500, 999999999999, -999999999999, "
        "999999999999, 1073741823500), "
        "(13, 3, '2009-11-30', '2009-12-05', '佐藤生花', -999999999999, -999999999999, 999999999999, "
        "-999999999999, -1999999999998);");
    B_Seikyu_List_Show();
    auto* list = dynamic_cast<B_Seikyu_List*>(pf::Screen::find_screen("B_Seikyu_List"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(sim::wait_active(list));
    settle();
    const testsupport::TempDir into("printed");
    const printed_list::Printed printed =
        printed_list::print_list(*list->vaSpread1(), list->control("B4"), into.path());
    printed_list::expect_figures_whole(
        printed, {"1,073,741,823,500", "999,999,999,999", "-999,999,999,999", "-1,999,999,999,998"}, {"1,", "9", "8"});
    list->unload();
    settle();
}

// Every value of the two invoice lists is read on both papers the test
// queues give (on A5 turned across the page): the largest amounts whole at
// 5 points or more (the invoice list: its dates keep their width beside
// them), every text at 6 or more.
TEST_F(BSeikyu, EveryValueOfTheInvoiceListsIsReadOnA4AndA5) {
    if (pf::default_printer_name().empty()) GTEST_SKIP() << "no default printer: run scripts/test-services first";
    data(
        "INSERT INTO T_SEIKYU (SNO, TSCD, SMDATE, SKDATE, CNNAME, ZENZAN, NYUKIN, KAIAGE, TAX, TOTAL) VALUES "
        "(12, 2, '2026-11-30', '2026-11-30', '鈴木商店', 1073741823500, 999999999999, -999999999999, "
        "999999999999, 1073741823500), "
        "(13, 3, '2026-11-30', '2026-11-30', '佐藤生花', -999999999999, -999999999999, 999999999999, "
        "-999999999999, -1999999999998);");
    const std::vector<std::string> figures = {"1,073,741,823,500", "999,999,999,999", "-999,999,999,999",
                                              "-1,999,999,999,998"};
    for (const printed_list::Paper& paper : printed_list::Papers) {
        SCOPED_TRACE(paper.queue);
        {
            SCOPED_TRACE("請求一覧");
            B_Seikyu_List_Show();
            auto* list = dynamic_cast<B_Seikyu_List*>(pf::Screen::find_screen("B_Seikyu_List"));
            ASSERT_NE(list, nullptr);
            ASSERT_TRUE(sim::wait_active(list));
            std::vector<std::string> dated = figures;
            dated.push_back("26/11/30");
            printed_list::expect_read_on(paper, *list->vaSpread1(), list->control("B4"), dated,
                                         {"1,", "9", "8", "26/", "11/30"});
            list->unload();
            settle();
        }
        {
            SCOPED_TRACE("請求ﾁｪｯｸﾘｽﾄ");
            B_Seikyu* s = open_screen();
            aggregate(s);
            temp(
                "UPDATE W_SEIKYU SET ZENZAN = 1073741823500, NYUKIN = 999999999999, KAIAGE = -999999999999, "
                "TAX = 999999999999, TOTAL = -1999999999998 WHERE TSCD = 1;");
            s->vaSpread1()->DataSource()->Refresh();
            printed_list::expect_read_on(paper, *s->vaSpread1(), s->control("B3"), figures, {"1,", "9", "8"});
            s->unload();
            settle();
        }
    }
}

}  // namespace
