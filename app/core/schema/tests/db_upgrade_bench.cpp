// The schema upgrade as start-up runs it: open DATA.mdb, OldDATA.mdb and
// Temp.Mdb, upgrade each, close them, on files that are already up to date
// and hold a shop's worth of data (100,000 slips with their lines, 5,000
// customers); and the keep of the opening balances an older installation
// took over, over 5,000 converted customers with two years of month rows
// each, already kept (what a file's first start after the update reads;
// later starts find the file marked and read none of it); and what the
// first start after a close reads of the same shop to find opening
// balances a close took over a second time (none there), the archive
// attached; and a file's first start on a shop of 20,000 converted
// customers, with what it writes to the program's log.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/core/schema/database_files.h"
#include "app/core/schema/older_opening_balances.h"
#include "app/core/schema/opening_balance_takeover.h"
#include "app/core/schema/schema_upgrade.h"
#include "platform/db/database.h"
#include "platform/log/log.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
using orvane::schema::DatabaseFile;
using platform::db::Database;

constexpr int kSlips = 100'000;
constexpr int kCustomers = 5'000;

struct Installation {
    testsupport::TempDir dir{"bench-db-upgrade"};
    fs::path data = dir / "DATA.mdb";
    fs::path old_data = dir / "OldDATA.mdb";
    fs::path temp = dir / "Temp.Mdb";

    Installation() {
        orvane::schema::create_database_file(DatabaseFile::Data, data);
        orvane::schema::create_database_file(DatabaseFile::OldData, old_data);
        orvane::schema::create_database_file(DatabaseFile::Temp, temp);
        fill();
    }

    void fill() {
        Database db(data);
        auto tx = db.begin(platform::db::TxMode::Immediate);
        for (int c = 1; c <= kCustomers; ++c)
            db.execute("INSERT INTO M_TOKUISAKI (TSCD, TSNAME, TSADDR, KSHOHO, InitZan) VALUES (?, ?, ?, 1, 0)",
                       {std::int64_t{c}, "顧客" + std::to_string(c), std::string("東京都千代田区丸の内1-1-1")});
        for (int s = 0; s < kSlips; ++s) {
            const std::int64_t dno = 19040000 + s;
            db.execute(
                "INSERT INTO T_URIAGE (DNO, NEN, CNCD, CNNAME, TDNAME, TDADDR, HINMEI, SHOKEI, TAX, TOTAL, HTDATE, "
                "UCHINO, SORT1) VALUES (?, 2019, ?, ?, ?, ?, ?, 10000, 500, 10500, '2019-04-01', ?, ?)",
                {dno, std::int64_t{s % kCustomers + 1}, std::string("山田花子"), std::string("佐藤一郎"),
                 std::string("神奈川県横浜市中区本町1-2-3"), std::string("アレンジメント"), dno, dno});
            db.execute(
                "INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, TANKA, KIN, KZKBN) VALUES (?, 1, ?, 1, 10000, "
                "10000, 2)",
                {dno, std::string("バラの花束")});
        }
        tx.commit();
    }
};

void BM_DB_Upgrade_UpToDate(benchmark::State& state) {
    static Installation installation;
    {
        Database data(installation.data);
        const auto slips = data.scalar("SELECT count(*) FROM T_URIAGE");
        if (!slips || *slips != platform::db::Value(std::int64_t{kSlips})) state.SkipWithError("slips missing");
    }
    for (auto _ : state) {
        Database data(installation.data), old_data(installation.old_data), temp(installation.temp);
        orvane::schema::upgrade_data_file(data);
        orvane::schema::upgrade_archive_file(old_data);
        orvane::schema::upgrade_work_file(temp);
    }
}
BENCHMARK(BM_DB_Upgrade_UpToDate)->Unit(benchmark::kMillisecond);

// Every customer converted (no note), with 24 archived month rows and one
// of the last closed month; the opening balances kept once before.
struct Converted_Shop {
    testsupport::TempDir dir{"bench-older-balances"};
    fs::path data = dir / "DATA.mdb";
    fs::path old_data = dir / "OldDATA.mdb";

    explicit Converted_Shop(int customers = kCustomers) {
        orvane::schema::create_database_file(DatabaseFile::Data, data);
        orvane::schema::create_database_file(DatabaseFile::OldData, old_data);
        Database live(data), archive(old_data);
        auto tx = live.begin(platform::db::TxMode::Immediate);
        auto old_tx = archive.begin(platform::db::TxMode::Immediate);
        for (int c = 1; c <= customers; ++c) {
            live.execute("INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, InitZan, INITZANFLG) VALUES (?, ?, 1, ?, '')",
                         {std::int64_t{c}, "顧客" + std::to_string(c), std::int64_t{c % 7 * 1000}});
            live.execute("INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, TOZAN) VALUES (?, '2019-01-01', 500, 500)",
                         {std::int64_t{c}});
            for (int month = 1; month <= 24; ++month) {
                char gtdate[16];
                std::snprintf(gtdate, sizeof gtdate, "%04d-%02d-01", 2016 + (month + 11) / 12, (month - 1) % 12 + 1);
                archive.execute("INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, TOZAN) VALUES (?, ?, ?, 500)",
                                {std::int64_t{c}, std::string(gtdate), std::int64_t{month == 1 ? c % 7 * 1000 : 500}});
            }
        }
        old_tx.commit();
        tx.commit();
    }
};

int keep_once(const Converted_Shop& shop) {
    Database live(shop.data);
    live.attach(shop.old_data, "OldData");
    auto tx = live.begin(platform::db::TxMode::Immediate);
    const int changed = static_cast<int>(orvane::schema::keep_older_opening_balances(live, "OldData").size());
    tx.commit();
    return changed;
}

// The keep of a first start in its transaction, logged once committed.
int keep_and_log(Database& live) {
    std::vector<orvane::schema::Older_Balance_Change> changes;
    {
        auto tx = live.begin(platform::db::TxMode::Immediate);
        changes = orvane::schema::keep_older_opening_balances(live, "OldData");
        tx.commit();
    }
    orvane::schema::log_older_opening_balances(changes);
    return static_cast<int>(changes.size());
}

void BM_Older_Opening_Balances_Kept(benchmark::State& state) {
    static Converted_Shop shop;
    static const int first = keep_once(shop);
    if (first != kCustomers) state.SkipWithError("the first start did not keep every opening balance");
    for (auto _ : state)
        if (keep_once(shop) != 0) state.SkipWithError("a kept opening balance changed");
}
BENCHMARK(BM_Older_Opening_Balances_Kept)->Unit(benchmark::kMillisecond);

// A file's first start after the update on a shop of 20,000 converted
// customers whose INITZANKYU an earlier version's upgrade copied from the
// opening balances, a tenth of them edited since the older installation
// took them over: the time of the keep with its log, and the lines and
// bytes it writes to the program's log.
void BM_First_Start_Of_A_Large_Converted_Shop(benchmark::State& state) {
    constexpr int kLarge = 20'000;
    static Converted_Shop shop(kLarge);
    const fs::path log = shop.dir / "Orvane.log";
    Database live(shop.data);
    live.attach(shop.old_data, "OldData");
    std::uintmax_t bytes = 0, lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        live.execute("UPDATE M_TOKUISAKI SET INITZANKYU = InitZan + CASE WHEN TSCD % 10 = 0 THEN 500 ELSE 0 END");
        fs::remove(log);
        platform::log::open(log);
        state.ResumeTiming();
        if (keep_and_log(live) != kLarge / 10) state.SkipWithError("not every edited one was set right");
        state.PauseTiming();
        platform::log::close();
        const std::string written = testsupport::read_file(log);
        bytes = written.size();
        lines = static_cast<std::uintmax_t>(std::count(written.begin(), written.end(), '\n'));
        state.ResumeTiming();
    }
    state.counters["log_lines"] = static_cast<double>(lines);
    state.counters["log_KB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_First_Start_Of_A_Large_Converted_Shop)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Taken_Again_Looked_For(benchmark::State& state) {
    static Converted_Shop shop;
    static const int first = keep_once(shop);
    if (first != kCustomers) state.SkipWithError("the first start did not keep every opening balance");
    Database live(shop.data);
    for (auto _ : state) {
        live.attach(shop.old_data, "OldData");
        if (!orvane::schema::opening_balances_taken_again(live, "OldData").empty())
            state.SkipWithError("none was taken over again");
        live.detach("OldData");
    }
}
BENCHMARK(BM_Taken_Again_Looked_For)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
