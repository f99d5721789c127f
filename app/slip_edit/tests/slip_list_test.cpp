// The slip list offscreen in a program folder of its own: each filter (and
// some together) against the same selection written independently and run
// by the sqlite3 program over both files, the colours of the rows, the
// print read back from the PDF queue with pdftotext and the export read
// back with openpyxl.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>
#include <stdexcept>

#include "app/core/data/database_paths.h"
#include "app/core/records/slip_records.h"
#include "app/core/screens/menu_entries.h"
#include "app/core/tests/printed_list.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/receivables/tests/screen_fixture.h"
#include "app/slip_edit/b_copy_list.h"
#include "app/slip_edit/b_slip_list.h"
#include "app/slip_edit/b_slip_ment.h"
#include "app/slip_edit/slip_ment.h"
#include "app/slip_entry/b_slip_main.h"
#include "app/slip_entry/slip_services.h"
#include "platform/forms/box_control.h"
#include "platform/forms/control_text.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/grid_model.h"
#include "platform/forms/grid_print_job.h"

using namespace orvane;
using namespace masters_test::screen;
namespace fs = std::filesystem;

namespace {

// Live slips: a credit slip of the closed month (December 2009), a cash
// slip of that month, credit slips after it, a one-case relay group whose
// child lies in April, a slip without a delivery date. Archived slips of
// 2008 and 2009. Names hold "%" and "_" to be matched as themselves.
const char* const kLiveSlips = R"(
INSERT INTO T_URIAGE (DNO, URKBN, CNCD, CNNAME, TDNAME, HINMEI, KSHOHO, HTDATE, TOTAL, SORT1, UCHINO) VALUES
 (110010001, 0, 1, '山田花店', '佐藤様', 'お祝い花束', 1, '2009-12-20', 5250, 110010001, 110010001),
 (110010002, 0, 0, '通りすがり', '田中', 'アレンジ', 0, '2009-12-05', 3150, 110010002, 110010002),
 (110010003, 1, 1, '山田花店', '100%ﾌﾗﾜｰ', 'スタンド花', 1, '2010-01-10', 21000, 110010003, 110010003),
 (110010004, 2, 2, '鈴木商店', '山田_次郎', '胡蝶蘭', 1, '2010-01-20', 31500, 110010004, 110010004),
 (110010005, 2, 2, '鈴木商店', '山田次郎', '胡蝶蘭', 1, '2009-04-01', 10500, 110010004, 110010004),
 (110010006, 0, 0, '名無し', NULL, NULL, 1, NULL, 0, 110010006, 110010006);
)";
// The archived rows go to the old file; expected() gives each of them state 1, the cash slip
// 109040002 too.
const char* const kArchivedSlips = R"(
INSERT INTO T_URIAGE (DNO, URKBN, CNCD, CNNAME, TDNAME, HINMEI, KSHOHO, HTDATE, TOTAL, SORT1, UCHINO) VALUES
 (109040001, 0, 1, '山田花店', '佐藤様', 'お供え', 1, '2009-04-01', 8400, 109040001, 109040001),
 (109040002, 1, 3, '佐藤', '高橋', 'お祝い花束', 0, '2009-04-12', 4200, 109040002, 109040002),
 (108120001, 2, 2, '鈴木商店', '伊藤', '胡蝶蘭', 1, '2008-12-24', 52500, 108120001, 108120001);
)";

// Each test starts with the live rows in DATA.mdb and the archived ones in the old file, written
// before any screen opens.
class SlipList : public receivables_test::Screens {
protected:
    void SetUp() override {
        Screens::SetUp();
        data(kLiveSlips);
        old(kArchivedSlips);
        Slip_Edit_Install();
    }

    B_Slip_List* open_list() {
        Menu_Screen_Open(Menu_Slip_List);
        settle();
        auto* list = B_Slip_List::Loaded();
        // Throwing fails the test here, so the ASSERT after each call never sees null.
        if (!list) throw std::runtime_error("the slip list did not open");
        return list;
    }

    // "DNO RD" of every row, as the grid shows them.
    static std::vector<std::string> rows(B_Slip_List* list) {
        // The number and state columns are paired row by row into "DNO RD", the form expected()
        // gives.
        const auto numbers = column(list->vaSpread1(), B_Slip_List::Dno_Col);
        const auto rd = column(list->vaSpread1(), B_Slip_List::Rd_Col);
        std::vector<std::string> out;
        for (std::size_t i = 0; i < numbers.size(); ++i) out.push_back(numbers[i] + " " + rd[i]);
        return out;
    }

    // The same selection by the sqlite3 program: the rows of both files with
    // their state, narrowed by `where`, in the list's order.
    std::vector<std::string> expected(int rows_choice, const std::string& where) {
        // State 1 marks a row that may not change: a live credit slip delivered in or before
        // December 2009, or any archived row. So 110010001 (credit, 2009-12-20) is 1, 110010002
        // (cash, same month) is 0, and 110010006, whose date is Null, falls to 0 as the comparison
        // is Null.
        const std::string live =
            "SELECT DNO, URKBN, CNCD, CNNAME, TDNAME, HINMEI, KSHOHO, HTDATE, SORT1, "
            "CASE WHEN KSHOHO = 1 AND strftime('%Y%m', HTDATE) <= '200912' THEN 1 ELSE 0 END AS RD FROM main.T_URIAGE";
        const std::string archived =
            "SELECT DNO, URKBN, CNCD, CNNAME, TDNAME, HINMEI, KSHOHO, HTDATE, SORT1, 1 AS RD FROM old.T_URIAGE";
        const std::string source = rows_choice == 0   ? live
                                   : rows_choice == 1 ? archived
                                                      : live + " UNION ALL " + archived;
        // Attaching the old file lets one run select from both; the join to M_URKBN gives the kind
        // name the kind filter compares, and the order puts 110010005 after 110010004, which share
        // SORT1.
        const std::string out = data("ATTACH '" + old_mdb().string() + "' AS old; SELECT S.DNO || ' ' || S.RD FROM (" +
                                     source + ") AS S LEFT JOIN M_URKBN AS K ON K.URKBN = S.URKBN " +
                                     (where.empty() ? "" : "WHERE " + where) + " ORDER BY S.SORT1 DESC, S.DNO;");
        // The output is split at line breaks with no empty last entry, so no output gives no rows,
        // as the nothing-found case needs.
        std::vector<std::string> lines;
        std::size_t at = 0;
        while (at < out.size()) {
            const std::size_t end = out.find('\n', at);
            lines.push_back(out.substr(at, end == std::string::npos ? std::string::npos : end - at));
            at = end == std::string::npos ? out.size() : end + 1;
        }
        return lines;
    }
};

struct Filter_Case {
    const char* what;
    int rows;                                                 // 0 現在分, 1 過去分, 2 全て
    std::vector<std::pair<const char*, const char*>> fields;  // control (index) and text
    int kind = 0;                                             // In_Urkbn entry
    int kshoho = 0;                                           // In_Kshoho entry
    const char* where;                                        // for the sqlite3 program
};

TEST_F(SlipList, EachFilterGivesTheRowsTheSameSelectionGivesInTheSqliteProgram) {
    // In_Kshoho entry 1 means cash (KSHOHO 0) and 2 credit (KSHOHO 1). The expected selections use
    // instr, not LIKE, so "%" finds only 100%ﾌﾗﾜｰ and "_" only 山田_次郎, not 山田次郎. A where of "0"
    // selects nothing, so the caption reads 0件.
    const std::vector<Filter_Case> cases = {
        {"current slips", 0, {}, 0, 0, ""},
        {"archived slips", 1, {}, 0, 0, ""},
        {"all slips", 2, {}, 0, 0, ""},
        {"slip number", 2, {{"In_Dno", "110010003"}}, 0, 0, "S.DNO = 110010003"},
        {"kind", 2, {}, 3, 0, "K.URKBNNM = 'J発注1件扱'"},
        {"year", 2, {{"In_HTDATE(0)", "9"}}, 0, 0, "strftime('%Y', S.HTDATE) = '2009'"},
        {"year and month",
         2,
         {{"In_HTDATE(0)", "9"}, {"In_HTDATE(1)", "4"}},
         0,
         0,
         "strftime('%Y-%m', S.HTDATE) = '2009-04'"},
        {"month of every year", 2, {{"In_HTDATE(1)", "12"}}, 0, 0, "strftime('%m', S.HTDATE) = '12'"},
        {"day of every month", 2, {{"In_HTDATE(2)", "1"}}, 0, 0, "strftime('%d', S.HTDATE) = '01'"},
        {"customer code", 2, {{"In_Cncd", "1"}}, 0, 0, "S.CNCD = 1"},
        {"orderer name anywhere", 2, {{"In_Cnname", "花店"}}, 0, 0, "instr(S.CNNAME, '花店') > 0"},
        {"a percent sign as itself", 2, {{"In_Tdname", "%"}}, 0, 0, "instr(S.TDNAME, '%') > 0"},
        {"an underscore as itself", 2, {{"In_Tdname", "_"}}, 0, 0, "instr(S.TDNAME, '_') > 0"},
        {"goods name", 2, {{"In_Hinmei", "花束"}}, 0, 0, "instr(S.HINMEI, '花束') > 0"},
        {"cash slips", 0, {}, 0, 1, "S.KSHOHO = 0"},
        {"credit slips", 2, {}, 0, 2, "S.KSHOHO = 1"},
        {"customer, credit and month together",
         2,
         {{"In_Cncd", "1"}, {"In_HTDATE(1)", "4"}},
         0,
         2,
         "S.CNCD = 1 AND S.KSHOHO = 1 AND strftime('%m', S.HTDATE) = '04'"},
        {"nothing found", 2, {{"In_Cnname", "どこにもない"}}, 0, 0, "0"},
    };
    B_Slip_List* list = open_list();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle().toStdString(), " 売上一覧");
    auto* kinds = list->control_as<QComboBox>("In_Urkbn");
    auto* kshoho = list->control_as<QComboBox>("In_Kshoho");
    // Entry 0 is every kind, so kind 3 is the last, named J発注1件扱 in the expected selection.
    ASSERT_EQ(kinds->count(), 4) << "全て and the three kinds";
    for (const Filter_Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every filter as the user leaves it: typed texts first, then the
        // choices, whose click runs the query.
        for (const char* name : {"In_Dno", "In_HTDATE(0)", "In_HTDATE(1)", "In_HTDATE(2)", "In_Cncd", "In_Cnname",
                                 "In_Tdname", "In_Hinmei"})
            pf::set_control_text(list->control(name), "");
        // A name such as In_HTDATE(1) addresses entry 1 of an indexed control: year 0, month 1,
        // day 2; a year of "9" is matched as 2009.
        for (const auto& [name, text] : c.fields) pf::set_control_text(list->control(name), text);
        kinds->setCurrentIndex(c.kind);
        kshoho->setCurrentIndex(c.kshoho);
        list->control_as<QRadioButton>("In_Rd", c.rows)->click();
        settle();
        const std::vector<std::string> want = expected(c.rows, c.where);
        EXPECT_EQ(rows(list), want);
        // The caption is the row count followed by 件.
        EXPECT_EQ(list->Data1()->Caption(), std::to_string(want.size()) + "件");
    }
}

TEST_F(SlipList, LeavingAChangedFilterSearchesAndTheRowsShowTheirState) {
    B_Slip_List* list = open_list();
    ASSERT_NE(list, nullptr);
    focus(list->control("In_Cnname"));
    type("鈴木");
    // Leaving the changed name runs the search without a click; the current 鈴木商店 rows are the
    // relay parent (state 0, January 2010) and its child (state 1, credit of April 2009).
    focus(list->control("In_Tdname"));
    EXPECT_EQ(rows(list), (std::vector<std::string>{"110010004 0", "110010005 1"}));
    list->control_as<QRadioButton>("In_Rd", 2)->click();
    settle();
    // All rows add the archived 108120001 of the same orderer.
    ASSERT_EQ(rows(list), (std::vector<std::string>{"110010004 0", "110010005 1", "108120001 1"}));
    pf::Grid* grid = list->vaSpread1();
    for (int row = 1; row <= 3; ++row) grid->GetText(1, row);  // filled as shown
    const pf::GridModel& m = *grid->grid_model();
    // Column 5 carries the state colour: row 1 has state 0, rows 2 and 3 state 1.
    EXPECT_EQ(m.back_color(5, 1), 0x00FFFFFFu) << "a slip that may change is white";
    EXPECT_EQ(m.back_color(5, 2), 0x00C0FFFFu) << "a credit slip of a closed month is yellow";
    EXPECT_EQ(m.back_color(5, 3), 0x00C0FFFFu) << "an archived slip is yellow";
    for (int row = 1; row <= 3; ++row) {
        // Columns 1 and 2 keep their own colours whatever the state; all three rows are of the
        // one-case relay kind.
        EXPECT_EQ(m.back_color(1, row), 0x00DFECFFu) << "the number cell, row " << row;
        EXPECT_EQ(m.back_color(2, row), 0x0097FFD2u) << "a one-case relay slip's kind, row " << row;
    }
    EXPECT_EQ(grid->GetText(2, 1), "J発注1件扱");
    EXPECT_EQ(grid->GetText(3, 2), "2009/04/01");
    // The grid shows totals with thousands separators.
    EXPECT_EQ(grid->GetText(8, 3), "52,500");
}

TEST_F(SlipList, ExportWritesTheListWorkbook) {
    // The opener named by ORVANE_FILE_OPENER is a script that does nothing and exits 0.
    const fs::path recorder = pf / "opener.sh";
    testsupport::write_file(recorder, "#!/bin/sh\nexit 0\n");
    fs::permissions(recorder, fs::perms::owner_all);
    testsupport::ScopedEnv opener("ORVANE_FILE_OPENER", recorder.string());
    B_Slip_List* list = open_list();
    ASSERT_NE(list, nullptr);
    // Archived rows only, so the workbook holds the header and three rows.
    list->control_as<QRadioButton>("In_Rd", 1)->click();
    settle();
    pf::DialogScript script;
    // The first dialog after the click is answered with choice 0.
    answer(script, 0);
    sim::mouse_click(list->control("B5"));
    const fs::path book = fs::path(Temp_Folder) / "売上一覧.xlsx";
    ASSERT_TRUE(fs::exists(book));
    const auto read = testsupport::run_python(
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb.worksheets[0]\n"
        "print(wb.sheetnames[0], ws.max_row, ws.max_column)\n"
        "for row in ws.iter_rows(values_only=True): print(*row)\n",
        {book.string()});
    // Sheet name, 4 rows and 8 columns, then the header and the rows newest first; totals are
    // stored as plain numbers, without the grid's separators.
    EXPECT_EQ(read.out,
              "売上一覧 4 8\n"
              "伝票番号 区分 配達日 ｺｰﾄﾞ ご注文主 お届け先 品名 総額\n"
              "109040002 J発注 2009/04/12 3 佐藤 高橋 お祝い花束 4200\n"
              "109040001 自店 2009/04/01 1 山田花店 佐藤様 お供え 8400\n"
              "108120001 J発注1件扱 2008/12/24 2 鈴木商店 伊藤 胡蝶蘭 52500\n");
}

TEST_F(SlipList, PrintAsksWithThePageCountAndPrintsEveryRowUnderItsHeader) {
    const std::string queue = pf::default_printer_name();
    if (queue.empty()) GTEST_SKIP() << "no default printer: run scripts/test-services first";
    testsupport::run({"lpadmin", "-p", queue, "-o", "pdftops-renderer-default=pdftocairo"});
    B_Slip_List* list = open_list();
    ASSERT_NE(list, nullptr);
    list->control_as<QRadioButton>("In_Rd", 2)->click();
    settle();
    pf::DialogScript script;
    std::string question;
    // question receives the text of the dialog that is answered.
    answer(script, 0, &question);
    // Taken before the click, so only a PDF written after it counts as this job's.
    const auto submitted = fs::file_time_type::clock::now();
    sim::mouse_click(list->control("B4"));
    // The grid's page count must equal both the count in the question and the pages of the PDF.
    const int pages = list->vaSpread1()->PrintPageCount();
    EXPECT_EQ(question, "画面の内容を[通常使うプリンタ]で印刷します。\n合計　" + std::to_string(pages) +
                            " ﾍﾟｰｼﾞ印刷します。\nよろしいですか？");
    const int job = list->vaSpread1()->Print_Job_Id();
    ASSERT_GT(job, 0);
    const testsupport::TempDir printed("printed");
    const std::optional<fs::path> pdf = testsupport::take_printed_pdf(job, printed.path(), submitted);
    ASSERT_TRUE(pdf) << "the queue wrote no PDF for job " << job;
    const std::string info = testsupport::run({"pdfinfo", pdf->string()}).out;
    const auto at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    EXPECT_EQ(std::atoi(info.c_str() + at + 6), pages) << "as many pages as the question announced";
    // The queue turns the job into PostScript and back; the glyphs it draws
    // first come out through a font without a text mapping (the date of the
    // header, the numbers of the first rows). Every row is found by its
    // names in the list's order, and the numbers where the text is mapped.
    const std::string text = testsupport::run({"pdftotext", "-layout", pdf->string(), "-"}).out;
    EXPECT_NE(text.find("売上一覧表"), std::string::npos) << text;
    EXPECT_NE(text.find("金]"), std::string::npos) << text;
    // Nine rows as the all-rows choice orders them; the first two list only the texts that come
    // out mapped, and 110010006 has no date or names to show.
    const std::vector<std::vector<const char*>> lines = {
        {"自店", "名無し"},
        {"J発注1件扱", "鈴木商店", "山田_次郎", "胡蝶蘭", "31,500"},
        {"110010005", "J発注1件扱", "2009/04/01", "鈴木商店", "山田次郎", "胡蝶蘭", "10,500"},
        {"110010003", "J発注", "2010/01/10", "山田花店", "100%ﾌﾗﾜｰ", "スタンド花", "21,000"},
        {"110010002", "自店", "2009/12/05", "通りすがり", "田中", "アレンジ", "3,150"},
        {"110010001", "自店", "2009/12/20", "山田花店", "佐藤様", "お祝い花束", "5,250"},
        {"109040002", "J発注", "2009/04/12", "佐藤", "高橋", "お祝い花束", "4,200"},
        {"109040001", "自店", "2009/04/01", "山田花店", "佐藤様", "お供え", "8,400"},
        {"108120001", "J発注1件扱", "2008/12/24", "鈴木商店", "伊藤", "胡蝶蘭", "52,500"},
    };
    // The search starts at the header, so header cells cannot stand in for a row.
    std::size_t from = text.find("伝票番号");
    ASSERT_NE(from, std::string::npos) << text;
    for (const auto& cells : lines) {
        // The next line holding every cell of the row, left to right.
        std::size_t line_start = from;
        bool found = false;
        // Each row is sought on the lines after the last row found, so rows must appear in this
        // order; within a line each cell is sought from where the previous one was found.
        while (!found && (line_start = text.find('\n', line_start)) != std::string::npos) {
            ++line_start;
            // For the last line find gives npos, and substr then takes the rest of the text.
            const std::string line = text.substr(line_start, text.find('\n', line_start) - line_start);
            std::size_t pos = 0;
            found = true;
            for (const char* cell : cells) {
                pos = line.find(cell, pos);
                if (pos == std::string::npos) {
                    found = false;
                    break;
                }
            }
        }
        EXPECT_TRUE(found) << cells[0] << " " << cells[1] << "\n" << text;
        // A row not found leaves from unchanged, so the rows after it are still sought.
        if (found) from = line_start;
    }
}

// Every value of the slip list is read on both papers the test queues give
// (on A5 turned across the page): a goods name of phone numbers wraps as
// text at 6 points or more, the largest total and the latest delivery date
// stand whole at 5 or more.
TEST_F(SlipList, EveryValueIsReadOnA4AndA5) {
    if (pf::default_printer_name().empty()) GTEST_SKIP() << "no default printer: run scripts/test-services first";
    const std::string phones = "090-1234-5678 03-1234-5678 045-123-4567";
    // The added slip carries the widest values: a seven-digit customer code, a long orderer name,
    // a goods name of three phone numbers and a twelve-digit total.
    data(
        "INSERT INTO T_URIAGE (DNO, URKBN, CNCD, CNNAME, TDNAME, HINMEI, KSHOHO, HTDATE, TOTAL, SORT1, UCHINO) "
        "VALUES (126110001, 2, 9999999, '株式会社フラワーショップ山田 本店営業部', '佐藤様', '" +
        phones + "', 1, '2026-11-30', 999999999999, 126110001, 126110001);");
    for (const printed_list::Paper& paper : printed_list::Papers) {
        SCOPED_TRACE(paper.queue);
        // A new list for each paper, unloaded at the end, so each paper prints from a newly opened
        // screen.
        B_Slip_List* list = open_list();
        ASSERT_NE(list, nullptr);
        printed_list::expect_read_on(paper, *list->vaSpread1(), list->control("B4"),
                                     {"126110001", "2026/11/30", "9999999", "999,999,999,999"},
                                     {"9", "999,", "2026/", "11/30"}, {phones});
        list->unload();
        settle();
    }
}

// The road of a correction: the list's row opens the correction screen, the
// save without print closes it, and the list shows the change at once in
// the rows it showed.
TEST_F(SlipList, APickedRowIsCorrectedSavedAndTheListFollows) {
    // Gives 110010002, a cash slip that may change, a kind, a usage, a new date and one named
    // line, fields the correction check asks for, so the save can pass.
    data(
        "UPDATE T_URIAGE SET HINSHU = 2, YOTO = 1, TDADDR = '東京都港区2', HTDATE = '2010-01-25' "
        "WHERE DNO = 110010002;"
        "INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, TANI, TANKA, KIN, KZKBN) VALUES "
        "(110010002, 1, 'アレンジ', 1, 1, 3000, 3000, 0);");
    B_Slip_List* list = open_list();
    ASSERT_NE(list, nullptr);
    pf::Grid* grid = list->vaSpread1();
    // Rows are found by number, as their place depends on the list's order.
    const int row = grid->SearchCol(1, 1, grid->MaxRows(), "110010002");
    ASSERT_GT(row, 0);
    // Picking a white row opens the correction screen on that slip.
    emit grid->RowPick(2, row);
    settle();
    B_Slip_Ment* ment = B_Slip_Ment::Loaded();
    ASSERT_NE(ment, nullptr) << "a slip that may change opens for correction";
    EXPECT_EQ(ment->Slip_Dno(), 110010002);
    pf::set_control_text(ment->control("In_TDNAME"), "田中一郎");
    {
        pf::DialogScript script;
        std::vector<std::string> told;
        // Every dialog of the save is answered: any error balloon's text is kept before B1 is
        // clicked.
        script.act([&](QWidget& dialog) {
            if (QWidget* balloon = dialog.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
                told.push_back(pf::control_text(balloon));
            pf::click_control(dialog, "B1");  // the save options as offered: no print
        });
        pf::click_control(*ment, "B1");
        settle();
        // The message uses the first balloon and is built only when the expectation fails, that is
        // when told holds one.
        EXPECT_TRUE(told.empty()) << told.front();
        EXPECT_EQ(script.unanswered(), 0u);
    }
    settle();
    EXPECT_EQ(B_Slip_Ment::Loaded(), nullptr) << "saved without print: the screen closes";
    EXPECT_EQ(data("SELECT TDNAME FROM T_URIAGE WHERE DNO = 110010002;"), "田中一郎");
    EXPECT_EQ(B_Slip_List::Loaded(), list);
    // Column 6 is the destination; the row keeps its place and shows the new name without a new
    // search.
    EXPECT_EQ(grid->GetText(6, row), "田中一郎") << "the list shows the change at once";
}

TEST_F(SlipList, YellowRowsOpenTheReadOnlyViewOfTheirKind) {
    struct Case {
        const char* number;
        int rows;
        const char* view;
        std::vector<const char*> captions;
    };
    // 110010001 is a closed-month credit slip among current rows, 109040002 an archived relay
    // slip, 108120001 an archived one-case relay slip reached through all rows; captions are the
    // labels each view must show.
    const Case cases[] = {
        {"110010001", 0, "B_Slip_Brows_Jiten", {"o_Tukisime"}},
        {"109040002", 1, "B_Slip_Brows_JFTD", {"o_Kako"}},
        {"108120001", 2, "B_Slip_Brows_JFTD", {"o_Tukisime", "o_Ikenatukai"}},
    };
    B_Slip_List* list = open_list();
    ASSERT_NE(list, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        list->control_as<QRadioButton>("In_Rd", c.rows)->click();
        settle();
        pf::Grid* grid = list->vaSpread1();
        const int row = grid->SearchCol(1, 1, grid->MaxRows(), c.number);
        ASSERT_GT(row, 0);
        emit grid->RowPick(1, row);
        settle();
        // A yellow row's pick opens no correction screen, only the read-only view named in the
        // case.
        EXPECT_EQ(B_Slip_Ment::Loaded(), nullptr);
        pf::Screen* view = pf::Screen::find_screen(c.view);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(pf::control_text(view->control("In_Dno")), c.number);
        for (const char* caption : {"o_Tukisime", "o_Seikyusumi", "o_Kako", "o_Ikenatukai"}) {
            // A caption must be shown exactly when the case lists it.
            const bool expected = std::find_if(c.captions.begin(), c.captions.end(), [&](const char* e) {
                                      return std::string_view(e) == caption;
                                  }) != c.captions.end();
            QWidget* label = view->control(caption);
            EXPECT_EQ(label && label->isVisibleTo(view), expected) << caption;
        }
        if (std::string_view(c.view) == "B_Slip_Brows_JFTD") {
            EXPECT_FALSE(view->control("B1")->isEnabled()) << "opened from the list: no send";
        }
        view->unload();
        settle();
    }
}

// The copy picker of the slip entry: the orderer's history from the name
// typed on the entry screen, over both files, newest first; a pick (here an
// archived slip) hands its number to the entry screen, which copies it.
TEST_F(SlipList, TheCopyPickerFindsTheOrderersHistoryAndHandsThePickToTheEntry) {
    B_Slip_Main& entry = B_Slip_Main_Show();
    settle();
    pf::set_control_text(entry.control("In_CNNAME"), " 花店 ");
    std::vector<std::string> listed;
    {
        pf::DialogScript script;
        script.act([&](QWidget& window) {
            auto* picker = qobject_cast<B_Copy_List*>(&window);
            ASSERT_NE(picker, nullptr);
            // Nothing is handed over while the picker is still open.
            EXPECT_EQ(Copy_Dno, 0);
            // All rows, then B4 searches: the three 花店 slips of both files, newest first.
            picker->control_as<QRadioButton>("In_Rd", 2)->click();
            pf::click_control(window, "B4");
            settle();
            // The spaces around the entry's name are trimmed for the search.
            EXPECT_EQ(pf::control_text(picker->control("In_CName")), "花店");
            listed = column(picker->vaSpread1(), 1);
            const int row = picker->vaSpread1()->SearchCol(1, 1, picker->vaSpread1()->MaxRows(), "109040001");
            emit picker->vaSpread1()->RowPick(1, 0);  // the header picks nothing
            emit picker->vaSpread1()->RowPick(1, row);
        });
        pf::click_control(entry, "B3");
        settle();
        EXPECT_EQ(script.unanswered(), 0u);
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"110010003", "110010001", "109040001"}));
    // The archived slip's number reaches the entry, which fills its fields from it.
    EXPECT_EQ(Copy_Dno, 109040001);
    EXPECT_EQ(pf::control_text(entry.control("In_TDNAME")), "佐藤様") << "the archived slip copied";
    EXPECT_EQ(pf::control_text(entry.control("In_HINMEI")), "お供え");

    // Closed without a pick: nothing is handed over, the entry keeps its text.
    pf::set_control_text(entry.control("In_TDNAME"), "入力中");
    {
        pf::DialogScript script;
        script.act([](QWidget& window) { pf::click_control(window, "EXIT"); });
        pf::click_control(entry, "B3");
        settle();
    }
    // Closing with EXIT picks nothing, so Copy_Dno is back at 0 after the earlier pick.
    EXPECT_EQ(Copy_Dno, 0);
    EXPECT_EQ(pf::control_text(entry.control("In_TDNAME")), "入力中");
}

}  // namespace
