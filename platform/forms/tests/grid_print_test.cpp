// The grid's own print-out on the real default printer (the local CUPS PDF
// queue that scripts/test-services starts), read back with pdfinfo and
// pdftotext: page header and rows present, page count as announced.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPrinter>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "platform/db/database.h"
#include "platform/forms/application.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/grid_model.h"
#include "platform/forms/grid_print.h"
#include "testsupport/testsupport.h"

namespace pf = platform::forms;
namespace db = platform::db;
namespace fs = std::filesystem;

namespace {

std::string default_queue() {
    const testsupport::ProcessResult r = testsupport::run({"lpstat", "-d"});
    const std::string marker = "system default destination: ";
    const auto at = r.out.find(marker);
    if (r.exit_code != 0 || at == std::string::npos) return {};
    std::string name = r.out.substr(at + marker.size());
    while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
    return name;
}

// Whether the queue's folder holds a PDF whose name starts with `title`
// (the queue names its files after the job's title).
bool printed_with_title(const std::string& title) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(testsupport::pdf_queue_folder(), ec))
        if (e.path().filename().string().starts_with(title)) return true;
    return false;
}

// Prints a small file through the queue with lp and waits for it: the queue
// prints its jobs one after the other, so whatever was sent to it before has
// been printed too. Its PDF is moved into `into`.
void print_marker_and_wait(const std::string& queue, const fs::path& into) {
    const auto submitted = fs::file_time_type::clock::now();
    testsupport::write_file(into / "marker.txt", "marker\n");
    const testsupport::ProcessResult lp =
        testsupport::run({"lp", "-d", queue, "-t", "marker", (into / "marker.txt").string()});
    // "request id is <queue>-<id> (1 file(s))"
    const auto dash = lp.out.find(queue + "-");
    ASSERT_EQ(lp.exit_code, 0) << lp.out;
    ASSERT_NE(dash, std::string::npos) << lp.out;
    const int id = std::atoi(lp.out.c_str() + dash + queue.size() + 1);
    ASSERT_TRUE(testsupport::take_printed_pdf(id, into, submitted)) << "the marker job " << id << " printed nothing";
}

int pdf_pages(const fs::path& pdf) {
    const std::string info = testsupport::run({"pdfinfo", pdf.string()}).out;
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// Each span of text on the PDF's pages with its size as drawn (the font's
// size through the page's transformation), read with PyMuPDF.
std::vector<std::pair<double, std::string>> span_sizes(const fs::path& pdf) {
    const testsupport::ProcessResult r = testsupport::run_python(R"(
import sys, fitz
document = fitz.open(sys.argv[1])
for page in document:
    for block in page.get_text("dict")["blocks"]:
        for line in block.get("lines", []):
            for span in line["spans"]:
                if span["text"].strip():
                    print("%.6f %s" % (span["size"], span["text"].strip()))
)",
                                                                 {pdf.string()});
    EXPECT_EQ(r.exit_code, 0) << r.out;
    std::vector<std::pair<double, std::string>> spans;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);) {
        const auto space = line.find(' ');
        if (space != std::string::npos) spans.emplace_back(std::atof(line.c_str()), line.substr(space + 1));
    }
    EXPECT_FALSE(spans.empty()) << "no text read back from " << pdf;
    return spans;
}

class GridPrintTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pf::ensure_application();
        queue = default_queue();
        if (queue.empty()) return;
        // The PDF queue turns jobs into PostScript and back; the cairo
        // renderer keeps the text readable for pdftotext.
        testsupport::run({"lpadmin", "-p", queue, "-o", "pdftops-renderer-default=pdftocairo"});
    }

    void SetUp() override {
        if (queue.empty()) GTEST_SKIP() << "no default printer: run scripts/test-services first";
        db::Database d(file, db::OpenMode::Create);
        d.execute("CREATE TABLE C (TSCD INTEGER PRIMARY KEY, TSNAME TEXT, ZAN INTEGER, FLG INTEGER)");
        data.Set_ConnectionString(file.string());
        data.Set_RecordSource("SELECT * FROM C ORDER BY TSCD");
        grid.Set_Columns({{"コード", "TSCD", 7.5, pf::GridCellKind::Number, pf::rgb(255, 236, 223)},
                          {"得意先名", "TSNAME", 26.12},
                          {"売掛残", "ZAN", 9.25, pf::GridCellKind::Amount},
                          {"済", "FLG", 3, pf::GridCellKind::CheckBox}});
        grid.Set_DataSource(&data);
        grid.Set_PrintMarginLeft(720);
        grid.Set_PrintMarginTop(720);
        grid.Set_PrintMarginRight(720);
        grid.Set_PrintAbortMsg("印刷の中止");
        grid.Set_PrintHeader("得意先一覧表                    [2010/01/15 金]");
        // The queue names its files after the job: one name per test, so
        // that tests printing at the same time tell their files apart.
        job = "gridprint-" + dir.path().filename().string();
        grid.Set_PrintJobName(job);
    }

    void add_customers(int count) {
        db::Database d(file);
        auto tx = d.begin();
        for (int i = 1; i <= count; ++i)
            d.execute("INSERT INTO C VALUES (?, ?, ?, ?)", {std::int64_t{i}, "顧客" + std::to_string(i) + "ｻﾏ",
                                                            std::int64_t{i * 1234567}, std::int64_t{i % 2 ? -1 : 0}});
        tx.commit();
        data.Refresh();
    }

    static inline std::string queue;
    std::string job;
    testsupport::TempDir dir;
    fs::path file = dir / "c.db";
    pf::GridDataControl data;
    pf::Grid grid;
};

TEST_F(GridPrintTest, PrintsHeaderAndEveryRowOnTheAnnouncedNumberOfPages) {
    add_customers(150);
    const int pages = grid.PrintPageCount();
    ASSERT_GE(pages, 2) << "150 rows do not fit one page";

    const auto submitted = fs::file_time_type::clock::now();
    ASSERT_TRUE(grid.PrintSheet());
    ASSERT_GT(grid.Print_Job_Id(), 0);
    const std::optional<fs::path> pdf = testsupport::take_printed_pdf(grid.Print_Job_Id(), dir.path(), submitted);
    ASSERT_TRUE(pdf) << "the queue wrote no PDF for job " << grid.Print_Job_Id();
    EXPECT_EQ(pdf_pages(*pdf), pages);

    const std::string text = testsupport::run({"pdftotext", "-layout", pdf->string(), "-"}).out;
    EXPECT_EQ(occurrences(text, "得意先一覧表"), static_cast<std::size_t>(pages)) << "the header on every page";
    // The test queue turns the job into PostScript and back; that round trip
    // loses the text (not the look) of the first digits drawn on page 1, so
    // the dated header is read back from the later pages.
    EXPECT_GE(occurrences(text, "[2010/01/15 金]"), static_cast<std::size_t>(pages - 1));
    EXPECT_EQ(occurrences(text, "金]"), static_cast<std::size_t>(pages));
    EXPECT_EQ(occurrences(text, "得意先名"), static_cast<std::size_t>(pages)) << "column headers on every page";
    for (int i : {1, 2, 75, 149, 150}) {
        EXPECT_EQ(occurrences(text, "顧客" + std::to_string(i) + "ｻﾏ"), 1u) << "row " << i << " printed once";
    }
    EXPECT_NE(text.find("1,234,567"), std::string::npos);
    EXPECT_NE(text.find("185,185,050"), std::string::npos) << "amount of row 150";
}

TEST_F(GridPrintTest, EmptyGridPrintsOnePageWithTheHeaders) {
    data.Refresh();
    EXPECT_EQ(grid.PrintPageCount(), 1);
    const auto submitted = fs::file_time_type::clock::now();
    ASSERT_TRUE(grid.PrintSheet());
    const std::optional<fs::path> pdf = testsupport::take_printed_pdf(grid.Print_Job_Id(), dir.path(), submitted);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf_pages(*pdf), 1);
    const std::string text = testsupport::run({"pdftotext", pdf->string(), "-"}).out;
    EXPECT_NE(text.find("得意先一覧表"), std::string::npos);
    EXPECT_NE(text.find("売掛残"), std::string::npos);
}

TEST_F(GridPrintTest, StoppedPrintSendsNothingToThePrinter) {
    add_customers(150);
    int seen = 0;
    QObject::connect(&grid, &pf::Grid::PrintProgress, [&](int page, int) {
        seen = page;
        grid.Print_Abort();
    });
    EXPECT_FALSE(grid.PrintSheet());
    EXPECT_EQ(seen, 1) << "stopped after the first page";
    EXPECT_EQ(grid.Print_Job_Id(), 0);
    print_marker_and_wait(queue, dir.path());
    EXPECT_FALSE(printed_with_title(job)) << "an abandoned job reaches no printer";
}

// A name holding the shop's line break prints whole: the break is one
// space, measured as wide as it is drawn, so that the end of a name that
// just fits its cell is not cut at the cell's edge. The names end at every
// place near that edge, a character further each.
TEST_F(GridPrintTest, ANameWithTheShopsLineBreakPrintsWhole) {
    std::vector<std::string> printed_names;
    {
        db::Database d(file);
        auto tx = d.begin();
        for (int k = 6; k <= 18; ++k) {
            std::string head = std::to_string(k) + "号";
            for (int i = 0; i < k; ++i) head += "営";
            d.execute("INSERT INTO C VALUES (?, ?, ?, ?)",
                      {std::int64_t{k}, head + "\r\n御中", std::int64_t{k}, std::int64_t{0}});
            printed_names.push_back(head + "御中");
        }
        tx.commit();
    }
    data.Refresh();
    const auto submitted = fs::file_time_type::clock::now();
    ASSERT_TRUE(grid.PrintSheet());
    const std::optional<fs::path> pdf = testsupport::take_printed_pdf(grid.Print_Job_Id(), dir.path(), submitted);
    ASSERT_TRUE(pdf) << "the queue wrote no PDF for job " << grid.Print_Job_Id();
    std::string text = testsupport::run({"pdftotext", pdf->string(), "-"}).out;
    std::erase(text, ' ');
    std::erase(text, '\n');
    for (const std::string& name : printed_names) EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
    // A cut character is still read as text: its box tells. Each ends
    // inside its cell's padding (a sixth of a row of 9 points, about 2.4
    // points), which the drawing clips to.
    const testsupport::ProcessResult cut = testsupport::run_python(R"(
import sys, fitz
document = fitz.open(sys.argv[1])
page = document[0]
cells = [fitz.Rect(item[1]) for d in page.get_drawings() for item in d["items"] if item[0] == "re"]
for block in page.get_text("rawdict")["blocks"]:
    for line in block.get("lines", []):
        for span in line["spans"]:
            for c in span["chars"]:
                r = fitz.Rect(c["bbox"])
                centre = fitz.Point((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2)
                around = [cell for cell in cells if cell.contains(centre)]
                if c["c"].strip() and around:
                    cell = min(around, key=lambda cell: cell.width * cell.height)
                    if r.x1 > cell.x1 - 1.5:
                        print("%s at %.1f,%.1f reaches %.2f of the cell's edge" % (c["c"], r.x0, r.y0, cell.x1 - r.x1))
)",
                                                                   {pdf->string()});
    ASSERT_EQ(cut.exit_code, 0) << cut.out;
    EXPECT_EQ(cut.out, "");
}

// The layout alone: rows per page follow the paper and the margins, and the
// page count is the rows divided up, at least one page.
TEST(GridPrintLayout, PageCountFollowsRowsAndMargins) {
    pf::ensure_application();
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pf::GridModel model;
    model.set_columns({{"コード", "", 7.5}, {"名", "", 26.12}});
    const QRectF paper = pdf.pageLayout().fullRectPixels(pdf.resolution()).toRectF();

    pf::GridPrintSettings narrow;
    narrow.header = "一覧表";
    const pf::GridPrintLayout layout(model, narrow, QFont(), pdf, paper);
    const int per_page = layout.rows_per_page();
    ASSERT_GT(per_page, 20);
    EXPECT_DOUBLE_EQ(layout.scale, 1.0) << "a narrow sheet is not shrunk";
    for (auto [rows, pages] : {std::pair{0, 1}, {1, 1}, {per_page, 1}, {per_page + 1, 2}, {3 * per_page, 3}}) {
        model.set_max_rows(rows);
        EXPECT_EQ(pf::GridPrintLayout(model, narrow, QFont(), pdf, paper).pages(model).size(),
                  static_cast<std::size_t>(pages))
            << rows;
    }

    pf::GridPrintSettings wide_margins = narrow;
    wide_margins.margin_top = wide_margins.margin_bottom = 2880;
    EXPECT_LT(pf::GridPrintLayout(model, wide_margins, QFont(), pdf, paper).rows_per_page(), per_page);

    model.set_columns({{"広い", "", 400}});
    const pf::GridPrintLayout wide(model, narrow, QFont(), pdf, paper);
    EXPECT_LT(wide.scale, 1.0) << "a sheet wider than the paper is shrunk to fit";
    EXPECT_GT(wide.rows_per_page(), per_page) << "and more rows fit";
}

// A text a little too wide for its cell is set smaller on its line; one far
// too wide is set at the smallest readable size on as many lines as it
// needs, each within the cell, all of it there; its row grows taller and a
// page holds fewer such rows. A figure goes a little smaller still before
// it is split.
TEST(GridPrintLayout, TextsTooWideForTheirCellsStayReadableAndWhole) {
    pf::ensure_application();
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    const QRectF paper = pdf.pageLayout().fullRectPixels(pdf.resolution()).toRectF();
    pf::GridModel model;
    // A little wider than the paper, so that the table is shrunk too.
    model.set_columns({{"金額", "", 30, pf::GridCellKind::Amount}, {"得意先名", "", 12}, {"備考", "", 100}});
    const pf::GridPrintLayout layout(model, pf::GridPrintSettings{}, QFont("IPAGothic"), pdf, paper);
    ASSERT_LT(layout.scale, 1.0);
    ASSERT_GT(layout.cell_font.pointSizeF() * layout.scale, pf::GridPrintLayout::kSmallestTextPoints);
    const QFontMetricsF cell(layout.cell_font, &pdf);
    const double name_width = layout.col_widths[1] - 2 * layout.cell_padding;

    QString name;  // a little wider than its cell
    while (cell.horizontalAdvance(name) < name_width * 1.1) name += QStringLiteral("花");
    QString long_name;  // far too wide
    for (int i = 0; i < 12; ++i) long_name += QStringLiteral("鈴木フラワー株式会社");

    const pf::GridCellText shrunk = layout.cell_text(1, name);
    EXPECT_EQ(shrunk.lines, std::vector<QString>{name});
    EXPECT_LT(shrunk.font.pointSizeF(), layout.cell_font.pointSizeF());
    EXPECT_GE(pf::drawn_points(shrunk.font, pdf) * layout.scale, pf::GridPrintLayout::kSmallestTextPoints - 1e-9);

    const pf::GridCellText wrapped = layout.cell_text(1, long_name);
    const double wrapped_points = pf::drawn_points(wrapped.font, pdf) * layout.scale;
    EXPECT_GE(wrapped_points, pf::GridPrintLayout::kSmallestTextPoints - 1e-9);
    EXPECT_LT(wrapped_points, pf::GridPrintLayout::kSmallestTextPoints + 0.25);
    ASSERT_GT(wrapped.lines.size(), 3u);
    QString joined;
    for (const QString& line : wrapped.lines) {
        EXPECT_LE(QFontMetricsF(wrapped.font, &pdf).horizontalAdvance(line), name_width) << line.toStdString();
        joined += line;
    }
    EXPECT_EQ(joined, long_name);

    const pf::GridCellText fits = layout.cell_text(0, QStringLiteral("-2,147,483,647"), true);
    EXPECT_EQ(fits.font.pointSizeF(), layout.cell_font.pointSizeF());
    EXPECT_EQ(fits.lines.size(), 1u);

    // A figure that holds on one line only below the smallest size of a
    // text: smaller, but whole on its line.
    const double printed = layout.cell_font.pointSizeF() * layout.scale;
    const double figure_width = layout.col_widths[0] - 2 * layout.cell_padding;
    QString figure = QStringLiteral("1");
    while (cell.horizontalAdvance(figure) < figure_width * printed / 5.5) figure += QStringLiteral("9");
    const pf::GridCellText small_figure = layout.cell_text(0, figure, true);
    EXPECT_EQ(small_figure.lines, std::vector<QString>{figure});
    EXPECT_GE(pf::drawn_points(small_figure.font, pdf) * layout.scale,
              pf::GridPrintLayout::kSmallestFigurePoints - 1e-9);
    EXPECT_LT(pf::drawn_points(small_figure.font, pdf) * layout.scale, pf::GridPrintLayout::kSmallestTextPoints);
    EXPECT_GT(layout.cell_text(0, figure).lines.size(), 1u) << "as a text it would take two lines";

    // Rows of the long name: taller, fewer to a page. The pages are filled
    // by the heights the rows are drawn in: each holds its rows, and the
    // next row would not have fitted.
    EXPECT_GT(layout.row_height_for({fits, wrapped}), layout.row_height * 3);
    EXPECT_DOUBLE_EQ(layout.row_height_for({fits, shrunk}), layout.row_height);
    model.set_max_rows(layout.rows_per_page());
    const pf::GridPrintSettings settings;
    EXPECT_EQ(pf::GridPrintLayout(model, settings, QFont("IPAGothic"), pdf, paper).pages(model).size(), 1u);
    for (int r = 1; r <= model.max_rows(); r += 3) model.set_text(2, r, long_name.toStdString());
    for (int r = 2; r <= model.max_rows(); r += 3) model.set_text(2, r, name.toStdString());
    const pf::GridPrintLayout filled(model, settings, QFont("IPAGothic"), pdf, paper);
    const auto pages = filled.pages(model);
    ASSERT_GT(pages.size(), 1u);
    EXPECT_EQ(pages.front().first, 1);
    EXPECT_EQ(pages.back().second, model.max_rows());
    const double room = (filled.content.height() - filled.header_height) / filled.scale -
                        filled.row_height_for(filled.row_texts(model, 0));
    auto drawn_height = [&](int r) { return filled.row_height_for(filled.row_texts(model, r)); };
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p > 0) {
            EXPECT_EQ(pages[p].first, pages[p - 1].second + 1);
        }
        double used = 0;
        for (int r = pages[p].first; r <= pages[p].second; ++r) used += drawn_height(r);
        EXPECT_LE(used, room + 1e-6) << "page " << p + 1;
        if (p + 1 < pages.size()) {
            EXPECT_GT(used + drawn_height(pages[p].second + 1), room) << "page " << p + 1;
        }
    }
}

// A figure is never split over lines: each piece alone would read as
// another number. A figure column (a number, an amount, a date) too narrow
// for its widest figure at the smallest figure size takes the width from
// the columns of wrapping text (the table keeps its width); a date column
// gives none. With no text column to give, the figure is set smaller still
// and the layout is not readable.
TEST(GridPrintLayout, AFigureStandsWholeOnOneLine) {
    pf::ensure_application();
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    const QRectF paper = pdf.pageLayout().fullRectPixels(pdf.resolution()).toRectF();
    const QString largest = QStringLiteral("-1,999,999,999,998");
    const QString date = QStringLiteral("2026/11/30");
    struct Case {
        const char* what;
        std::vector<pf::GridColumn> columns;  // the figure in column 1, a date in a last Date column
        bool at_smallest_or_more;             // whether the figures keep kSmallestFigurePoints
        int giver;                            // the text column that gives width (0-based), -1 for none
    };
    using K = pf::GridCellKind;
    const Case cases[] = {
        {"the paper beside the table gives", {{"合計", "", 6, K::Amount}, {"日付", "", 3, K::Date}}, true, -1},
        {"a text column of a sheet wider than the paper gives, the date column takes",
         {{"合計", "", 6, K::Amount}, {"備考", "", 120}, {"日付", "", 3, K::Date}},
         true,
         1},
        {"nothing gives", {{"合計", "", 9, K::Amount}, {"残高", "", 120, K::Amount}}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pf::GridModel model;
        model.set_columns(c.columns);
        model.set_max_rows(3);
        model.set_text(1, 2, largest.toStdString());
        const int last = static_cast<int>(c.columns.size());
        const bool dated = c.columns.back().kind == K::Date;
        if (dated) model.set_text(last, 2, date.toStdString());
        // The widths as the same sheet is laid out without those figures.
        pf::GridModel plain;
        plain.set_columns(c.columns);
        const pf::GridPrintLayout before(plain, pf::GridPrintSettings{}, QFont("IPAGothic"), pdf, paper);
        const pf::GridPrintLayout layout(model, pf::GridPrintSettings{}, QFont("IPAGothic"), pdf, paper);
        const std::vector<pf::GridCellText> row = layout.row_texts(model, 2);
        ASSERT_EQ(row[0].lines, std::vector<QString>{largest});
        EXPECT_LE(QFontMetricsF(row[0].font, &pdf).horizontalAdvance(largest),
                  layout.col_widths[0] - 2 * layout.cell_padding);
        const double printed = pf::drawn_points(row[0].font, pdf) * layout.scale;
        EXPECT_EQ(layout.readable(), c.at_smallest_or_more);
        if (c.at_smallest_or_more) {
            EXPECT_GE(printed, pf::GridPrintLayout::kSmallestFigurePoints - 1e-9);
            EXPECT_GT(layout.col_widths[0], before.col_widths[0]) << "the number column widened";
            if (c.giver >= 0) {
                const auto giver = static_cast<std::size_t>(c.giver);
                EXPECT_LT(layout.col_widths[giver], before.col_widths[giver]);
                EXPECT_GE(layout.col_widths[giver], before.col_widths[giver] * pf::GridPrintLayout::kTextColumnKeeps);
            }
        } else {
            EXPECT_LT(printed, pf::GridPrintLayout::kSmallestFigurePoints);
            EXPECT_GT(printed, 1.0);
        }
        double width = 0;
        for (double w : layout.col_widths) width += w;
        EXPECT_LE(width * layout.scale, layout.content.width() + 1) << "the table stays on the paper";
        EXPECT_DOUBLE_EQ(layout.scale, before.scale);
        if (dated) {
            EXPECT_EQ(row.back().lines, std::vector<QString>{date});
            EXPECT_GE(pf::drawn_points(row.back().font, pdf) * layout.scale,
                      pf::GridPrintLayout::kSmallestFigurePoints - 1e-9);
            EXPECT_GT(layout.col_widths.back(), before.col_widths.back()) << "the date column widened, never narrowed";
        }
    }
}

// A text column's content is text whatever it looks like: a note of phone
// numbers or a long run of digits goes onto more lines at the smallest
// text size, whole, never smaller on one line; only the figure columns
// hold figures.
TEST(GridPrintLayout, ATextColumnWrapsWhatLooksLikeANumber) {
    pf::ensure_application();
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    const QRectF paper = pdf.pageLayout().fullRectPixels(pdf.resolution()).toRectF();
    using K = pf::GridCellKind;
    // The payment list's columns: a sheet a little wider than the paper.
    pf::GridModel model;
    model.set_columns({{"入金日", "", 9.75, K::Date},
                       {"コード", "", 8.75, K::Number},
                       {"得意先名", "", 30.37},
                       {"口座名義", "", 14.12},
                       {"入金方法", "", 9.75},
                       {"入金額", "", 11.25, K::Amount},
                       {"手数料", "", 9.87, K::Amount},
                       {"合  計", "", 10.87, K::Amount},
                       {"備  考", "", 17.5}});
    QString digits;  // 150 characters
    while (digits.size() < 150) digits += QStringLiteral("0120-444-");
    digits.truncate(150);
    const QString notes[] = {QStringLiteral("090-1234-5678 03-1234-5678 045-123-4567"), digits,
                             QStringLiteral("(03)1234-5678/内線12 50%")};
    model.set_max_rows(static_cast<int>(std::size(notes)));
    for (int r = 1; r <= model.max_rows(); ++r) model.set_text(9, r, notes[r - 1].toStdString());
    const pf::GridPrintLayout layout(model, pf::GridPrintSettings{}, QFont("IPAGothic"), pdf, paper);
    ASSERT_LT(layout.scale, 1.0);
    EXPECT_TRUE(layout.readable());
    for (int r = 1; r <= model.max_rows(); ++r) {
        SCOPED_TRACE(notes[r - 1].toStdString());
        const pf::GridCellText note = layout.row_texts(model, r)[8];
        EXPECT_GT(note.lines.size(), 1u);
        EXPECT_GE(pf::drawn_points(note.font, pdf) * layout.scale, pf::GridPrintLayout::kSmallestTextPoints - 1e-9);
        QString joined;
        for (const QString& line : note.lines) {
            EXPECT_LE(QFontMetricsF(note.font, &pdf).horizontalAdvance(line),
                      layout.col_widths[8] - 2 * layout.cell_padding);
            joined += line;
        }
        QString whole = notes[r - 1];
        EXPECT_EQ(joined.remove(QLatin1Char(' ')), whole.remove(QLatin1Char(' ')));
    }
}

// On every paper the printer may give, every value of a wide list prints
// at or above its smallest size: upright when that holds them, on the page
// turned when only that does, and not at all when neither does (the page
// count then is not asked for; the print draws nothing).
TEST(GridPrintLayout, EveryValueReadableOnAnyPaperOrNotPrinted) {
    pf::ensure_application();
    using K = pf::GridCellKind;
    struct Sheet {
        const char* what;
        std::vector<pf::GridColumn> columns;
        std::vector<std::string> row;
    };
    const Sheet sheets[] = {
        {"the invoice list with the largest amounts",
         {{"請求番号", "", 10.5, K::Number},
          {"請 求 日", "", 8.87, K::Date},
          {"請求締日", "", 8.87, K::Date},
          {"コード", "", 8.63, K::Number},
          {"得意先名", "", 34.25},
          {"前回請求額", "", 10.87, K::Amount},
          {"入 金 額", "", 10.5, K::Amount},
          {"買 上 額", "", 10.87, K::Amount},
          {"(消費税)", "", 9.25, K::Amount},
          {"今回請求額", "", 11, K::Amount}},
         {"99999999", "2026/11/30", "2026/11/30", "9999999", "株式会社フラワーショップ山田 本店営業部",
          "-1,999,999,999,998", "1,073,741,823,500", "-999,999,999,999", "999,999,999,999", "-1,999,999,999,998"}},
        {"the slip list",
         {{"伝票番号", "", 10.4, K::Number},
          {"区分", "", 13.8},
          {"配達日", "", 12.3, K::Date},
          {"ｺｰﾄﾞ", "", 9.3, K::Number},
          {"ご注文主", "", 26.8},
          {"お届け先", "", 26.8},
          {"品名", "", 24},
          {"総額", "", 12, K::Amount}},
         {"100123456", "J発注1件扱", "2026/11/30", "1234567", "山田花店", "佐藤様",
          "お祝い スタンド花 090-1234-5678 03-1234-5678 045-123-4567", "999,999,999,999"}},
    };
    enum Expect { Upright, Turned, Refused };
    const struct {
        QPageSize::PageSizeId paper;
        Expect invoices, slips;
    } papers[] = {
        {QPageSize::A4, Upright, Upright},
        {QPageSize::JisB5, Upright, Upright},
        {QPageSize::A5, Turned, Turned},
        {QPageSize::A6, Refused, Refused},
    };
    for (const Sheet& sheet : sheets) {
        pf::GridModel model;
        model.set_columns(sheet.columns);
        model.set_max_rows(2);
        for (std::size_t c = 0; c < sheet.row.size(); ++c) model.set_text(static_cast<int>(c) + 1, 2, sheet.row[c]);
        for (const auto& p : papers) {
            const QPageSize paper(p.paper);
            SCOPED_TRACE(std::string(sheet.what) + " on " + paper.name().toStdString());
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFormat(QPrinter::PdfFormat);
            pdf.setPageSize(paper);
            const Expect expected = &sheet == &sheets[0] ? p.invoices : p.slips;
            const std::unique_ptr<pf::GridPrintLayout> layout =
                pf::grid_print_layout(model, pf::GridPrintSettings{}, QFont("IPAGothic"), pdf);
            EXPECT_EQ(layout->readable(), expected != Refused);
            EXPECT_EQ(pdf.pageLayout().orientation() == QPageLayout::Landscape, expected == Turned);
            EXPECT_EQ(pf::grid_print_plan(model, pf::GridPrintSettings{}, QFont("IPAGothic"), pdf).readable,
                      expected != Refused);
            if (expected == Refused) {
                EXPECT_FALSE(pf::grid_print(model, pf::GridPrintSettings{}, QFont("IPAGothic"), pdf, nullptr));
                continue;
            }
            for (int r = 0; r <= model.max_rows(); ++r) {
                const std::vector<pf::GridCellText> texts = layout->row_texts(model, r);
                for (std::size_t i = 0; i < texts.size(); ++i) {
                    const bool figure = r > 0 && pf::is_figure_column(sheet.columns[i]);
                    const double smallest =
                        figure ? pf::GridPrintLayout::kSmallestFigurePoints : pf::GridPrintLayout::kSmallestTextPoints;
                    EXPECT_GE(pf::drawn_points(texts[i].font, pdf) * layout->scale, smallest - 1e-9)
                        << "row " << r << " column " << i + 1;
                    if (figure) {
                        EXPECT_EQ(texts[i].lines.size(), 1u) << "row " << r << " column " << i + 1;
                    }
                }
            }
            // The sizes as the PDF holds them: a hundredth of a point under
            // the floor is under it.
            const testsupport::TempDir dir("gridsizes");
            const fs::path file = dir / "sheet.pdf";
            pdf.setOutputFileName(QString::fromStdString(file.string()));
            ASSERT_TRUE(pf::grid_print(model, pf::GridPrintSettings{}, QFont("IPAGothic"), pdf, nullptr));
            for (const auto& [size, text] : span_sizes(file)) {
                // A span of figures side by side holds nothing else.
                bool figure = true;
                std::istringstream words(text);
                for (std::string word; words >> word;)
                    figure = figure && word.find_first_not_of("0123456789,-/") == std::string::npos;
                EXPECT_GE(size, (figure ? pf::GridPrintLayout::kSmallestFigurePoints
                                        : pf::GridPrintLayout::kSmallestTextPoints) -
                                    1e-4)
                    << text;
            }
        }
    }
}

}  // namespace
