// The grid's print of a long list, laid out as the payment list is (a date,
// a code, names, three amounts, a note; each row coloured by a data-fill
// hook that sets the row's colour and its code cell's), at 1,000 to 50,000
// rows:
// - Fill: the rows read once from a fresh query, each row's hook run.
// - Count: the page count the print question announces, from a fresh query
//   (the rows are filled on the way, as when the list was only scrolled).
// - Count_Filled: the same count again, every row already filled.
// - Print: the print-out drawn into a PDF file (the rows filled).
// - Plain_Drawing: the same cells drawn into a PDF file with QPainter alone
//   (a rectangle and a line of text each), the floor the print stands on.
//
// Run: bench/grid_print_bench (offscreen by default).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/db/database.h"
#include "platform/forms/application.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/grid_model.h"
#include "platform/forms/grid_print.h"
#include "testsupport/testsupport.h"

namespace db = platform::db;
namespace pf = platform::forms;

namespace {

constexpr int kMostRows = 50000;
constexpr int kRdCol = 10;

const char* const kNames[] = {"山田花店", "鈴木商店", "ﾀﾅｶ ﾌﾗﾜｰ", "佐藤生花", "高橋園芸", "伊藤"};
const char* const kMethods[] = {"振込", "現金", "手形", "相殺"};

struct Sheet {
    testsupport::TempDir folder{"bench-grid-print"};
    pf::GridDataControl data;
    pf::Grid grid;

    Sheet() {
        const std::string file = (folder / "list.db").string();
        {
            db::Database d(file, db::OpenMode::Create);
            d.execute(
                "CREATE TABLE T (NNO INTEGER PRIMARY KEY, NYDATE TEXT, TSCD INTEGER, TSNAME TEXT, KOZA TEXT, "
                "NYHOHONM TEXT, KIN INTEGER, NEBIKI INTEGER, TOTAL INTEGER, BIKO TEXT, RD INTEGER)");
            auto tx = d.begin();
            for (int i = 1; i <= kMostRows; ++i) {
                char date[16];
                std::snprintf(date, sizeof date, "%04d/%02d/%02d", 2000 + i / 4000, 1 + i / 300 % 12, 1 + i % 28);
                const std::int64_t kin = std::int64_t{i} * 1237 % 9000000;
                d.execute(
                    "INSERT INTO T VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {std::int64_t{i}, std::string(date), std::int64_t{i % 5000 + 1},
                     std::string(kNames[i % 6]) + std::to_string(i % 97), std::string("ｺｳｻﾞ") + std::to_string(i % 13),
                     std::string(kMethods[i % 4]), kin, std::int64_t{i % 3 ? 0 : 440}, kin + (i % 3 ? 0 : 440),
                     i % 5 ? std::string("振込分") : std::string("電話 090-1234-5678"), std::int64_t{i % 2}});
            }
            tx.commit();
        }
        using K = pf::GridCellKind;
        grid.setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9));
        grid.Set_Columns({{"入金日", "NYDATE", 9.75, K::Date},
                          {"コード", "TSCD", 8.75, K::Number},
                          {"得意先名", "TSNAME", 30.37},
                          {"口座名義", "KOZA", 14.12},
                          {"入金方法", "NYHOHONM", 9.75},
                          {"入金額", "KIN", 11.25, K::Amount},
                          {"手数料", "NEBIKI", 9.87, K::Amount},
                          {"合  計", "TOTAL", 10.87, K::Amount},
                          {"備  考", "BIKO", 17.5},
                          {"", "RD", 0, K::Number}});
        std::vector<pf::GridColumn> columns = grid.Columns();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            columns[c].hidden = c + 1 == kRdCol;
            columns[c].fill_event = c + 1 == kRdCol;
        }
        grid.Set_Columns(columns);
        // As the lists colour their rows: the whole row, then the code cell.
        grid.Set_Data_Fill_Handler([this](int /*col*/, int row) {
            const bool fixed = grid.GetText(kRdCol, row).value_or("0") != "0";
            grid.Set_Row_Color(row, fixed ? pf::rgb(255, 255, 192) : pf::rgb(255, 255, 255));
            grid.Set_Cell_Color(2, row, pf::rgb(255, 236, 223));
        });
        data.Set_ConnectionString(file);
        grid.Set_DataSource(&data);
        grid.Set_PrintMarginLeft(720);
        grid.Set_PrintMarginTop(720);
        grid.Set_PrintMarginRight(720);
        grid.Set_PrintHeader("入金一覧表                    [2026/11/30 月]");
    }

    // A fresh query of the first `rows` rows: nothing filled yet.
    void query(int rows) {
        data.Set_RecordSource("SELECT * FROM T WHERE NNO <= ? ORDER BY NNO", {std::int64_t{rows}});
        data.Refresh();
    }

    std::unique_ptr<QPrinter> pdf(const char* name) const {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setOutputFileName(QString::fromStdString((folder / name).string()));
        return printer;
    }
};

Sheet* sheet = nullptr;

void BM_Fill(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        sheet->query(rows);
        sheet->grid.grid_model()->for_each_row(1, rows, [](int) { return true; });
    }
}

void BM_Count(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    int pages = 0;
    for (auto _ : state) {
        sheet->query(rows);
        pages = sheet->grid.PrintPageCount();
    }
    state.counters["pages"] = pages;
}

void BM_Count_Filled(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    sheet->query(rows);
    sheet->grid.PrintPageCount();
    int pages = 0;
    for (auto _ : state) pages = sheet->grid.PrintPageCount();
    state.counters["pages"] = pages;
}

void BM_Print(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    sheet->query(rows);
    sheet->grid.PrintPageCount();
    for (auto _ : state) {
        std::unique_ptr<QPrinter> printer = sheet->pdf("print.pdf");
        if (!pf::grid_print(*sheet->grid.grid_model(), sheet->grid.Print_Settings(), sheet->grid.font(), *printer,
                            nullptr))
            state.SkipWithError("not printed");
    }
}

// The same cells with QPainter alone, 50 rows to a page, the table shrunk
// to the paper's width as the print shrinks it.
void BM_Plain_Drawing(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    sheet->query(rows);
    sheet->grid.PrintPageCount();
    pf::GridModel& model = *sheet->grid.grid_model();
    for (auto _ : state) {
        std::unique_ptr<QPrinter> printer = sheet->pdf("plain.pdf");
        printer->setFullPage(true);
        QPainter p(printer.get());
        QFont font = sheet->grid.font();
        font.setPointSizeF(7.5);
        p.setFont(font);
        const double dpi = printer->resolution();
        const double row_height = dpi / 6, left = dpi / 2, top = dpi / 2;
        const double width = printer->pageLayout().fullRectPixels(printer->resolution()).width() - 2 * left;
        const double col_width = width / 9;
        int on_page = 0;
        model.for_each_row(1, rows, [&](int r) {
            if (on_page == 50) {
                printer->newPage();
                on_page = 0;
            }
            const double y = top + on_page * row_height;
            for (int c = 1; c <= 9; ++c) {
                const QRectF cell(left + (c - 1) * col_width, y, col_width, row_height);
                if (const std::optional<pf::OleColor> back = model.back_color(c, r))
                    p.fillRect(cell, pf::to_qcolor(*back));
                p.drawRect(cell);
                p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                           QString::fromStdString(model.text(c, r).value_or("")));
            }
            ++on_page;
            return true;
        });
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int rows : {1000, 5000, 10000, 20000, 50000}) b->Arg(rows);
    b->Iterations(1)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_Fill)->Apply(sizes);
BENCHMARK(BM_Count)->Apply(sizes);
BENCHMARK(BM_Count_Filled)->Apply(sizes);
BENCHMARK(BM_Print)->Apply(sizes);
BENCHMARK(BM_Plain_Drawing)->Apply(sizes);

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    pf::init_runtime();
    benchmark::Initialize(&argc, argv);
    Sheet here;
    sheet = &here;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sheet = nullptr;
    return 0;
}
