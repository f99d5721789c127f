// The slip list on a shop of 100,000 live and 200,000 archived slips: each
// filter (and the three row choices) with the query run, the count shown
// and the rows on screen filled and drawn, as when the user leaves the
// filter or clicks the choice.
//
// Run: bench/slip_list_bench (offscreen by default).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/core/database_paths.h"
#include "app/core/system_records.h"
#include "app/slip_edit/b_slip_list.h"
#include "platform/db/database.h"
#include "platform/forms/application.h"
#include "platform/forms/control_text.h"
#include "platform/forms/grid.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/testsupport.h"

namespace fs = std::filesystem;
namespace db = platform::db;
namespace pf = platform::forms;
using namespace orvane;

namespace {

constexpr int kLiveSlips = 100000;
constexpr int kArchivedSlips = 200000;
constexpr int kCustomers = 2000;

const char* const kOrderers[] = {"山田花店", "佐藤", "鈴木商店", "高橋", "ﾀﾅｶ", "伊藤", "渡辺", "山本", "中村", "小林"};
const char* const kRecipients[] = {"佐藤様", "田中", "山田次郎", "高橋様", "伊藤",
                                   "渡辺様", "斎藤", "ﾔﾏﾓﾄ",     "加藤",   "吉田"};
const char* const kGoods[] = {"お祝い花束", "アレンジ", "スタンド花", "胡蝶蘭", "お供え", "鉢物", "ブーケ"};

// Slip n of a file: numbers grow with the delivery date, about 150 slips a
// day from 2001 on (the archive) into 2010 (the live file).
void insert_slips(db::Database& file, std::int64_t first, int count) {
    auto tx = file.begin(db::TxMode::Immediate);
    for (int i = 0; i < count; ++i) {
        const std::int64_t n = first + i;
        // Each day holds 150 slip numbers, a month is 28 days and a year 336 days: n = 200000, the
        // first live slip, gives day 1333, year 2001 + 1333/336 = 2004, month 1 + 47 % 12 = 12 and
        // day 1 + 1333 % 28 = 18, so 2004-12-18.
        const std::int64_t day = n / 150;
        const int year = 2001 + static_cast<int>(day / 336), month = 1 + static_cast<int>(day / 28 % 12),
                  mday = 1 + static_cast<int>(day % 28);
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, mday);
        // Numbers continue across the two files: the archive holds 100000000 to 100199999 and the
        // live file 100200000 to 100299999.
        const std::int64_t dno = 100000000 + n;
        // The kind checks 7 before 11, so n = 77 is kind 1. Every third slip (n % 3 == 0) is cash
        // with customer code 0; the others are credit with customer n % 2000. The total cycles
        // from 3000 to 52999.
        file.execute(
            "INSERT INTO T_URIAGE (DNO, UCHINO, SORT1, URKBN, CNCD, CNNAME, TDNAME, HINMEI, KSHOHO, HTDATE, TOTAL) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {dno, dno, dno,
             std::int64_t{n % 7 == 0    ? 1
                          : n % 11 == 0 ? 2
                                        : 0},
             std::int64_t{n % 3 ? n % kCustomers : 0}, std::string(kOrderers[n % 10]) + std::to_string(n % 97),
             std::string(kRecipients[n % 10]), std::string(kGoods[n % 7]), std::int64_t{n % 3 ? 1 : 0},
             std::string(date), std::int64_t{3000 + n % 50000}});
    }
    // All inserts of one file go in this single transaction, committed once at the end.
    tx.commit();
}

struct Shop {
    testsupport::TempDir folder{"bench-slip-list"};
    B_Slip_List* list = nullptr;

    // The global paths are set before any file is opened, so every later open goes to the
    // temporary folder.
    Shop() {
        testsupport::make_databases(testsupport::database_folder(folder.path()));
        fs::create_directories(folder / "Temp");
        Data_Mdb_Path = (folder / "DataBase" / "DATA.mdb").string();
        OldData_Mdb_Path = (folder / "DataBase" / "OldDATA.mdb").string();
        Temp_Mdb_Path = (folder / "DataBase" / "Temp.Mdb").string();
        Temp_Folder = (folder / "Temp").string();
        Ado_Conn_Data = Data_Mdb_Path;
        {
            // The archive takes n from 0 and the live file takes n from 200000. This block closes
            // both handles before the list opens the files.
            db::Database old(OldData_Mdb_Path);
            insert_slips(old, 0, kArchivedSlips);
            db::Database data(Data_Mdb_Path);
            insert_slips(data, kArchivedSlips, kLiveSlips);
        }
        System_Rec.GTDATE = Date{std::chrono::year{2010}, std::chrono::month{3}, std::chrono::day{1}};
        // The list is loaded, shown and given a fixed size before any run, so every run fills and
        // draws the same grid area.
        list = new B_Slip_List;
        list->load();
        list->show_modeless();
        list->resize(1012, 665);
    }
    // The list is unloaded before the databases close.
    ~Shop() {
        list->unload();
        Close_Databases();
    }
};

// Set by main only while the benchmarks run; run_filter dereferences it without a check.
Shop* shop = nullptr;

// The defaults select every slip: all rows, no text filter and the first entry of both combo
// boxes.
struct Filter {
    int rows = 2;  // 0 現在分, 1 過去分, 2 全て
    const char* control = nullptr;
    const char* text = "";
    int kind = 0;    // In_Urkbn entry
    int kshoho = 0;  // In_Kshoho entry
};

// Every filter is reset before each benchmark, so nothing set by an earlier benchmark narrows the
// next one.
void clear_filters() {
    for (const char* name :
         {"In_Dno", "In_HTDATE(0)", "In_HTDATE(1)", "In_HTDATE(2)", "In_Cncd", "In_Cnname", "In_Tdname", "In_Hinmei"})
        pf::set_control_text(shop->list->control(name), "");
    shop->list->control_as<QComboBox>("In_Urkbn")->setCurrentIndex(0);
    shop->list->control_as<QComboBox>("In_Kshoho")->setCurrentIndex(0);
}

// One filter set as the user leaves it, the query run with its count, and
// the rows on screen filled and drawn.
void run_filter(benchmark::State& state, const Filter& f) {
    clear_filters();
    // A null control means that no text filter is set.
    if (f.control) pf::set_control_text(shop->list->control(f.control), f.text);
    shop->list->control_as<QComboBox>("In_Urkbn")->setCurrentIndex(f.kind);
    shop->list->control_as<QComboBox>("In_Kshoho")->setCurrentIndex(f.kshoho);
    shop->list->control_as<QRadioButton>("In_Rd", f.rows)->setChecked(true);
    // Only the query and a synchronous repaint are timed; the filter controls are set once, before
    // the loop.
    for (auto _ : state) {
        shop->list->List_Sql_Create();
        shop->list->vaSpread1()->viewport()->repaint();
    }
    // Reports the grid's row count after the last run, so each filter's result size sits beside
    // its time.
    state.counters["rows"] = shop->list->vaSpread1()->MaxRows();
}

void BM_Current(benchmark::State& s) { run_filter(s, {.rows = 0}); }
void BM_Archive(benchmark::State& s) { run_filter(s, {.rows = 1}); }
void BM_All(benchmark::State& s) { run_filter(s, {}); }
// Slip n = 123456, which lies in the archive.
void BM_All_Number(benchmark::State& s) { run_filter(s, {.control = "In_Dno", .text = "100123456"}); }
void BM_All_Kind(benchmark::State& s) { run_filter(s, {.kind = 3}); }
void BM_All_Year(benchmark::State& s) { run_filter(s, {.control = "In_HTDATE(0)", .text = "5"}); }
void BM_All_Month(benchmark::State& s) { run_filter(s, {.control = "In_HTDATE(1)", .text = "4"}); }
void BM_All_Day(benchmark::State& s) { run_filter(s, {.control = "In_HTDATE(2)", .text = "15"}); }
// Matches slips whose n % 2000 is 1234 and n % 3 is not 0.
void BM_All_Customer(benchmark::State& s) { run_filter(s, {.control = "In_Cncd", .text = "1234"}); }
void BM_All_Orderer(benchmark::State& s) { run_filter(s, {.control = "In_Cnname", .text = "山田花店42"}); }
void BM_All_Recipient(benchmark::State& s) { run_filter(s, {.control = "In_Tdname", .text = "ﾔﾏﾓﾄ"}); }
void BM_All_Goods(benchmark::State& s) { run_filter(s, {.control = "In_Hinmei", .text = "胡蝶蘭"}); }
// No generated orderer name matches, so the query returns no rows.
void BM_All_Nothing_Found(benchmark::State& s) { run_filter(s, {.control = "In_Cnname", .text = "どこにもない"}); }
void BM_Current_Credit(benchmark::State& s) { run_filter(s, {.rows = 0, .kshoho = 2}); }
void BM_Current_Cash(benchmark::State& s) { run_filter(s, {.rows = 0, .kshoho = 1}); }

}  // namespace

// Each benchmark lets the library choose its own iteration count and reports in milliseconds.
BENCHMARK(BM_Current)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Archive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_All)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_All_Number)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_All_Kind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_All_Year)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_All_Month)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_All_Day)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_All_Customer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_All_Orderer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_All_Recipient)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_All_Goods)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_All_Nothing_Found)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Current_Credit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Current_Cash)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Runs offscreen unless the caller has already chosen a platform.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The application object must exist before Shop creates any widget.
    QApplication app(argc, argv);
    pf::init_runtime();
    benchmark::Initialize(&argc, argv);
    // Shop is built after Initialize has taken its flags, so the 300,000 inserts happen once and
    // are never timed.
    Shop here;
    shop = &here;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The pointer is cleared before Shop is destroyed at the end of main.
    shop = nullptr;
    return 0;
}
