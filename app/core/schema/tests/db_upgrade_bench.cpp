// The schema upgrade as start-up runs it: open DATA.mdb, OldDATA.mdb and
// Temp.Mdb, upgrade each, close them, on files that are already up to date
// and hold a shop's worth of data (100,000 slips with their lines, 5,000
// customers).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/core/schema/database_files.h"
#include "app/core/schema/schema_upgrade.h"
#include "platform/db/database.h"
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

}  // namespace

BENCHMARK_MAIN();
