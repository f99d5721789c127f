// The payment list's print command on 50,000 payments: the time from the
// click on 印刷 to the question 「合計 n ﾍﾟｰｼﾞ印刷します」, the list freshly
// queried (only the rows on screen filled and coloured), the question then
// answered いいえ. The page count is laid out on the default printer's paper.
//
// Run: bench/nyukin_list_print_bench (offscreen by default).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/core/data/database_paths.h"
#include "app/core/records/system_records.h"
#include "app/core/values/date_routines.h"
#include "app/receivables/b_nyukin_list.h"
#include "platform/db/database.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/grid.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/testsupport.h"

namespace fs = std::filesystem;
namespace db = platform::db;
namespace pf = platform::forms;
using namespace orvane;

namespace {

// Payment n goes to customer n % 2000 + 1, so each of the 2,000 customers has 25 payments.
constexpr int kCustomers = 2000;
constexpr int kPayments = 50000;

// All rows are written in one transaction and committed at the end.
void fill(const fs::path& data) {
    db::Database d(data);
    auto tx = d.begin();
    for (int i = 1; i <= kCustomers; ++i)
        d.execute("INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KOZA, KSHOHO) VALUES (?, ?, ?, 1)",
                  {std::int64_t{i}, "花店" + std::to_string(i), "ﾊﾅﾐｾ" + std::to_string(i)});
    for (int n = 1; n <= kPayments; ++n) {
        char date[16];
        // For n = 12345: year 2005 + 1 = 2006, month 1 + 15 % 12 = 4, day 1 + 25 = 26, giving
        // "2006-04-26"; days stay between 1 and 28, so every date is valid.
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2005 + n / 10000, 1 + n / 800 % 12, 1 + n % 28);
        // The method alternates between 1 and 2, every fifth payment has a fee of 440, and every
        // seventh gets the other note text.
        d.execute("INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO) VALUES (?, ?, ?, ?, ?, ?, ?)",
                  {std::int64_t{n}, std::int64_t{n % kCustomers + 1}, std::string(date), std::int64_t{1 + n % 2},
                   std::int64_t{n * 37 % 900000}, std::int64_t{n % 5 ? 0 : 440},
                   n % 7 ? std::string("振込分") : std::string("電話 090-1234-5678")});
    }
    tx.commit();
}

struct Shop {
    testsupport::TempDir folder{"bench-nyukin-list-print"};
    B_Nyukin_List* list = nullptr;

    Shop() {
        using F = testsupport::DatabaseFile;
        testsupport::use_new_databases(folder.path(), {F::Data, F::OldData, F::Temp});
        fs::create_directories(folder / "Temp");
        Temp_Folder = (folder / "Temp").string();
        Ado_Conn_Data = Data_Mdb_Path;
        fill(Data_Mdb_Path);
        // Set after filling and before the list is built.
        System_Rec.GTDATE = *Date_From_Db_Text("2008-12-01");
        list = new B_Nyukin_List;
        list->load();
        list->show_modeless();
        // A fixed size keeps the same number of rows on screen in every run.
        list->resize(1012, 665);
    }
    ~Shop() {
        list->unload();
        Close_Databases();
    }
};

Shop* shop = nullptr;

void BM_Print_Question(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        // Each iteration queries the list afresh and draws the visible rows, as the user would see
        // them before printing.
        shop->list->List_Sql_Create();
        shop->list->vaSpread1()->viewport()->repaint();
        Clock::time_point asked;
        pf::DialogScript script;
        // Answers the first dialog that appears: records when it appeared, then declines, so
        // nothing is printed.
        script.act([&asked](QWidget& dialog) {
            asked = Clock::now();
            pf::click_control(dialog, "cmdButtons(1)");  // いいえ
        });
        const Clock::time_point clicked = Clock::now();
        // The click returns only after the scripted dialog has been answered.
        shop->list->findChild<QPushButton*>(QStringLiteral("B4"))->click();
        // Steps left over mean no dialog appeared and asked was never set.
        if (script.steps_left() != 0) state.SkipWithError("no question was asked");
        // Only the time from click to question is counted.
        state.SetIterationTime(std::chrono::duration<double>(asked - clicked).count());
    }
    state.counters["rows"] = shop->list->vaSpread1()->MaxRows();
}

}  // namespace

BENCHMARK(BM_Print_Question)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Runs offscreen unless QT_QPA_PLATFORM is already set.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    pf::init_runtime();
    benchmark::Initialize(&argc, argv);
    // The shop is built once, after benchmark::Initialize, and outlives every benchmark run.
    Shop here;
    shop = &here;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shop = nullptr;
    return 0;
}
