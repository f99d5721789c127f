// The slip screen on a goods master of 20,000 goods: the goods code's list
// opened with the code highlighted (the focus of a goods code), the search
// by a typed digit, and the recalculation of 200 goods lines after a change
// of quantity. Headless; each iteration is what the user waits for.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdint>
#include <string>

#include "app/core/database_paths.h"
#include "app/core/in_numeric.h"
#include "app/core/system_records.h"
#include "app/slip_entry/b_slip_main.h"
#include "platform/db/database.h"
#include "platform/forms/application.h"
#include "platform/forms/box_control.h"
#include "platform/forms/control_text.h"
#include "platform/forms/simulate.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/testsupport.h"

namespace {

namespace pf = platform::forms;
namespace sim = platform::forms::simulate;
using namespace orvane;

constexpr int kGoods = 20'000;

struct Shop {
    testsupport::TempDir dir;
    B_Slip_Main* slip = nullptr;

    Shop() {
        testsupport::use_new_databases(dir.path(), {testsupport::DatabaseFile::Data});
        Ado_Conn_Data = Data_Mdb_Path;
        {
            platform::db::Database db(Data_Mdb_Path);
            auto tx = db.begin(platform::db::TxMode::Immediate);
            for (int i = 1; i <= kGoods; ++i)
                db.execute("INSERT INTO M_SHOHIN (SHCD, SHNAME, TANI, TANKA, KZKBN) VALUES (?, ?, 1, ?, 2)",
                           {std::int64_t{i}, "商品" + std::to_string(i), std::int64_t{100 + i % 900}});
            tx.commit();
        }
        System_Rec.Tax = 0.05;
        System_Rec.INITKZKBN = 2;
        slip = new B_Slip_Main;
        slip->show_modeless();
        sim::wait_active(slip);
        pf::do_events();
    }
    ~Shop() {
        slip->unload();
        pf::do_events();
        Close_Databases();
    }

    QWidget* field(const char* name, int index) { return slip->control(name, index); }
    void focus(QWidget* w) {
        w->setFocus();
        pf::do_events();
    }
};

Shop& shop() {
    static Shop s;
    return s;
}

// Focus on a goods code holding a code near the end of the master: the list
// is read and every row compared.
void BM_GoodsCodeListShow(benchmark::State& state) {
    Shop& s = shop();
    pf::set_control_text(s.field("In_SHCD", 0), "19999");
    for (auto _ : state) {
        s.focus(s.field("In_SHNAME", 0));
        s.focus(s.field("In_SHCD", 0));
    }
}
BENCHMARK(BM_GoodsCodeListShow)->Unit(benchmark::kMillisecond);

// A digit typed into an empty goods code: the first code beginning with it
// (9, the ninth row), or none at all (0), which reads every row.
void BM_GoodsCodeDigitSearch(benchmark::State& state) {
    Shop& s = shop();
    QWidget* code = s.field("In_SHCD", 1);
    pf::set_control_text(code, "");
    s.focus(code);
    auto* box = qobject_cast<pf::BoxControl*>(code)->Input_Area();
    const auto key = static_cast<Qt::Key>(state.range(0));
    for (auto _ : state) {
        sim::key_click(box, key);
        state.PauseTiming();
        pf::set_control_text(code, "");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GoodsCodeDigitSearch)->Arg(Qt::Key_9)->Arg(Qt::Key_0)->Unit(benchmark::kMillisecond);

// A quantity changed on a slip of 200 lines: the amounts of the line and the
// totals over every line.
void BM_QuantityChangeOn200Lines(benchmark::State& state) {
    Shop& s = shop();
    Meisai_Array& lines = s.slip->Meisai_Lines();
    lines.assign(200, Meisai_Rec{});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i].SU = 1;
        lines[i].TANKA = static_cast<Currency>(100 + i);
        lines[i].KIN = lines[i].TANKA;
        lines[i].KZKBN = i % 2 ? "2" : "0";
    }
    QWidget* su = s.field("In_SU", 0);
    auto* box = qobject_cast<pf::BoxControl*>(su)->Input_Area();
    int n = 1;
    for (auto _ : state) {
        s.focus(su);
        sim::type_text(box, std::to_string(1 + n++ % 9));
        s.focus(s.field("In_TANKA", 0));  // leaving the quantity recalculates
    }
}
BENCHMARK(BM_QuantityChangeOn200Lines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    pf::ensure_application();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
