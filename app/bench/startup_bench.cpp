// From a process start to the menu bar on screen, in a program folder whose
// DATA.mdb holds 100,000 slips with their lines and 5,000 customers. Each
// run is a fresh process of the start-up probe (the start-up of Orvane);
// the time runs from before the process is made until it reports the bar
// shown. Report the median of the five repetitions.

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/core/schema/database_files.h"
#include "platform/db/database.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
using orvane::schema::DatabaseFile;
using platform::db::Database;

constexpr int kSlips = 100'000;
constexpr int kCustomers = 5'000;

struct Shop {
    testsupport::TempDir dir{"bench-startup"};
    fs::path root = dir.path();
    fs::path folder = root / "Orvane";

    Shop() {
        fs::create_directories(folder / "DataBase");
        fs::create_directories(folder / "Folivra" / "Format");
        fs::create_directories(root / "home");
        fs::create_directories(root / "run");
        fs::permissions(root / "run", fs::perms::owner_all);
        for (DatabaseFile f : orvane::schema::kAllDatabaseFiles) {
            orvane::schema::create_database_file(f, folder / "DataBase" / std::string(orvane::schema::file_name(f)));
        }
        fill(folder / "DataBase" / "DATA.mdb");
        fs::copy_file(ORVANE_STARTUP_PROBE, folder / "Orvane");
    }

    static void fill(const fs::path& data) {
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

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString((root / "home").string()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString((root / "home" / ".config").string()));
        env.insert("XDG_CONFIG_DIRS", QString::fromStdString((root / "xdg").string()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString((root / "run").string()));
        if (!env.contains("QT_QPA_PLATFORM")) env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }
};

void BM_Startup_To_Menu_Bar(benchmark::State& state) {
    static Shop shop;
    {
        Database data(shop.folder / "DataBase" / "DATA.mdb");
        if (data.scalar("SELECT count(*) FROM T_URIAGE") != platform::db::Value(std::int64_t{kSlips})) {
            state.SkipWithError("the slips are missing");
            return;
        }
    }
    for (auto _ : state) {
        QProcess probe;
        probe.setProcessEnvironment(shop.environment());
        probe.setWorkingDirectory(QString::fromStdString(shop.root.string()));
        const auto start = std::chrono::steady_clock::now();
        probe.start(QString::fromStdString((shop.folder / "Orvane").string()), {});
        bool shown = false;
        while (!shown && probe.waitForReadyRead(30000)) shown = probe.readAll().contains("SHOWN");
        const auto end = std::chrono::steady_clock::now();
        probe.waitForFinished(10000);
        if (!shown) {
            state.SkipWithError(
                ("the menu bar was never shown: " + probe.readAllStandardError().toStdString()).c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_Startup_To_Menu_Bar)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(false)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
