// The payment list offscreen: current, archived and all payments with their
// colours, the filters, a picked row opened in the payment dialog (an
// archived one read-only, never the open payment with its number), the
// print read back from the PDF queue with pdftotext and the export read
// back with openpyxl.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>

#include "app/core/data/database_paths.h"
#include "app/core/records/payment_records.h"
#include "app/core/screens/main_frame.h"
#include "app/core/tests/printed_list.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/receivables/b_nyukin_list.h"
#include "app/receivables/tests/screen_fixture.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/grid_model.h"
#include "platform/forms/grid_print_job.h"

using namespace orvane;
using namespace masters_test::screen;
namespace fs = std::filesystem;

namespace {

// Fixture that seeds payments into both the current file (data) and the archive (old), and offers
// helpers that open the list, read its rows and colours, and switch the row choice.
class BNyukinList : public receivables_test::Screens {
protected:
    void SetUp() override {
        Screens::SetUp();
        // Three current payments. NNO 5 totals 10,000 + 500 = 10,500. Method 77 on NNO 7 has no
        // master row, so its method cell reads empty.
        data(
            "INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO) VALUES "
            "(5, 1, '2010-01-10', 2, 10000, 500, '振込分'), (6, 2, '2009-12-10', 1, 3000, 0, ''), "
            "(7, 4, '2009-04-05', 77, 1000, 0, NULL);");
        // The archive reuses NNO 5 for a different payment (7,777, SNO 3), so a test can tell
        // whether a pick opens the archived row or the open one with the same number.
        old("INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO, SNO) VALUES "
            "(5, 1, '2009-11-20', 2, 7777, 0, '前回', 3), (2, 2, '2009-10-01', 1, 500, 0, NULL, 2);");
    }

    // Shows the list through its public entry point and finds it again by screen name. The checks
    // are EXPECTs, so a failure is reported and the pointer is still returned.
    B_Nyukin_List* open_list() {
        B_Nyukin_List_Show();
        auto* list = dynamic_cast<B_Nyukin_List*>(pf::Screen::find_screen("B_Nyukin_List"));
        EXPECT_NE(list, nullptr);
        EXPECT_TRUE(sim::wait_active(list));
        return list;
    }
    // Date, code and total of each row.
    static std::vector<std::string> rows(B_Nyukin_List* list) {
        // The three columns are read from the same grid and joined by index, giving entries such
        // as "10/01/10 1 10,500".
        std::vector<std::string> out;
        const auto dates = column(list->vaSpread1(), 1), codes = column(list->vaSpread1(), 2),
                   totals = column(list->vaSpread1(), 8);
        for (std::size_t i = 0; i < dates.size(); ++i) out.push_back(dates[i] + " " + codes[i] + " " + totals[i]);
        return out;
    }
    // Option 0 lists current payments, 1 archived ones and 2 both. settle() lets the requery
    // triggered by the click finish before rows are read.
    static void choose_rows(B_Nyukin_List* list, int option) {
        sim::mouse_click(list->control("In_Rd", option));
        settle();
    }
    // Reads the background of column 1 of each row. A row without a set colour reads 0, which
    // matches neither constant below.
    static std::vector<std::uint32_t> row_colors(B_Nyukin_List* list) {
        std::vector<std::uint32_t> out;
        for (int r = 1; r <= list->vaSpread1()->MaxRows(); ++r)
            out.push_back(list->vaSpread1()->grid_model()->back_color(1, r).value_or(0));
        return out;
    }
};

// The two row colours the list uses: changeable rows and rows that may no longer change.
constexpr std::uint32_t kWhite = 0x00FFFFFF, kYellow = 0x00C0FFFF;

TEST_F(BNyukinList, CurrentArchivedAndAllPaymentsNewestFirstWithTheirColours) {
    B_Nyukin_List* list = open_list();
    EXPECT_EQ(list->windowTitle().toStdString(), " 入金一覧");
    EXPECT_TRUE(list->control_as<QRadioButton>("In_Rd", 0)->isChecked());
    // Newest first, by payment date; the total column is amount plus fee.
    EXPECT_EQ(rows(list), (std::vector<std::string>{"10/01/10 1 10,500", "09/12/10 2 3,000", "09/04/05 4 1,000"}));
    EXPECT_EQ(list->Data1()->Caption(), "3件");
    // Payments of December (the last closed month) and before may no longer
    // change.
    EXPECT_EQ(row_colors(list), (std::vector<std::uint32_t>{kWhite, kYellow, kYellow}));
    EXPECT_EQ(list->vaSpread1()->grid_model()->back_color(2, 1), 0x00DFECFFu);
    EXPECT_EQ(list->vaSpread1()->GetText(3, 1), "山田花店");
    EXPECT_EQ(list->vaSpread1()->GetText(5, 1), "振込");
    EXPECT_EQ(list->vaSpread1()->GetText(5, 3), "") << "a method without a master row";
    EXPECT_EQ(list->vaSpread1()->GetText(9, 1), "振込分");
    EXPECT_EQ(list->control_as<QLabel>("Label3")->text().toStdString(),
              "※ 黄色は[請求済][月次処理済]で修正出来ません。");

    // Both archived rows are yellow, and the choice moves the focus to the middle date part.
    choose_rows(list, 1);
    EXPECT_EQ(rows(list), (std::vector<std::string>{"09/11/20 1 7,777", "09/10/01 2 500"}));
    EXPECT_EQ(row_colors(list), (std::vector<std::uint32_t>{kYellow, kYellow}));
    EXPECT_EQ(focused(list), "In_Nydate(1)");

    // The current and archived payments are merged into one date order, not listed file by file.
    choose_rows(list, 2);
    EXPECT_EQ(rows(list), (std::vector<std::string>{"10/01/10 1 10,500", "09/12/10 2 3,000", "09/11/20 1 7,777",
                                                    "09/10/01 2 500", "09/04/05 4 1,000"}));
    EXPECT_EQ(list->Data1()->Caption(), "5件");
}

// Each case clears every filter, types its own fields and requeries, then compares the customer
// codes of the rows over all five payments.
TEST_F(BNyukinList, FiltersOverBothFiles) {
    B_Nyukin_List* list = open_list();
    choose_rows(list, 2);
    auto* method = list->control_as<QComboBox>("In_Nyhoho");
    ASSERT_EQ(method->count(), 4);
    EXPECT_EQ(method->itemText(0).toStdString(), "全て");
    EXPECT_EQ(method->itemText(3).toStdString(), "手形振込");
    struct Case {
        // The first of each pair is either a field name or a digit "1".."3" naming the In_Nydate
        // part. Worked cases: year 09 keeps the four 2009 rows (2, 1, 2, 4); day 10 keeps 10/01/10
        // and 09/12/10.
        std::vector<std::pair<const char*, const char*>> typed;  // In_Nydate(i) as "1".."3"
        int method;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {{{"1", "09"}}, 0, {"2", "1", "2", "4"}},
        {{{"2", "1"}}, 0, {"1"}},
        {{{"3", "10"}}, 0, {"1", "2"}},
        {{{"1", "09"}, {"2", "11"}}, 0, {"1"}},
        {{{"In_Tsname", "山田"}}, 0, {"1", "1"}},
        {{{"In_Tsname", "山田 "}}, 0, {}},
        {{{"In_Koza", "ｽｽﾞｷ"}}, 0, {"2", "2"}},
        {{{"In_Tscd", "2"}}, 0, {"2", "2"}},
        {{}, 2, {"1", "1"}},
        {{{"In_Kin", "10,500"}}, 0, {"1"}},
        {{{"In_Kin", "10000"}}, 0, {}},
        {{{"In_Kin", "3000"}}, 1, {"2"}},
    };
    for (const Case& c : cases) {
        // Clearing first keeps one case's text from narrowing the next.
        for (int i = 1; i <= 3; ++i) list->control_as<pf::BoxControl>("In_Nydate", i)->Set_Text("");
        for (const char* f : {"In_Tscd", "In_Tsname", "In_Koza", "In_Kin"})
            list->control_as<pf::BoxControl>(f)->Set_Text("");
        for (const auto& [field, text] : c.typed) {
            // A digit as first character marks a date part; every field name starts with "I", so
            // none is taken for one.
            const bool part = field[0] >= '1' && field[0] <= '3';
            auto* box = part ? list->control_as<pf::BoxControl>("In_Nydate", field[0] - '0')
                             : list->control_as<pf::BoxControl>(field);
            box->Set_Text(text);
        }
        // Index 2 is the third entry, method 2, matching NNO 5 in both files (codes 1 and 1).
        method->setCurrentIndex(c.method);
        // The query is rebuilt directly rather than through leaving a field, so each case costs
        // one query.
        list->List_Sql_Create();
        EXPECT_EQ(column(list->vaSpread1(), 2), c.codes)
            << (c.typed.empty() ? "" : c.typed[0].second) << " " << c.method;
    }
}

// The total filter compares against the total column: "10,500" finds NNO 5, while its amount
// alone, 10000, finds nothing.
TEST_F(BNyukinList, TheTotalFilterIsEditedPlainAndShownWithSeparatorsWithoutAQueryOfItsOwn) {
    B_Nyukin_List* list = open_list();
    // Counts every refresh of the grid data, so any extra query from reformatting would show up.
    QSignalSpy queries(list->Data1(), &pf::GridDataControl::Refreshed);
    auto* kin = list->control_as<pf::BoxControl>("In_Kin");
    focus(kin);
    type("10500");
    focus(list->control("In_Tscd"));
    // Leaving the field after a real change triggers exactly one requery.
    ASSERT_TRUE(sim::wait_until([&] { return queries.count() == 1; }));
    EXPECT_EQ(kin->Text(), "10,500");
    EXPECT_EQ(column(list->vaSpread1(), 2), (std::vector<std::string>{"1"}));
    focus(kin);
    // On entry the field shows the plain digits for editing, and on leaving it shows separators
    // again.
    EXPECT_EQ(kin->Text(), "10500");
    focus(list->control("In_Tscd"));
    settle();
    EXPECT_EQ(kin->Text(), "10,500");
    EXPECT_EQ(queries.count(), 1) << "showing the amount differently is no change of it";
}

TEST_F(BNyukinList, APickedRowOpensItsOwnPaymentAndAnArchivedOneOnlyToRead) {
    B_Nyukin_List* list = open_list();
    choose_rows(list, 1);
    // Column 10 holds the payment number; the first archived row carries 5, the same as the open
    // payment.
    ASSERT_EQ(list->vaSpread1()->GetText(10, 1), "5");
    pf::DialogScript script;
    std::string seen;
    // Records the dialog title, its amount and whether the update button shows, then closes it
    // with B4 so nothing is written.
    script.act([&seen](QWidget& dialog) {
        seen = dialog.windowTitle().toStdString() + " " +
               pf::find_control_as<pf::BoxControl>(&dialog, "In_KIN")->Text() + " " +
               (pf::find_control(&dialog, "B2")->isVisible() ? "B2" : "-");
        pf::click_control(dialog, "B4");
    });
    emit list->vaSpread1()->RowPick(3, 1);
    settle();
    EXPECT_EQ(seen, " 入金照会 7,777 -") << "the archived payment, not the open one numbered 5";
    // Done stays 0 because the dialog wrote nothing.
    EXPECT_EQ(Nyukin_Rec.Done, 0);

    // An open payment is corrected; the list shows the change in place.
    choose_rows(list, 0);
    // The correction lowers the amount to 9500; the fee stays 500, so the new total is 10,000.
    script.act([](QWidget& dialog) {
        auto* kin = pf::find_control_as<pf::BoxControl>(&dialog, "In_KIN");
        kin->Set_Text("9500");
        pf::click_control(dialog, "B2");
    });
    // Answers the confirmation question with its first button.
    answer(script, 0);
    emit list->vaSpread1()->RowPick(3, 1);
    settle();
    EXPECT_EQ(Nyukin_Rec.Done, -1);
    EXPECT_EQ(list->vaSpread1()->GetText(8, 1), "10,000");
    // The customer balance of 50,000 gets back the 10,500 the stored payment took and loses the
    // new 10,000, leaving 50,500.
    EXPECT_EQ(data("SELECT ZAN FROM M_TOKUISAKI WHERE TSCD = 1;"), "50500");
}

TEST_F(BNyukinList, ExportWritesThePaymentWorkbook) {
    // The file opener is pointed at a script that only exits 0, so the export's open step
    // completes without a viewer.
    const fs::path recorder = pf / "opener.sh";
    testsupport::write_file(recorder, "#!/bin/sh\nexit 0\n");
    fs::permissions(recorder, fs::perms::owner_all);
    testsupport::ScopedEnv opener("ORVANE_FILE_OPENER", recorder.string());
    B_Nyukin_List* list = open_list();
    pf::DialogScript script;
    // Answers the question B5 asks before writing.
    answer(script, 0);
    sim::mouse_click(list->control("B5"));
    const fs::path book = fs::path(Temp_Folder) / "入金一覧.xlsx";
    ASSERT_TRUE(fs::exists(book));
    const auto read = testsupport::run_python(
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb.worksheets[0]\n"
        "print(wb.sheetnames[0], ws.max_row)\n"
        "for row in ws.iter_rows(values_only=True): print(*row[:9])\n",
        {book.string()});
    // max_row 4 is the header plus the three current rows. Amounts are stored as plain numbers,
    // and empty cells, such as the method without a master row, read back as None.
    EXPECT_EQ(read.out,
              "入金一覧 4\n"
              "入金日 コード 得意先名 口座名義 入金方法 入金額 手数料 合  計 備  考\n"
              "10/01/10 1 山田花店 ﾔﾏﾀﾞﾊﾅｺ 振込 10000 500 10500 振込分\n"
              "09/12/10 2 鈴木商店 ｽｽﾞｷ 現金 3000 0 3000 None\n"
              "09/04/05 4 100%ﾌﾗﾜｰ None None 1000 0 1000 None\n");
}

TEST_F(BNyukinList, PrintAsksWithThePageCountAndPrintsTheListWithItsHeader) {
    const std::string queue = pf::default_printer_name();
    // Printing needs a CUPS queue; without one the test is skipped, not failed.
    if (queue.empty()) GTEST_SKIP() << "no default printer: run scripts/test-services first";
    // Sets the queue's PDF renderer before printing.
    testsupport::run({"lpadmin", "-p", queue, "-o", "pdftops-renderer-default=pdftocairo"});
    B_Nyukin_List* list = open_list();
    choose_rows(list, 2);
    pf::DialogScript script;
    std::string question;
    answer(script, 0, &question);
    // The time of submission lets take_printed_pdf ignore PDFs left by earlier jobs.
    const auto submitted = fs::file_time_type::clock::now();
    sim::mouse_click(list->control("B4"));
    // The grid's own page count is compared with both the question and the printed PDF.
    const int pages = list->vaSpread1()->PrintPageCount();
    EXPECT_EQ(question, "画面の内容を[通常使うプリンタ]で印刷します。\n合計　" + std::to_string(pages) +
                            " ﾍﾟｰｼﾞ印刷します。\nよろしいですか？");
    const int job = list->vaSpread1()->Print_Job_Id();
    ASSERT_GT(job, 0);
    const testsupport::TempDir printed("printed");
    const std::optional<fs::path> pdf = testsupport::take_printed_pdf(job, printed.path(), submitted);
    ASSERT_TRUE(pdf) << "the queue wrote no PDF for job " << job;
    const std::string info = testsupport::run({"pdfinfo", pdf->string()}).out;
    // The count is read just after the six characters of "Pages:"; atoi skips the spaces before
    // the number.
    const auto at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    EXPECT_EQ(std::atoi(info.c_str() + at + 6), pages) << "as many pages as the question announced";
    // The queue draws the first glyphs of a page through a font without a
    // text mapping, so the rows further down are the ones read back.
    const std::string text = testsupport::run({"pdftotext", "-layout", pdf->string(), "-"}).out;
    // The title and a header fragment are checked, along with archived and current values from
    // rows below the page start.
    EXPECT_NE(text.find("入金一覧表"), std::string::npos) << text;
    EXPECT_NE(text.find("金]"), std::string::npos) << text;
    for (const char* seen : {"09/11/20", "前回", "7,777", "09/10/01", "鈴木商店", "100%ﾌﾗﾜｰ", "1,000"})
        EXPECT_NE(text.find(seen), std::string::npos) << seen << "\n" << text;
}

// The page count asked is the count printed: the margins and the header
// line the print sets take room on each page. A page of the print holds 57
// payments, so 343 fill six pages and one row: counted without that room,
// six pages would have been asked.
TEST_F(BNyukinList, ThePrintAsksForAsManyPagesAsItPrints) {
    if (pf::default_printer_name().empty()) GTEST_SKIP() << "no default printer: run scripts/test-services first";
    // Replaces all payments with 343 generated ones. Customers alternate between 1 and 2 through 1
    // + i % 2, and dates run one day apart from 2009-01-02.
    data(
        "DELETE FROM T_NYUKIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 343) "
        "INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO) "
        "SELECT i, 1 + i % 2, date('2009-01-01', '+' || i || ' days'), 1, i * 1000, 0, '分' || i FROM n;");
    B_Nyukin_List* list = open_list();
    // The list must hold all 343 rows before printing, or the page arithmetic would not apply.
    ASSERT_EQ(list->vaSpread1()->MaxRows(), 343);
    const testsupport::TempDir into("printed");
    const printed_list::Printed printed =
        printed_list::print_list(*list->vaSpread1(), list->control("B4"), into.path());
    EXPECT_GT(printed.asked_pages, 1) << printed.question;
    // Both counts come from the one print, so the question and the PDF must agree.
    EXPECT_EQ(printed.printed_pages, printed.asked_pages) << printed.question;
}

// The largest amounts a payment takes (and their sums) stand whole on one
// line each, at a size that is still read.
TEST_F(BNyukinList, TheLargestAmountsPrintWholeOnOneLine) {
    // Both rows have amount and fee at ±999,999,999,999, so each total is ±1,999,999,999,998, the
    // widest figures the list prints.
    if (pf::default_printer_name().empty()) GTEST_SKIP() << "no default printer: run scripts/test-services first";
    // Ordinary rows first: the queue loses the text of a page's first glyphs.
    data(
        "INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO) VALUES "
        "(8, 1, '2008-01-10', 1, -999999999999, -999999999999, '最小'), "
        "(9, 2, '2008-01-09', 2, 999999999999, 999999999999, '最大');");
    B_Nyukin_List* list = open_list();
    const testsupport::TempDir into("printed");
    const printed_list::Printed printed =
        printed_list::print_list(*list->vaSpread1(), list->control("B4"), into.path());
    printed_list::expect_figures_whole(
        printed, {"-999,999,999,999", "-1,999,999,999,998", "999,999,999,999", "1,999,999,999,998"}, {"9", "8", "1,"});
}

// Every value of the payment list is read on both papers the test queues
// give (on A5 turned across the page): a note of three phone numbers and a
// long note of them wrap as text at 6 points or more; the latest date, the
// largest amounts and their sums stand whole at 5 or more.
TEST_F(BNyukinList, EveryValueIsReadOnA4AndA5) {
    // Repeats the check on each test paper from printed_list::Papers.
    if (pf::default_printer_name().empty()) GTEST_SKIP() << "no default printer: run scripts/test-services first";
    const std::string phones = "090-1234-5678 03-1234-5678 045-123-4567";
    std::string long_note;
    while (long_note.size() + 13 <= 150) long_note += "0120-444-444 ";
    // 2026-11-30 is the latest date among the rows; it prints as 26/11/30.
    data(
        "INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO) VALUES "
        "(8, 1, '2026-11-30', 1, -999999999999, -999999999999, '" +
        phones + "'), (9, 2, '2026-11-29', 2, 999999999999, 999999999999, '" + long_note + "');");
    // A fresh list is opened for each paper, and the trace names the queue in any failure.
    for (const printed_list::Paper& paper : printed_list::Papers) {
        SCOPED_TRACE(paper.queue);
        B_Nyukin_List* list = open_list();
        printed_list::expect_read_on(paper, *list->vaSpread1(), list->control("B4"),
                                     {"26/11/30", "-999,999,999,999", "-1,999,999,999,998", "1,999,999,999,998"},
                                     {"9", "8", "1,"}, {phones, long_note});
        // Unloading before the next round makes open_list find a newly shown screen, not the one
        // already printed.
        list->unload();
        settle();
    }
}

}  // namespace
