// A slip of seven lines on a DATA.mdb already holding 100,000 slips: read
// for the correction screen, opened on the screen (built and loaded), and
// updated with its lines, masters and the balances of two customers.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>

#include <cstdlib>

#include "app/core/data/database_paths.h"
#include "app/core/records/slip_records.h"
#include "app/core/records/system_records.h"
#include "app/slip_edit/b_slip_ment.h"
#include "app/slip_edit/slip_ment.h"
#include "app/slip_edit/slip_update.h"
#include "app/slip_edit/stored_slip.h"
#include "platform/clock/clock.h"
#include "platform/db/database.h"
#include "platform/forms/application.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/testsupport.h"

namespace {

using namespace orvane;

constexpr std::int64_t kFirst = 10000001;
constexpr int kSlips = 100000;
constexpr std::int64_t kTarget = kFirst + kSlips / 2;

void fill_slips(const std::string& path) {
    platform::db::Database data(path);
    auto tx = data.begin(platform::db::TxMode::Immediate);
    for (int c = 1; c <= 1000; ++c)
        data.execute(
            "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, KZHOHO, SIME) VALUES (?, 'x', 1, 1, 0, 20)",
            {std::int64_t{c}});
    for (int i = 0; i < kSlips; ++i) {
        const std::int64_t dno = kFirst + i;
        data.execute(
            "INSERT INTO T_URIAGE (DNO, UCHINO, SORT1, NEN, URKBN, TDNAME, CNCD, CNNAME, KSHOHO, HINSHU, YOTO, HINMEI, "
            "SHOKEI, TAX, TOTAL, JCDATE, HTDATE) VALUES (?, ?, ?, 2009, 0, '山田花子', ?, '鈴木一郎', 1, 2, 1, "
            "'お誕生日花束', 2800, 140, 2940, '2009-12-01', '2009-12-02')",
            {dno, dno, dno, std::int64_t{i % 1000 + 1}});
        const int lines = dno == kTarget ? 7 : 3;
        for (std::int64_t eda = 1; eda <= lines; ++eda)
            data.execute(
                "INSERT INTO T_URIAGES (DNO, EDA, SHCD, SHNAME, SU, TANI, TANKA, KIN, KZKBN) "
                "VALUES (?, ?, 0, 'バラ', 1, 5, 400, 400, 2)",
                {dno, eda});
    }
    tx.commit();
}

struct Database_Fixture {
    testsupport::TempDir dir;
    Database_Fixture() {
        testsupport::use_new_databases(dir.path(), {testsupport::DatabaseFile::Data, testsupport::DatabaseFile::OldData,
                                                    testsupport::DatabaseFile::Jftd});
        fill_slips(Data_Mdb_Path);
        platform::clock::set_now(platform::clock::DateTime{2010, 3, 15, 10, 0, 0});
        System_Rec.Kno = 1;
        System_Rec.Tax = 0.05;
    }
    ~Database_Fixture() {
        Close_Databases();
        platform::clock::set_now(std::nullopt);
    }
};

Database_Fixture& database() {
    static Database_Fixture fixture;
    return fixture;
}

void BM_Stored_Slip_Read(benchmark::State& state) {
    database();
    for (auto _ : state) benchmark::DoNotOptimize(Stored_Slip_Read(Data_Db(), kTarget));
}
BENCHMARK(BM_Stored_Slip_Read)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The whole opening: the screen built anew (another slip was on it) and the
// slip loaded into it, its collection method's terms and amounts on the way.
void BM_Slip_Ment_Open(benchmark::State& state) {
    database();
    std::int64_t n = kTarget;
    for (auto _ : state) {
        Slip_Ment_Open(n);
        // The screen it replaced is deleted as the event loop would.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        n = n == kTarget ? kTarget + 1 : kTarget;
    }
    if (B_Slip_Ment* screen = B_Slip_Ment::Loaded()) screen->unload();
    platform::forms::do_events();
}
BENCHMARK(BM_Slip_Ment_Open)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The load alone: a built screen filled from the stored slip (the screen's
// Form_Load: the slip's fields, its seven lines, the terms and amounts the
// collection method sets off, what is shown).
void BM_Slip_Load(benchmark::State& state) {
    database();
    for (auto _ : state) {
        state.PauseTiming();
        if (B_Slip_Ment* old = B_Slip_Ment::Loaded()) old->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Slip_Save_Rec_Clear();
        Slip_Save_Rec.DNO = kTarget;
        auto* screen = new B_Slip_Ment;
        state.ResumeTiming();
        screen->load();
        if (!screen->Slip_Loaded()) state.SkipWithError("slip not loaded");
    }
    if (B_Slip_Ment* screen = B_Slip_Ment::Loaded()) screen->unload();
    platform::forms::do_events();
}
BENCHMARK(BM_Slip_Load)->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(5)->ReportAggregatesOnly(true);

// The update: seven lines rewritten, the header edited, the slip moved
// between two customers (both balances recomputed), all in one transaction.
void BM_Slip_Update(benchmark::State& state) {
    database();
    Slip_Fields f;
    for (auto [name, text] : {std::pair{"In_TDNAME", "山田花子"},
                              {"In_CNNAME", "鈴木一郎"},
                              {"In_KSHOHO", "1"},
                              {"In_HINSHU", "2"},
                              {"In_YOTO", "1"},
                              {"In_HINMEI", "お誕生日花束"},
                              {"In_SHOKEI", "2,800"},
                              {"In_TAX", "140"},
                              {"In_TOTAL", "2,940"}})
        f.set(name, text);
    f.set("In_HTDATE", 0, "10");
    f.set("In_HTDATE", 1, "3");
    f.set("In_HTDATE", 2, "20");
    Meisai_Array lines(7);
    for (Meisai_Rec& m : lines) {
        m.SHNAME = "バラ";
        m.SU = 1;
        m.TANI = "5";
        m.TANKA = m.KIN = 400;
        m.KZKBN = "2";
    }
    int i = 0;
    for (auto _ : state) {
        f.set("In_CNCD", ++i % 2 ? "500" : "501");
        Slip_Save_Rec.DNO = kTarget;
        Slip_Save_Rec.URKBN = 0;
        Slip_Save_Rec.Todoke_Mode = 2;
        Slip_Save_Rec.Tokuisaki_Mode = 2;
        Slip_Update(f, lines);
    }
}
BENCHMARK(BM_Slip_Update)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);

// For comparison: the durable commit of one changed row on the same file,
// the floor under every write.
void BM_One_Row_Commit(benchmark::State& state) {
    database();
    std::int64_t i = 0;
    for (auto _ : state) {
        platform::db::Transaction tx = Data_Db().begin(platform::db::TxMode::Immediate);
        Data_Db().execute("UPDATE T_URIAGE SET HTTIME = ? WHERE DNO = ?", {std::to_string(++i), kTarget});
        tx.commit();
    }
}
BENCHMARK(BM_One_Row_Commit)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::forms::ensure_application();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
