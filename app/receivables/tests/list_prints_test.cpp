// The three receivable list prints on the real drawing control: documents
// of 0, 38, 39 and 40 rows written from the installation's forms, shown in
// the print preview, printed from it to the local PDF queue and read back
// with pdfinfo (pages), pdftotext (the lines, the page fields and the count
// and total line) and PyMuPDF (the rules left visible on each page); the
// first page of each list against its reviewed picture (Pillow); a
// document that cannot be stored (the file size limit of the process) is
// told and not previewed.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QLabel>
#include <array>
#include <csignal>
#include <filesystem>
#include <regex>
#include <sstream>

#include "app/core/data/database_paths.h"
#include "app/core/reports/print_preview.h"
#include "app/core/tests/preview_step.h"
#include "app/core/tests/report_fixture.h"
#include "app/core/values/value_routines.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/receivables/b_nyukin_list.h"
#include "app/receivables/b_urikake_list.h"
#include "app/receivables/collection_list_print.h"
#include "app/receivables/collection_lists.h"
#include "app/receivables/tests/screen_fixture.h"
#include "controls/draw/tests/printed_layout.h"
#include "controls/draw/tests/printed_pdf.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_print_job.h"
#include "platform/log/log.h"
#include "testsupport/cups/own_print_jobs.h"
#include "testsupport/database_lock.h"
#include "testsupport/reviewed_picture.h"

using namespace orvane;
using namespace masters_test::screen;
namespace fs = std::filesystem;

namespace {

// Today is 15 January 2010 and December 2009 the last closed month (the
// fixture's); PRINTER4 is the local PDF queue.
class ListPrints : public receivables_test::Screens {
protected:
    void SetUp() override {
        Screens::SetUp();
        report_test::use_engine(pf / "Folivra" / "Format", host_);
        ASSERT_TRUE(Report_Draw);
        for (const char* form : {"売掛残高一覧表.FVF", "未回収一覧.FVF", "回収予定.FVF"})
            fs::copy_file(report_test::built_forms() / form, pf / "Folivra" / "Format" / form,
                          fs::copy_options::overwrite_existing);
        data("DELETE FROM M_TOKUISAKI; DELETE FROM T_SEIKYU;");
    }
    void TearDown() override {
        report_test::drop_engine();
        Screens::TearDown();
    }

    // `count` customers 1..count with a balance row of December, and
    // `count` rows of W_MIKAISHU, customer n due on day n of 2009.
    void rows(int count) {
        data(
            "DELETE FROM T_URIKAKE; DELETE FROM M_TOKUISAKI;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(count) +
            ") "
            "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, ZAN) SELECT i, '得意先' || i, 1, i FROM n WHERE i <= " +
            std::to_string(count) +
            ";"
            "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU) "
            "SELECT TSCD, '2009-12-01', 1000, 100, 20000, 1000, 1000 - 100 + 20000, 0 FROM M_TOKUISAKI;");
        temp(
            "DELETE FROM W_MIKAISHU;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(count) +
            ") "
            "INSERT INTO W_MIKAISHU (TSCD, TSNAME, SKDATE, SNO, SKIN, SKHOHONM, SKSITE, KYDATE, MKIN) "
            "SELECT 1000 - i, ' 客' || i || ' ', '2009-01-01', 500 + i, 3000, '単発請求', 0, "
            "date('2009-01-01', '+' || (i - 1) || ' days'), 1234567 FROM n WHERE i <= " +
            std::to_string(count) + ";");
    }

    // Runs `print`, prints from the preview titled `title` that opens and
    // reads back what the queue wrote; the document file is `document`,
    // named `name` inside. With `reviewed`, its first page is
    // compared with the reviewed picture of that title.
    fv::testing::PrintedPdf printed(const std::function<void()>& print, const std::string& title,
                                    const std::string& document, const std::string& name, bool reviewed = false) {
        pf::DialogScript script;
        int pages = 0;
        std::string caption, stored_name;
        report_test::on_preview(script, [&](Print_View& view) {
            caption = view.windowTitle().toStdString();
            const Object_Ref shown = view.FvView()->get("FvDocument").to_dispatch();
            pages = shown->get("AllPages").to_i4();
            stored_name = shown->get("DocumentName").to_string();
            pf::click_control(view, "B1");
        });
        const auto submitted = fs::file_time_type::clock::now();
        const testsupport::OwnPrintJobs jobs;
        print();
        EXPECT_EQ(script.unanswered(), 0u);
        EXPECT_EQ(caption, " 印刷ﾌﾟﾚﾋﾞｭｰ -- " + title + " --");
        EXPECT_EQ(stored_name, name);
        EXPECT_EQ(Preview_Rec.Printer, "Orvane_PDF");
        EXPECT_TRUE(fs::exists(pf / "Folivra" / "Data" / document));
        const int job = jobs.only();
        last_job_ = job;
        const auto pdf = testsupport::take_printed_pdf(job, root.path(), submitted);
        EXPECT_TRUE(pdf) << "job " << job << " printed nothing";
        if (!pdf) return {};
        if (reviewed) {
            EXPECT_TRUE(looks_as_reviewed(*pdf, title));
        }
        fv::testing::PrintedPdf read = fv::testing::ReadPrintedPdf(*pdf);
        EXPECT_EQ(static_cast<int>(read.texts.size()), pages) << "the preview's pages";
        return read;
    }

    // Page 1 drawn at 60 dpi against the reviewed picture: at most one
    // pixel in 200 may differ by more than a quarter of the grey scale.
    static bool looks_as_reviewed(const fs::path& pdf, const std::string& name) {
        const fs::path picture = fs::path(ORVANE_SOURCE_DIR) / "app/receivables/tests/data/reviewed" / (name + ".png");
        const std::string answer =
            testsupport::compare_page_with_reviewed(pdf, 1, 60, {}, picture, testsupport::PageDifference::Grey);
        EXPECT_TRUE(testsupport::page_share_within(answer, 0.005)) << name << ": " << answer;
        return testsupport::page_share_within(answer, 0.005);
    }

    // The rules under the lines that a page shows: the full-width
    // horizontal drawings below the column headings.
    static int rules(const std::vector<fv::testing::PdfBox>& drawings) {
        int n = 0;
        for (const auto& d : drawings)
            if (d.y1 - d.y0 < 1.5 && d.x1 - d.x0 > fv::testing::Pt(185) && d.y0 > fv::testing::Pt(45)) ++n;
        return n;
    }
    // The lines of a page's text that hold `word`.
    static int lines_with(const std::string& text, const std::string& word) {
        int n = 0;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) n += line.find(word) != std::string::npos;
        return n;
    }
    // A page's text without its blanks: the text layer puts some between
    // half-width and full-width characters.
    static std::string squeezed(const std::string& text) { return std::regex_replace(text, std::regex("\\s+"), ""); }
    // Where `words` stand on a page, blanks aside (npos: not there).
    static std::size_t at(const std::string& page, const std::string& words) {
        return squeezed(page).find(squeezed(words));
    }
    static bool has(const std::string& page, const std::string& words) { return at(page, words) != std::string::npos; }
    // Whether a line of the page holds exactly `words`, blanks aside.
    static bool line_is(const std::string& page, const std::string& words) {
        std::istringstream in(page);
        for (std::string line; std::getline(in, line);)
            if (squeezed(line) == squeezed(words)) return true;
        return false;
    }

    QWidget host_;
    int last_job_ = 0;  // the spooler's job of the last print
};

struct Paging {
    int rows;
    std::vector<int> rules;  // visible rules per page
};

TEST_F(ListPrints, TheBalanceListFillsPagesOf39LinesAndEndsWithTheCountAndTotals) {
    const Paging cases[] = {{0, {1}}, {38, {39}}, {39, {39, 1}}, {40, {39, 2}}};
    for (const Paging& c : cases) {
        SCOPED_TRACE(c.rows);
        rows(c.rows);
        B_Urikake_List_Show();
        auto* screen = pf::Screen::find_screen("B_Urikake_List");
        ASSERT_NE(screen, nullptr);
        const auto pdf = printed([&] { sim::mouse_click(screen->control("B3")); }, "残高一覧表", "Zandaka.cid",
                                 "残高一覧表", c.rows == 40);
        screen->unload();
        settle();
        ASSERT_EQ(pdf.texts.size(), c.rules.size());
        for (std::size_t page = 0; page < pdf.texts.size(); ++page) {
            EXPECT_EQ(rules(pdf.drawings[page]), c.rules[page]) << "page " << page + 1;
            const std::string& text = pdf.texts[page];
            EXPECT_TRUE(has(text, "2009年12月分 作成日 2010/1/15 " + std::to_string(page + 1) + " 頁")) << text;
        }
        const std::string& last = pdf.texts.back();
        const std::int64_t n = c.rows;
        const auto amount = [](std::int64_t v) { return v == 0 ? std::string("0") : Kingaku_Format(v); };
        EXPECT_TRUE(line_is(last, "件数 " + std::to_string(n) + "件 合計 " + amount(1000 * n) + " " + amount(100 * n) +
                                      " " + amount(20000 * n) + " " + amount(1000 * n) + " " + amount(20900 * n)))
            << last;
        if (c.rows > 0) {
            EXPECT_TRUE(line_is(pdf.texts[0], "1 得意先1 1,000 100 20,000 1,000 20,900")) << pdf.texts[0];
            EXPECT_EQ(lines_with(pdf.texts[0], "得意先"), std::min(c.rows, 39) + 1) << "with the heading's";
        }
    }
}

TEST_F(ListPrints, TheOverdueListPrintsTheWholeTableByDateWithItsTotal) {
    const Paging cases[] = {{0, {1}}, {38, {39}}, {39, {39, 1}}, {40, {39, 2}}};
    for (const Paging& c : cases) {
        SCOPED_TRACE(c.rows);
        rows(c.rows);
        QWidget button;
        const auto pdf =
            printed([&] { Mikaishu_List_Print(&button); }, "未回収一覧表", "mikaishu.cid", "未回収一覧", c.rows == 40);
        ASSERT_EQ(pdf.texts.size(), c.rules.size());
        for (std::size_t page = 0; page < pdf.texts.size(); ++page) {
            EXPECT_EQ(rules(pdf.drawings[page]), c.rules[page]) << "page " << page + 1;
            EXPECT_TRUE(has(pdf.texts[page], "作成日 2010/1/15 " + std::to_string(page + 1) + " 頁"));
        }
        const std::string total = c.rows == 0 ? "0" : Kingaku_Format(1234567LL * c.rows);
        EXPECT_TRUE(line_is(pdf.texts.back(), total)) << pdf.texts.back();
        if (c.rows > 0) {
            // By collection date: customer 999 (1 January) first, then the
            // names trimmed and the dates written out.
            EXPECT_TRUE(line_is(pdf.texts[0], "999 客1 2009/01/01 501 3,000 単発請求 0 2009/01/01 1,234,567"))
                << pdf.texts[0];
            EXPECT_EQ(lines_with(pdf.texts[0], "単発請求"), std::min(c.rows, 39));
        }
    }
}

TEST_F(ListPrints, TheExpectedListPrintsByCustomerWithoutATotal) {
    const Paging cases[] = {{0, {0}}, {38, {38}}, {39, {39}}, {40, {39, 1}}};
    for (const Paging& c : cases) {
        SCOPED_TRACE(c.rows);
        rows(c.rows);
        QWidget button;
        const auto pdf =
            printed([&] { KaishuYotei_List_Print(&button); }, "回収予定", "kaishuyotei.cid", "回収予定", c.rows == 40);
        ASSERT_EQ(pdf.texts.size(), c.rules.size());
        for (std::size_t page = 0; page < pdf.texts.size(); ++page)
            EXPECT_EQ(rules(pdf.drawings[page]), c.rules[page]) << "page " << page + 1;
        std::size_t amounts = 0;
        for (const std::string& text : pdf.texts) amounts += lines_with(text, "1,234,567");
        EXPECT_EQ(amounts, 0u) << "no unpaid amounts, no total";
        if (c.rows > 0) {
            // By customer code: the highest number of the table comes first.
            const std::string& first = pdf.texts[0];
            const auto line_of = [](int i) {
                return std::to_string(1000 - i) + " 客" + std::to_string(i) + " 2009/01/01";
            };
            EXPECT_LT(at(first, line_of(c.rows)), at(first, line_of(c.rows - 1))) << first;
        }
    }
}

TEST_F(ListPrints, TheCollectionListsPrintTheWholeTableWhateverTheSearch) {
    data(R"(
INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, ZAN, KSITE) VALUES
  (5, 'O''Neil花店', 1, 1, 1000, 10), (6, '遅延商会', 1, 0, 2000, 0);
INSERT INTO T_SEIKYU (SNO, TSCD, SMDATE, CNNAME, TOTAL, SKHOHO) VALUES
  (11, 5, '2009-12-31', 'O''Neil花店', 1000, 1), (12, 6, '2009-11-30', '遅延商会', 2000, 0);)");
    testsupport::write_file(pf / "Folivra" / "Data" / "mikaishu.cid", "an earlier document");
    Mikaishu_Show();
    auto* screen = pf::Screen::find_screen("B_MiKaishu_List");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(sim::wait_active(screen));
    focus(screen->control("In_Tsname"));
    type("遅延");
    focus(screen->control("In_Tscd"));
    const auto pdf =
        printed([&] { sim::mouse_click(screen->control("B4")); }, "未回収一覧表", "mikaishu.cid", "未回収一覧");
    ASSERT_EQ(pdf.texts.size(), 1u);
    const std::string& text = pdf.texts[0];
    EXPECT_LT(at(text, "6 遅延商会 2009/11/30 12 2,000 繰越請求 0 2009/11/30 2,000"),
              at(text, "5 O'Neil花店 2009/12/31 11 1,000 単発請求 10 2010/01/10 1,000"))
        << text;
    EXPECT_TRUE(line_is(text, "3,000")) << "the total of both";
    EXPECT_NE(testsupport::read_file(pf / "Folivra" / "Data" / "mikaishu.cid"), "an earlier document");
}

// While it lives, no file of this process can grow beyond `bytes`: a write
// past it fails instead of ending the process.
class File_Size_Limit {
public:
    explicit File_Size_Limit(std::uintmax_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~File_Size_Limit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_);
    }

private:
    rlimit before_{};
    void (*signal_)(int) = nullptr;
};

// The document of 80 rows is larger than that of 40, and the engine writes
// the file when the document ends: the write error is told above the
// button, no preview shows a broken document, and the next print works.
TEST_F(ListPrints, ADocumentThatCannotBeStoredIsToldAndNotPreviewed) {
    rows(40);
    QWidget button;
    const fs::path document = pf / "Folivra" / "Data" / "mikaishu.cid";
    ASSERT_EQ(printed([&] { Mikaishu_List_Print(&button); }, "未回収一覧表", "mikaishu.cid", "未回収一覧").texts.size(),
              2u);
    const std::uintmax_t size_of_40 = fs::file_size(document);

    rows(80);
    pf::DialogScript script;
    std::string message;
    balloon(script, &message);
    {
        File_Size_Limit limit(size_of_40);
        Mikaishu_List_Print(&button);
    }
    EXPECT_EQ(message, "フォリブラドキュメントファイルライトエラー");
    ASSERT_EQ(script.shown().size(), 1u) << "no preview after the message";

    const auto pdf = printed([&] { Mikaishu_List_Print(&button); }, "未回収一覧表", "mikaishu.cid", "未回収一覧");
    ASSERT_EQ(pdf.texts.size(), 3u);
    EXPECT_TRUE(line_is(pdf.texts[2], Kingaku_Format(1234567LL * 80))) << pdf.texts[2];
}

// Another terminal holding the file a list is read from: the print stops
// before any page and the shop reads, in its own words, which file is held
// (the library's English goes to the log); no preview opens.
TEST_F(ListPrints, AFileAnotherTerminalHoldsIsNamedInTheShopsWords) {
    rows(3);
    B_Urikake_List_Show();
    auto* screen = pf::Screen::find_screen("B_Urikake_List");
    ASSERT_NE(screen, nullptr);
    QWidget button;
    struct Case {
        const char* what;
        std::function<void()> print;
        fs::path held;
        const char* told;
    };
    const Case cases[] = {
        {"the balance list", [&] { sim::mouse_click(screen->control("B3")); }, data_mdb(),
         "他の端末がデータを使用中です。（DATA.mdb）"},
        {"the overdue list", [&] { Mikaishu_List_Print(&button); }, temp_mdb(),
         "他の端末がデータを使用中です。（Temp.Mdb）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pf::DialogScript script;
        std::string message;
        balloon(script, &message);
        ASSERT_TRUE(platform::log::open(root.path() / "Orvane.log"));
        {
            testsupport::HeldDatabaseLock other_terminal(c.held, testsupport::HeldDatabaseLock::Kind::Exclusive);
            c.print();
        }
        platform::log::close();
        EXPECT_EQ(message, c.told);
        EXPECT_EQ(script.shown().size(), 1u) << "no preview after the message";
        const std::string log = testsupport::read_file(root.path() / "Orvane.log");
        EXPECT_NE(log.find("database is locked"), std::string::npos) << log;
        fs::remove(root.path() / "Orvane.log");
    }
    screen->unload();
    settle();
}

// ---- The longest values each list prints

// A customer's name of 120 full-width characters (the longest the customer
// screen takes), a code and an invoice number of ten digits, a billing
// method of 50 full-width characters (as long as a code master's name), a
// site of three digits, amounts of -2,147,483,647, a balance that many
// months have grown past the money range, and totals beyond
// -999,999,999,999 (465 amounts at the edge and that balance): every one
// printed whole on its line, with its sign.
class BoundaryPrints : public ListPrints {
protected:
    static std::string long_name() {
        std::string name;
        for (int i = 0; i < 12; ++i) name += "鈴木フラワー株式会社";
        return name;
    }
    static std::string long_method() {
        std::string name;
        for (int i = 0; i < 5; ++i) name += "口座振替集金代行手数料";
        return name.substr(0, 50 * 3);  // 50 characters of three UTF-8 bytes
    }
    // The per-line amounts of the 466 lines: 465 of the lowest, then the
    // balance that brings the total to -1,999,999,999,998.
    static constexpr const char* kAmount = "(CASE WHEN i <= 465 THEN -2147483647 ELSE -1001420104143 END)";
    static constexpr const char* kBalance = "-1,001,420,104,143";
    static constexpr const char* kTotal = "-1,999,999,999,998";
    static std::string numbered(int count) {
        return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(count) +
               ") ";
    }

    // The PDF the program handed to the spooler for the last print.
    fs::path handed() {
        EXPECT_TRUE(testsupport::wait_for([&] { return testsupport::print_job_finished(last_job_); }));
        const fs::path pdf = root.path() / ("handed-" + std::to_string(last_job_) + ".pdf");
        if (fv::testing::SaveHandedPdf(last_job_, pdf)) return pdf;
        ADD_FAILURE() << "the spooler kept no document of job " << last_job_;
        return {};
    }
    static std::string text_of(const fs::path& pdf, int page, const char* mode) {
        const std::string n = std::to_string(page + 1);
        return testsupport::run({"pdftotext", mode, "-f", n, "-l", n, pdf.string(), "-"}).out;
    }
    // Whether `number` stands whole on one line of `text`: not split over
    // two lines, nor cut to fewer digits.
    static bool whole(const std::string& text, const std::string& number) {
        const std::string quoted = std::regex_replace(number, std::regex(R"([.^$|()\[\]{}*+?\\-])"), R"(\$&)");
        return std::regex_search(text, std::regex("(^|[^0-9,])" + quoted + "($|[^0-9,])", std::regex::multiline));
    }
    // Checks page `page` of `pdf`: every number of `numbers` whole, the long
    // name and `texts` whole, nothing drawn over or across a line; its
    // picture saved.
    void check_page(const fs::path& pdf, int page, const std::vector<std::string>& numbers, const std::string& picture,
                    bool with_name = true, const std::vector<std::string>& texts = {}) {
        SCOPED_TRACE(picture);
        const std::string laid_out = text_of(pdf, page, "-layout");
        for (const std::string& number : numbers) EXPECT_TRUE(whole(laid_out, number)) << number << "\n" << laid_out;
        if (with_name) {
            EXPECT_TRUE(has(text_of(pdf, page, "-raw"), long_name())) << text_of(pdf, page, "-raw");
        }
        for (const std::string& text : texts)
            EXPECT_TRUE(has(text_of(pdf, page, "-raw"), text)) << text << "\n" << text_of(pdf, page, "-raw");
        EXPECT_EQ(fv::testing::TextLayoutFaults(pdf, page), "");
        const fs::path png = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output" / "boundary" / (picture + ".png");
        EXPECT_TRUE(fv::testing::SavePagePicture(pdf, page, png)) << png;
    }
};

TEST_F(BoundaryPrints, TheBalanceListPrintsTheLongestValuesAndTotalsWhole) {
    // The highest code, with the long name, prints last; customer 465 brings
    // the rest of the totals.
    data("DELETE FROM T_URIKAKE; DELETE FROM M_TOKUISAKI;" + numbered(466) +
         "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, ZAN) "
         "SELECT CASE WHEN i = 466 THEN 2147483647 ELSE i END, CASE WHEN i = 466 THEN '" +
         long_name() + "' ELSE '得意先' || i END, 1, 0 FROM n;" +
         "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU) "
         "SELECT TSCD, '2009-12-01', a, a, a, a, a, 0 FROM (SELECT TSCD, CASE WHEN TSCD = 465 THEN -1001420104143 "
         "ELSE -2147483647 END AS a FROM M_TOKUISAKI);");
    B_Urikake_List_Show();
    auto* screen = pf::Screen::find_screen("B_Urikake_List");
    ASSERT_NE(screen, nullptr);
    const auto pdf =
        printed([&] { sim::mouse_click(screen->control("B3")); }, "残高一覧表", "Zandaka.cid", "残高一覧表");
    screen->unload();
    settle();
    ASSERT_EQ(pdf.texts.size(), 12u);
    const fs::path document = handed();
    ASSERT_FALSE(document.empty());
    check_page(document, 11, {"2147483647", "-2,147,483,647", kBalance, kTotal, "466"}, "売掛残高一覧表");
}

TEST_F(BoundaryPrints, TheCollectionListsPrintTheLongestValuesAndTotalWhole) {
    struct List {
        void (*print)(QWidget*);
        const char* title;
        const char* document;
        const char* name;
        int lines;
        std::vector<std::string> numbers;
    };
    const List lists[] = {
        {Mikaishu_List_Print,
         "未回収一覧表",
         "mikaishu.cid",
         "未回収一覧",
         466,
         {"2147483647", "2,147,483,647", "-2,147,483,647", "999", kTotal}},
        {KaishuYotei_List_Print, "回収予定", "kaishuyotei.cid", "回収予定", 1, {"2147483647", "2,147,483,647", "999"}},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.name);
        // Line 1 holds every longest value; the other lines bring the total.
        temp("DELETE FROM W_MIKAISHU;" + numbered(list.lines) +
             "INSERT INTO W_MIKAISHU (TSCD, TSNAME, SKDATE, SNO, SKIN, SKHOHONM, SKSITE, KYDATE, MKIN) "
             "SELECT CASE WHEN i = 1 THEN 2147483647 ELSE i END, CASE WHEN i = 1 THEN '" +
             long_name() + "' ELSE '客' || i END, '2009-12-31', CASE WHEN i = 1 THEN 2147483647 ELSE i END, " +
             "2147483647, '" + long_method() + "', 999, CASE WHEN i = 1 THEN '2009-01-01' ELSE '2009-12-31' END, " +
             kAmount + " FROM n;");
        QWidget button;
        const auto pdf = printed([&] { list.print(&button); }, list.title, list.document, list.name);
        ASSERT_FALSE(pdf.texts.empty());
        const fs::path document = handed();
        ASSERT_FALSE(document.empty());
        std::vector<std::string> first_page = list.numbers;
        if (list.lines > 1) first_page.pop_back();  // the total comes last
        check_page(document, 0, first_page, list.name, true, {long_method()});
        if (list.lines > 1) {
            const int last = static_cast<int>(pdf.texts.size()) - 1;
            for (const char* number : {kBalance, kTotal})
                EXPECT_TRUE(whole(text_of(document, last, "-layout"), number)) << text_of(document, last, "-layout");
            EXPECT_EQ(fv::testing::TextLayoutFaults(document, last), "");
        }
    }
}

// A customer's name of Latin words on each of the three lists, in the
// column that wraps a long name onto more lines of its row: every word
// stands on one line of the page (pdftotext -raw, a line of the page a
// line), the name whole.
TEST_F(BoundaryPrints, LatinWordsOfACustomersNameStandWholeOnTheListsLines) {
    const std::string name =
        "Aoyama Garden Rose Flower Shop Company Limited Minami Head Office Accounts Section Yamada Hanako";
    const auto words_cut = [&](const fs::path& document) {
        std::vector<std::string> lines;
        std::istringstream raw(text_of(document, 0, "-raw"));
        for (std::string line; std::getline(raw, line);) lines.push_back(line);
        return fv::testing::WordsCut(name, lines);
    };
    data(
        "DELETE FROM T_URIKAKE; DELETE FROM M_TOKUISAKI;"
        "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, ZAN) VALUES (1, '" +
        name +
        "', 1, 0);"
        "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU) "
        "VALUES (1, '2009-12-01', 1000, 0, 0, 0, 1000, 0);");
    B_Urikake_List_Show();
    auto* screen = pf::Screen::find_screen("B_Urikake_List");
    ASSERT_NE(screen, nullptr);
    printed([&] { sim::mouse_click(screen->control("B3")); }, "残高一覧表", "Zandaka.cid", "残高一覧表");
    screen->unload();
    settle();
    const fs::path balances = handed();
    ASSERT_FALSE(balances.empty());
    EXPECT_EQ(words_cut(balances), "") << text_of(balances, 0, "-raw");
    EXPECT_EQ(fv::testing::TextLayoutFaults(balances, 0), "");

    temp(
        "DELETE FROM W_MIKAISHU; INSERT INTO W_MIKAISHU (TSCD, TSNAME, SKDATE, SNO, SKIN, SKHOHONM, SKSITE, KYDATE, "
        "MKIN) VALUES (1, '" +
        name + "', '2009-12-31', 1, 1000, 'Bank Transfer', 30, '2009-12-31', 1000);");
    const std::pair<void (*)(QWidget*), std::array<const char*, 3>> lists[] = {
        {Mikaishu_List_Print, {"未回収一覧表", "mikaishu.cid", "未回収一覧"}},
        {KaishuYotei_List_Print, {"回収予定", "kaishuyotei.cid", "回収予定"}},
    };
    for (const auto& [print, names] : lists) {
        SCOPED_TRACE(names[2]);
        QWidget button;
        printed([&] { print(&button); }, names[0], names[1], names[2]);
        const fs::path document = handed();
        ASSERT_FALSE(document.empty());
        EXPECT_EQ(words_cut(document), "") << text_of(document, 0, "-raw");
        EXPECT_EQ(fv::testing::TextLayoutFaults(document, 0), "");
    }
}

// The payment list prints through the grid's own print: the largest
// payments of either sign in 入金額 and 合計 print whole, inside their cells;
// the longest customer name, account holder, payment method and note the
// screens take print whole on more lines of a taller row, at a readable
// size, none running into its neighbour.
TEST_F(BoundaryPrints, ThePaymentListPrintsTheLongestValuesWholeAndReadable) {
    if (pf::default_printer_name().empty()) GTEST_SKIP() << "no default printer: run scripts/test-services first";
    const std::string koza = "スズキフラワーカブシキガイシャダイヒョウ";  // 20 characters
    std::string method, note;
    for (int i = 0; i < 5; ++i) method += "口座振替集金代行手数";  // 50 characters
    for (int i = 0; i < 15; ++i) note += "一月分花代お届け料込";   // 150 characters
    data("INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KOZA, KSHOHO, ZAN) VALUES (1, '" + long_name() + "', '" + koza +
         "', 1, 0), (2, '鈴木商店', 'ｽｽﾞｷ', 1, 0); INSERT INTO M_NYHOHO (NYHOHO, NYHOHONM) VALUES (13, '" + method +
         "'); DELETE FROM T_NYUKIN; INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO) VALUES "
         "(5, 1, '2010-01-10', 13, 2147483647, 0, '" +
         note + "'), (6, 2, '2010-01-11', 1, -2147483647, 0, '');");
    B_Nyukin_List_Show();
    auto* list = dynamic_cast<B_Nyukin_List*>(pf::Screen::find_screen("B_Nyukin_List"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(sim::wait_active(list));
    sim::mouse_click(list->control("In_Rd", 2));  // every payment
    settle();
    pf::DialogScript script;
    answer(script, 0);
    const auto submitted = fs::file_time_type::clock::now();
    sim::mouse_click(list->control("B4"));
    last_job_ = list->vaSpread1()->Print_Job_Id();
    ASSERT_GT(last_job_, 0);
    const fs::path document = handed();
    testsupport::take_printed_pdf(last_job_, root.path(), submitted);  // the queue's copy, out of the way
    list->unload();
    settle();
    ASSERT_FALSE(document.empty());
    check_page(document, 0, {"2,147,483,647", "-2,147,483,647"}, "入金一覧");
    const std::string raw = text_of(document, 0, "-raw");
    for (const std::string& value : {koza, method, note}) EXPECT_TRUE(has(raw, value)) << value << "\n" << raw;
    EXPECT_GE(fv::testing::SmallestTextSize(document, 0), 5.0);
    EXPECT_TRUE(looks_as_reviewed(document, "入金一覧"));
}

}  // namespace
