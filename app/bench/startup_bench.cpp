// From a process start to the menu bar on screen: the real program in a
// program folder whose DATA.mdb holds 100,000 slips with their lines and
// 5,000 customers, converted from an older installation with two years of
// their month balances in OldDATA.mdb, beside a minimal Qt window with a menu bar. Both run
// under the same preloaded probe (shown_probe.cpp), which reports when the
// bar is on screen and ends the process; runs alternate between the two so
// that a machine's load falls on both alike.
//
// Run: build/bench/startup_bench [runs, default 15]
// Prints min/median/max of each and the ratio of the medians.

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
using platform::db::Database;

constexpr int kSlips = 100'000;
constexpr int kCustomers = 5'000;

struct Shop {
    testsupport::TempDir dir{"bench-startup"};
    fs::path root = dir.path();
    fs::path folder = root / "Orvane";

    Shop() {
        testsupport::lay_out_program_folder(folder);
        fs::create_directories(root / "home");
        fs::create_directories(root / "run");
        fs::permissions(root / "run", fs::perms::owner_all);
        fill(folder / "DataBase" / "DATA.mdb");
        fill_month_balances(folder / "DataBase" / "OldDATA.mdb");
        install_program();
    }

    // The program, its libraries and forms as the installer lays them out.
    void install_program() const {
        const auto r = testsupport::run({ORVANE_INSTALL, folder.string()});
        if (r.exit_code != 0) throw std::runtime_error("orvane-install failed: " + r.out);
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

    // Closed month by month, so that a customer's rows lie apart in the
    // file as a shop's do.
    static void fill_month_balances(const fs::path& old_data) {
        Database db(old_data);
        auto tx = db.begin(platform::db::TxMode::Immediate);
        for (int month = 0; month < 24; ++month) {
            char gtdate[16];
            std::snprintf(gtdate, sizeof gtdate, "%04d-%02d-01", 2017 + month / 12, month % 12 + 1);
            for (int c = 1; c <= kCustomers; ++c)
                db.execute("INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU) "
                           "VALUES (?, ?, 0, 0, 0, 0, 0, 0)",
                           {std::int64_t{c}, std::string(gtdate)});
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
        env.insert("LD_PRELOAD", ORVANE_SHOWN_PROBE);
        return env;
    }
};

// Milliseconds from before the process is made until the probe says
// SHOWN; a negative figure when it never did.
double time_to_shown(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                     const fs::path& working_folder, const char* widget) {
    QProcess process;
    QProcessEnvironment with_widget = env;
    with_widget.insert("ORVANE_SHOWN_WIDGET", widget);
    process.setProcessEnvironment(with_widget);
    process.setWorkingDirectory(QString::fromStdString(working_folder.string()));
    const auto start = std::chrono::steady_clock::now();
    process.start(program, arguments);
    bool shown = false;
    while (!shown && process.waitForReadyRead(60000)) shown = process.readAllStandardOutput().contains("SHOWN");
    const auto end = std::chrono::steady_clock::now();
    if (!shown) {
        process.kill();
        std::fprintf(stderr, "%s never showed its bar: %s\n", program.toStdString().c_str(),
                     process.readAllStandardError().toStdString().c_str());
    }
    process.waitForFinished(10000);
    return shown ? std::chrono::duration<double, std::milli>(end - start).count() : -1;
}

struct Figures {
    std::vector<double> runs;
    double median() const {
        std::vector<double> s = runs;
        std::sort(s.begin(), s.end());
        return s.empty() ? 0 : s[s.size() / 2];
    }
    void print(const char* name) const {
        const auto [lo, hi] = std::minmax_element(runs.begin(), runs.end());
        std::printf("%-28s min %7.1f ms  median %7.1f ms  max %7.1f ms\n", name, *lo, median(), *hi);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const Shop shop;
    {
        Database data(shop.folder / "DataBase" / "DATA.mdb");
        if (data.scalar("SELECT count(*) FROM T_URIAGE") != platform::db::Value(std::int64_t{kSlips})) {
            std::fprintf(stderr, "the slips are missing\n");
            return 1;
        }
    }
    const QProcessEnvironment env = shop.environment();
    Figures program, minimal;
    for (int i = 0; i < runs; ++i) {
        const double p = time_to_shown(QString::fromStdString((shop.folder / "Orvane").string()), {}, env,
                                       shop.root, "Header");
        const double m = time_to_shown(ORVANE_MINIMAL_WINDOW, {}, env, shop.root, "menubar");
        if (p < 0 || m < 0) return 1;
        program.runs.push_back(p);
        minimal.runs.push_back(m);
    }
    program.print("Orvane to its menu bar");
    minimal.print("minimal window with a menu");
    std::printf("ratio of the medians        %.2f\n", program.median() / minimal.median());
    return 0;
}
