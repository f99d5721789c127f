// The month-end close and its cancel on a shop of 5,000 customers (4,500 of
// them on credit), 200,000 slips (150,000 live, 50,000 invoiced and
// archived; a quarter of them cash sales) and 40,000 payments over 2009,
// with the months up to May already closed, also as a converted shop holds
// it (no customer noted); and the receivables screen's
// month choice and search fields over the last closed month and 24 archived
// months of balance rows, each with its totals and the rows on screen drawn.
//
// Run: bench/urikake_bench (offscreen by default).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "app/core/data/database_paths.h"
#include "app/core/records/system_records.h"
#include "app/core/values/date_routines.h"
#include "app/receivables/b_urikake_list.h"
#include "app/receivables/urikake_close.h"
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

constexpr int kCustomers = 5000;
constexpr int kLiveSlips = 150000;
constexpr int kArchivedSlips = 50000;
constexpr int kPayments = 40000;

std::string day_of_2009(std::mt19937& rng) {
    char date[16];
    std::snprintf(date, sizeof date, "2009-%02d-%02d", 1 + static_cast<int>(rng() % 12),
                  1 + static_cast<int>(rng() % 28));
    return date;
}

void fill(const fs::path& data, const fs::path& old) {
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> customer(1, kCustomers);
    db::Database d(data);
    auto tx = d.begin();
    d.execute("INSERT INTO M_SYSTEM (Kno, INSTALL_DATE, GTDATE) VALUES (1, '2006-12-10', '2008-12-01')");
    for (int i = 1; i <= kCustomers; ++i)
        d.execute("INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, INITZAN, INITZANFLG) VALUES (?, ?, ?, ?, '')",
                  {std::int64_t{i}, (i % 7 ? "花店" : "商会") + std::to_string(i), std::int64_t{i % 10 ? 1 : 0},
                   std::int64_t{(i % 5) * 1000}});
    for (int n = 1; n <= kLiveSlips; ++n) {
        const std::int64_t cash = n % 4 == 0;
        d.execute("INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, TOTAL, TAX, SNO) VALUES (?, ?, ?, ?, ?, ?, 0)",
                  {std::int64_t{n}, std::int64_t{customer(rng)}, 1 - cash, day_of_2009(rng),
                   std::int64_t{3000 + n % 20000}, std::int64_t{(3000 + n % 20000) / 21}});
        d.execute("INSERT INTO T_URIAGES (DNO, EDA, KIN) VALUES (?, 1, ?)", {std::int64_t{n}, std::int64_t{3000}});
    }
    for (int n = 1; n <= kPayments; ++n)
        d.execute("INSERT INTO T_NYUKIN (TSCD, NYDATE, KIN, NEBIKI) VALUES (?, ?, ?, ?)",
                  {std::int64_t{customer(rng)}, day_of_2009(rng), std::int64_t{5000}, std::int64_t{n % 5 ? 0 : 300}});
    tx.commit();

    db::Database o(old);
    auto otx = o.begin();
    for (int n = 1; n <= kArchivedSlips; ++n)
        o.execute("INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, TOTAL, TAX, SNO) VALUES (?, ?, 1, ?, 8000, 380, 7)",
                  {std::int64_t{kLiveSlips + n}, std::int64_t{customer(rng)}, day_of_2009(rng)});
    // Two years of earlier balance rows for the screen's archived months.
    for (int month = 1; month <= 24; ++month) {
        char gtdate[16];
        std::snprintf(gtdate, sizeof gtdate, "%04d-%02d-01", 2006 + (month + 11) / 12, (month - 1) % 12 + 1);
        for (int i = 1; i <= kCustomers; ++i)
            if (i % 10)
                o.execute(
                    "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU) "
                    "VALUES (?, ?, 1000, 500, 700, 33, 1200, 0)",
                    {std::int64_t{i}, std::string(gtdate)});
    }
    otx.commit();
}

struct Shop {
    testsupport::TempDir folder{"bench-month-end"};

    Shop() {
        testsupport::make_databases(testsupport::database_folder(folder.path()));
        fs::create_directories(folder / "Temp");
        Data_Mdb_Path = (folder / "DataBase" / "DATA.mdb").string();
        OldData_Mdb_Path = (folder / "DataBase" / "OldDATA.mdb").string();
        Temp_Mdb_Path = (folder / "DataBase" / "Temp.Mdb").string();
        Temp_Folder = (folder / "Temp").string();
        Ado_Conn_Data = Data_Mdb_Path;
        fill(Data_Mdb_Path, OldData_Mdb_Path);
        System_Rec.INSTALL_DATE = *Date_From_Db_Text("2006-12-10");
        System_Rec.GTDATE = *Date_From_Db_Text("2008-12-01");
        // January to May closed: balance rows, archived cash slips.
        for (int month = 0; month < 5; ++month) check(Urikake_Close());
    }
    ~Shop() { Close_Databases(); }

    static void check(const std::string& failure) {
        if (!failure.empty()) throw std::runtime_error(failure);
    }
};

Shop* shop = nullptr;

// Closing June; the cancel that puts the month back is not timed.
void BM_Close_Month(benchmark::State& state) {
    for (auto _ : state) {
        Shop::check(Urikake_Close());
        state.PauseTiming();
        Shop::check(Urikake_Cancel());
        state.ResumeTiming();
    }
    state.counters["rows"] =
        static_cast<double>(std::get<std::int64_t>(*Data_Db().scalar("SELECT COUNT(*) FROM T_URIKAKE")));
}

// Closing June in the same shop as a converted one holds it: no customer
// noted (INITZANFLG blank, as the start-up upgrade leaves an older
// installation's), so that the close asks the archive's month rows whether
// the opening balance of one without a May row was taken over; the cancel
// is not timed. The notes of the first close come back afterwards.
void BM_Close_Month_Converted(benchmark::State& state) {
    Data_Db().execute("UPDATE M_TOKUISAKI SET INITZANFLG = '' WHERE KSHOHO = 1");
    for (auto _ : state) {
        Shop::check(Urikake_Close());
        state.PauseTiming();
        Shop::check(Urikake_Cancel());
        state.ResumeTiming();
    }
    Data_Db().execute("UPDATE M_TOKUISAKI SET INITZANFLG = '200901' WHERE KSHOHO = 1");
}

// Cancelling May; the close that puts it back is not timed.
void BM_Cancel_Month(benchmark::State& state) {
    for (auto _ : state) {
        Shop::check(Urikake_Cancel());
        state.PauseTiming();
        Shop::check(Urikake_Close());
        state.ResumeTiming();
    }
}

// The screen as the user filters it: the query, the totals and the rows on
// screen drawn.
struct Screen_Bench {
    B_Urikake_List* screen = nullptr;
    Screen_Bench() {
        screen = new B_Urikake_List;
        screen->show_modeless();
        screen->resize(1012, 665);
    }
    ~Screen_Bench() { screen->unload(); }
};

void search(benchmark::State& state, int month, const char* code, const char* name) {
    Screen_Bench bench;
    B_Urikake_List* s = bench.screen;
    auto* box = s->findChild<QComboBox*>(QStringLiteral("In_Gtdate"));
    box->setCurrentIndex(month);
    for (auto _ : state) {
        pf::set_control_text(s->control("In_Tscd"), code);
        pf::set_control_text(s->control("In_Name"), name);
        s->B_Urikake_List_Refresh();
        s->vaSpread1()->viewport()->repaint();
    }
    state.counters["rows"] = s->vaSpread1()->MaxRows();
}

void BM_Screen_Open(benchmark::State& state) {
    for (auto _ : state) {
        Screen_Bench bench;
        bench.screen->vaSpread1()->viewport()->repaint();
    }
}
void BM_Screen_All(benchmark::State& s) { search(s, 0, "", ""); }
void BM_Screen_Code(benchmark::State& s) { search(s, 0, "1234", ""); }
void BM_Screen_Name(benchmark::State& s) { search(s, 0, "", "花店12"); }
void BM_Screen_Archived_All(benchmark::State& s) { search(s, 12, "", ""); }
void BM_Screen_Archived_Name(benchmark::State& s) { search(s, 12, "", "商会"); }
void BM_Screen_Archived_Code(benchmark::State& s) { search(s, 20, "4321", ""); }

}  // namespace

BENCHMARK(BM_Close_Month)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Cancel_Month)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Close_Month_Converted)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Screen_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screen_All)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screen_Code)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screen_Name)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screen_Archived_All)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screen_Archived_Name)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screen_Archived_Code)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    pf::init_runtime();
    benchmark::Initialize(&argc, argv);
    Shop here;
    shop = &here;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shop = nullptr;
    return 0;
}
