// Saving an own-shop slip of five lines that registers its destination and
// changes its customer, on a DATA.mdb already holding 100,000 slips.

#include <benchmark/benchmark.h>

#include "app/core/data/database_paths.h"
#include "app/core/records/slip_records.h"
#include "app/core/records/system_records.h"
#include "app/slip_entry/slip_insert.h"
#include "platform/clock/clock.h"
#include "platform/db/database.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/testsupport.h"

namespace {

using namespace orvane;

// Fills the data file in one immediate transaction: customers 1 to 1000, then `count` slips
// numbered from 10000001, each with three detail lines of 1050.
void fill_slips(const std::string& path, int count) {
    platform::db::Database data(path);
    auto tx = data.begin(platform::db::TxMode::Immediate);
    for (int c = 1; c <= 1000; ++c)
        data.execute("INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO) VALUES (?, 'x', 1)", {std::int64_t{c}});
    for (int i = 1; i <= count; ++i) {
        // DNO, UCHINO and SORT1 all take this number, and the customer cycles through the 1000
        // codes as i % 1000 + 1, so slip 1 goes to customer 2 and slip 1000 to customer 1.
        const std::int64_t dno = 10000000 + i;
        data.execute(
            "INSERT INTO T_URIAGE (DNO, UCHINO, SORT1, URKBN, CNCD, KSHOHO, TOTAL, HTDATE) "
            "VALUES (?, ?, ?, 0, ?, 1, 3150, '2009-12-01')",
            {dno, dno, dno, std::int64_t{i % 1000 + 1}});
        for (std::int64_t eda = 1; eda <= 3; ++eda)
            data.execute(
                "INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, TANKA, KIN, KZKBN) VALUES (?, ?, 'x', 1, 1050, 1050, 0)",
                {dno, eda});
    }
    tx.commit();
}

void BM_Slip_Save(benchmark::State& state) {
    testsupport::TempDir dir;
    testsupport::use_new_databases(dir.path(), {testsupport::DatabaseFile::Data, testsupport::DatabaseFile::OldData});
    fill_slips(Data_Mdb_Path, 100000);
    // A fixed clock makes the save see the same time in every run; it is cleared again after the
    // loop.
    platform::clock::set_now(platform::clock::DateTime{2010, 3, 15, 10, 0, 0});
    System_Rec.Kno = 1;

    Slip_Fields f;
    // In_CNCD 500 is one of the customers filled above.
    for (auto [name, text] : {std::pair{"In_DENKBN", "0"},
                              {"In_TDNAME", "山田花子"},
                              {"In_TDADDR", "札幌市"},
                              {"In_CNCD", "500"},
                              {"In_CNNAME", "鈴木一郎"},
                              {"In_KSHOHO", "1"},
                              {"In_HINSHU", "1"},
                              {"In_YOTO", "1"},
                              {"In_HINMEI", "花束"},
                              {"In_TOTAL", "5,250"}})
        f.set(name, text);
    f.set("In_HTDATE", 0, "10");
    f.set("In_HTDATE", 1, "3");
    f.set("In_HTDATE", 2, "20");
    // Five lines of one at 1050 each, so the line amounts add up to the 5,250 typed in In_TOTAL.
    Meisai_Array lines(5);
    for (Meisai_Rec& m : lines) {
        m.SHNAME = "バラ";
        m.SU = 1;
        m.TANKA = 1050;
        m.KIN = 1050;
        m.KZKBN = "0";
    }
    // Both modes are set before every call, not once, so each iteration starts from them whatever
    // the previous Slip_Insert left in Slip_Save_Rec.
    for (auto _ : state) {
        Slip_Save_Rec.Todoke_Mode = 0;     // register the destination
        Slip_Save_Rec.Tokuisaki_Mode = 1;  // change the customer
        benchmark::DoNotOptimize(Slip_Insert(f, lines));
    }
    Close_Databases();
    platform::clock::set_now(std::nullopt);
}
// Five repetitions of 200 timed saves each, reported in milliseconds as aggregates over the
// repetitions only.
BENCHMARK(BM_Slip_Save)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
BENCHMARK_MAIN();
