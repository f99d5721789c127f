// The customer list on 20,000 customers and 200,000 slips (150,000 live,
// 50,000 archived): each filter's query with the grid filled as shown, a
// header-click sort, and the balance of one customer.
//
// Run: bench/tokuisaki_list_bench (offscreen by default).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "app/core/database_paths.h"
#include "app/masters/b_tokuisaki_list.h"
#include "app/masters/tokuisaki_balance.h"
#include "platform/db/database.h"
#include "platform/forms/application.h"
#include "platform/forms/control_text.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_model.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/testsupport.h"

namespace fs = std::filesystem;
namespace db = platform::db;
namespace pf = platform::forms;
using namespace orvane;

namespace {

// Customer codes run from 1 to kCustomers; the slips, the payments and both balance benchmarks
// draw random customers from this same range.
constexpr int kCustomers = 20000;
constexpr int kLiveSlips = 150000;
constexpr int kArchivedSlips = 50000;
constexpr int kPayments = 60000;

// A customer's surname is picked by its code modulo 10, so every tenth customer carries the
// half-width kana name that BM_List_Name_Kana searches for.
const char* const kSurnames[] = {"山田", "佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "ﾔﾏﾓﾄ", "中村", "小林"};
const char* const kTowns[] = {"東京都千代田区", "東京都港区",   "横浜市中区",
                              "大阪市北区",     "名古屋市中区", "札幌市中央区"};
// Picked by the customer code modulo 7 as the SIME value.
const int kSime[] = {0, 5, 10, 15, 20, 25, 99};

// The fixed seed makes every run build the same rows, and each database gets one transaction, so
// its inserts commit once.
void fill_data(const fs::path& data, const fs::path& old) {
    std::mt19937 rng(42);
    db::Database d(data);
    auto tx = d.begin();
    // Example for i = 7: name "ﾔﾏﾓﾄ花店7", address "東京都港区7-0", TSTEL1 "03" (7 % 3 is 1), KSHOHO 1,
    // SKHOHO 1, SIME 0, ZAN (7 % 5) * 1000 - 1000 = 1000, no comment. Only every eleventh customer
    // gets a comment, and every third has ZAN 0.
    for (int i = 1; i <= kCustomers; ++i) {
        const std::string name = std::string(kSurnames[i % 10]) + "花店" + std::to_string(i);
        const std::string addr = std::string(kTowns[i % 6]) + std::to_string(i % 50) + "-" + std::to_string(i % 7);
        d.execute(
            "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, TSADDR, TSTEL1, TSTEL2, TSTEL3, KSHOHO, SKHOHO, SIME, InitZan, "
            "ZAN, COMMENT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {std::int64_t{i}, name, addr, std::string(i % 3 ? "03" : "045"), std::to_string(1000 + i % 9000),
             std::to_string(i), std::int64_t{i % 4 ? 1 : 0}, std::int64_t{i % 2}, std::int64_t{kSime[i % 7]},
             std::int64_t{0}, std::int64_t{i % 3 ? (i % 5) * 1000 - 1000 : 0},
             i % 11 ? db::Value(db::Null{}) : db::Value(std::string("法人 要確認"))});
    }
    std::uniform_int_distribution<int> customer(1, kCustomers);
    // Live slips are numbered 1 to 150,000 for random customers; every third slip has KSHOHO 0,
    // and totals run from 5000 to 24999.
    for (int n = 1; n <= kLiveSlips; ++n)
        d.execute("INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, TOTAL) VALUES (?, ?, ?, ?)",
                  {std::int64_t{n}, std::int64_t{customer(rng)}, std::int64_t{n % 3 ? 1 : 0},
                   std::int64_t{5000 + n % 20000}});
    // Every fifth payment carries a NEBIKI of 200; the rest carry 0.
    for (int n = 1; n <= kPayments; ++n)
        d.execute("INSERT INTO T_NYUKIN (TSCD, KIN, NEBIKI) VALUES (?, ?, ?)",
                  {std::int64_t{customer(rng)}, std::int64_t{3000}, std::int64_t{n % 5 ? 0 : 200}});
    tx.commit();

    // Archived slips continue the numbering at 150,001 and draw from the same generator, so their
    // customers follow on from the live draws.
    db::Database o(old);
    auto otx = o.begin();
    for (int n = 1; n <= kArchivedSlips; ++n)
        o.execute("INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, TOTAL) VALUES (?, ?, ?, ?)",
                  {std::int64_t{kLiveSlips + n}, std::int64_t{customer(rng)}, std::int64_t{1}, std::int64_t{8000}});
    otx.commit();
}

// Builds the shop folder and its databases, points the global paths at them, fills the data, and
// only then makes the list and shows it.
struct Shop {
    testsupport::TempDir folder{"bench-list"};
    B_Tokuisaki_List* list = nullptr;

    Shop() {
        testsupport::make_databases(testsupport::database_folder(folder.path()));
        fs::create_directories(folder / "Temp");
        Data_Mdb_Path = (folder / "DataBase" / "DATA.mdb").string();
        OldData_Mdb_Path = (folder / "DataBase" / "OldDATA.mdb").string();
        Temp_Mdb_Path = (folder / "DataBase" / "Temp.Mdb").string();
        Temp_Folder = (folder / "Temp").string();
        Ado_Conn_Data = Data_Mdb_Path;
        fill_data(Data_Mdb_Path, OldData_Mdb_Path);
        list = new B_Tokuisaki_List;
        list->show_modeless();
        // A fixed window size keeps the number of rows each repaint draws the same from run to
        // run.
        list->resize(1012, 665);
    }
    // The list is unloaded before the databases are closed.
    ~Shop() {
        list->unload();
        Close_Databases();
    }
};

// Set in main for the whole run; every benchmark uses this one list, so each must leave it without
// a filter.
Shop* shop = nullptr;

// One filter typed (or chosen) into the list, the query run and the rows on
// screen drawn, as when the user leaves the filter.
void filter(benchmark::State& state, const char* control, const char* text) {
    QWidget* field = shop->list->control(control);
    // Each iteration sets the filter, rebuilds the query and repaints at once, so the timing
    // covers the query and the drawing of the visible rows.
    for (auto _ : state) {
        pf::set_control_text(field, text);
        shop->list->Tokuisaki_List_Sql_Create();
        shop->list->vaSpread1()->viewport()->repaint();
    }
    // Reports how many rows the last filter matched.
    state.counters["rows"] = shop->list->vaSpread1()->MaxRows();
    // Clears the field, and puts a combo back on its first entry, so the next benchmark starts
    // from the unfiltered list.
    pf::set_control_text(field, "");
    if (auto* combo = qobject_cast<QComboBox*>(field)) combo->setCurrentIndex(0);
}

// An empty name filter lists all customers.
void BM_List_All(benchmark::State& s) { filter(s, "In_Name", ""); }
void BM_List_Code(benchmark::State& s) { filter(s, "In_Tscd", "12345"); }
void BM_List_Name(benchmark::State& s) { filter(s, "In_Name", "花店12"); }
void BM_List_Name_Kana(benchmark::State& s) { filter(s, "In_Name", "ﾔﾏﾓﾄ"); }
void BM_List_Addr(benchmark::State& s) { filter(s, "In_Addr", "港区"); }
void BM_List_Tel1(benchmark::State& s) { filter(s, "In_Tel1", "045"); }
void BM_List_Tel2(benchmark::State& s) { filter(s, "In_Tel2", "1234"); }
void BM_List_Tel3(benchmark::State& s) { filter(s, "In_Tel3", "777"); }
void BM_List_Kshoho(benchmark::State& s) { filter(s, "In_Kshoho", "売掛"); }
void BM_List_Skhoho(benchmark::State& s) { filter(s, "In_Skhoho", "単発請求"); }
void BM_List_Sime(benchmark::State& s) { filter(s, "In_Sime", "20日"); }
void BM_List_Zan(benchmark::State& s) { filter(s, "In_Zan", "残あり"); }
void BM_List_Comment(benchmark::State& s) { filter(s, "In_Comment", "要確認"); }

void BM_List_Sort_By_Name(benchmark::State& state) {
    pf::Grid* grid = shop->list->vaSpread1();
    // The query runs once before the loop, so only the sort and the repaint are timed.
    shop->list->Tokuisaki_List_Sql_Create();
    for (auto _ : state) {
        grid->grid_model()->sort_rows(2, Qt::AscendingOrder);
        grid->viewport()->repaint();
    }
}

void BM_List_Scroll_To_End(benchmark::State& state) {
    pf::Grid* grid = shop->list->vaSpread1();
    shop->list->Tokuisaki_List_Sql_Create();
    for (auto _ : state) {
        grid->grid_model()->sort_rows(0, Qt::AscendingOrder);  // rows read afresh
        // Moves the top row to the last row, so the repaint draws the end of the list.
        grid->Set_TopRow(grid->MaxRows());
        grid->viewport()->repaint();
    }
}

// Fixed seeds give each run the same sequence of customers.
void BM_Zan_Calc(benchmark::State& state) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> customer(1, kCustomers);
    for (auto _ : state) benchmark::DoNotOptimize(Tokuisaki_Zan_Calc(customer(rng)));
}

void BM_Zan_Update(benchmark::State& state) {
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> customer(1, kCustomers);
    for (auto _ : state) benchmark::DoNotOptimize(Tokuisaki_Zan_Update(customer(rng)));
}

}  // namespace

// List operations are reported in milliseconds, per-customer balances in microseconds.
BENCHMARK(BM_List_All)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_Code)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_Name)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_Name_Kana)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_Addr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_Tel1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_Tel2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_Tel3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_Kshoho)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_Skhoho)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_Sime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_Zan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_Comment)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_Sort_By_Name)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_Scroll_To_End)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zan_Calc)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Zan_Update)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Falls back to the offscreen platform only when none is set; this must happen before
    // QApplication is made.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    pf::init_runtime();
    benchmark::Initialize(&argc, argv);
    // The shop is built after the flags are parsed and before any benchmark runs, so building the
    // data is never timed.
    Shop here;
    shop = &here;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shop = nullptr;
    return 0;
}
