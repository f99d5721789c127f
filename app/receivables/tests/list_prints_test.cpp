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
#include <csignal>
#include <filesystem>
#include <regex>

#include "app/core/database_paths.h"
#include "app/core/print_preview.h"
#include "app/core/tests/report_fixture.h"
#include "app/core/value_routines.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/receivables/b_urikake_list.h"
#include "app/receivables/collection_list_print.h"
#include "app/receivables/collection_lists.h"
#include "app/receivables/tests/screen_fixture.h"
#include "controls/draw/tests/printed_pdf.h"
#include "platform/forms/dialog_script.h"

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
        script.act([&](QWidget& window) {
            auto& view = static_cast<Print_View&>(window);
            caption = view.windowTitle().toStdString();
            const Object_Ref shown = view.FvView()->get("FvDocument").to_dispatch();
            pages = shown->get("AllPages").to_i4();
            stored_name = shown->get("DocumentName").to_string();
            pf::click_control(view, "B1");
        });
        const auto submitted = fs::file_time_type::clock::now();
        print();
        EXPECT_EQ(script.unanswered(), 0u);
        EXPECT_EQ(caption, " 印刷ﾌﾟﾚﾋﾞｭｰ -- " + title + " --");
        EXPECT_EQ(stored_name, name);
        EXPECT_EQ(Preview_Rec.Printer, "Orvane_PDF");
        EXPECT_TRUE(fs::exists(pf / "Folivra" / "Data" / document));
        // The spooler names the job by the preview's title, or by the
        // document's name where the drawing control prints for the viewer.
        const int job = std::max(fv::testing::LatestJobTitled(title), fv::testing::LatestJobTitled(name));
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
        const auto r = testsupport::run_python(
            "import sys, subprocess, io\n"
            "from PIL import Image, ImageChops\n"
            "page = subprocess.run(['pdftoppm', '-r', '60', '-f', '1', '-l', '1', '-png', sys.argv[1]],\n"
            "                      capture_output=True, check=True).stdout\n"
            "a = Image.open(io.BytesIO(page)).convert('L')\n"
            "b = Image.open(sys.argv[2]).convert('L')\n"
            "if a.size != b.size: print('size', a.size, b.size); sys.exit()\n"
            "d = ImageChops.difference(a, b).point(lambda v: 255 if v > 64 else 0)\n"
            "print(d.histogram()[255] / (a.size[0] * a.size[1]) <= 0.005, d.histogram()[255])\n",
            {pdf.string(), picture.string()});
        EXPECT_EQ(r.out.rfind("True", 0), 0u) << name << ": " << r.out;
        return r.out.rfind("True", 0) == 0;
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

}  // namespace
