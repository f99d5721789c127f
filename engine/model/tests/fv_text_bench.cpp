// Speed of the text kinds: formatting a field's value through its mask,
// growing a list to its largest grid, laying it out, and storing and
// reading a filled list.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/model/files/model_classes.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_list.h"
#include "platform/archive/memory_file.h"

namespace fv {
namespace {

// The mask has nine digit positions; with the comma flag and a prefix set, each pass formats a
// negative eight-digit value.
void BM_FormatNumber(benchmark::State& state) {
    FvData field;
    field.Format = "ZZZZZZZZ9";
    field.SetTextFlag(FvText::kTextComma, true);
    field.BeforeString = "￥";
    field.Value = "-12345678";
    // Declared once, outside the timed loop, so only ApplyFormatMask is measured.
    std::string text;
    for (auto _ : state) benchmark::DoNotOptimize(field.ApplyFormatMask(text, false));
}
BENCHMARK(BM_FormatNumber);

void BM_FormatCharacters(benchmark::State& state) {
    FvData field;
    // Forty character positions against a value of multibyte UTF-8 text.
    field.Format = std::string(40, 'X');
    field.Value = "東京都千代田区千代田一丁目一番一号 花屋ビル三階";
    std::string text;
    for (auto _ : state) benchmark::DoNotOptimize(field.ApplyFormatMask(text, false));
}
BENCHMARK(BM_FormatCharacters);

// Sets one template cell at column 0, row 0 before growing the grid, so SetColumns and SetRows
// start from a list that has a cell.
std::unique_ptr<FvList> ListOf(int columns, int rows) {
    auto list = std::make_unique<FvList>();
    FvData cell;
    cell.Width = 60000;
    cell.Height = 30000;
    cell.Format = "XXXXXXXXXX";
    list->SetCell(0, 0, &cell);
    list->SetColumns(columns);
    list->SetRows(rows);
    return list;
}

// The largest grid a list may have: 250 × 250 cells.
void BM_GrowListToLargestGrid(benchmark::State& state) {
    // Each pass builds and then destroys a whole 250 × 250 list, so both are timed.
    for (auto _ : state) benchmark::DoNotOptimize(ListOf(FvList::kMaxListCount, FvList::kMaxListCount));
}
BENCHMARK(BM_GrowListToLargestGrid)->Unit(benchmark::kMillisecond);

void BM_LayOutLargestGrid(benchmark::State& state) {
    auto list = ListOf(FvList::kMaxListCount, FvList::kMaxListCount);
    std::int32_t width = list->Width;
    for (auto _ : state) {
        // The new width always differs from the list's current width, so every SetRect sees a
        // changed rectangle and lays the grid out again.
        width = width == list->Width ? list->Width + 250 : list->Width - 250;
        list->SetRect({0, 0, width, list->Height});
    }
}
BENCHMARK(BM_LayOutLargestGrid)->Unit(benchmark::kMillisecond);

// An invoice's detail list: 8 columns of 30 rows, each cell filled.
void BM_StoreAndReadFilledList(benchmark::State& state) {
    // The tagged store and load below need the model classes registered.
    RegisterModelClasses();
    auto list = ListOf(8, 30);
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 30; ++r) list->SetCellText(c, r, "明細" + std::to_string(c * 30 + r));
    for (auto _ : state) {
        platform::archive::MemoryFile file;
        {
            CArchive out(file, CArchive::Mode::store);
            list->SerializeTagged(out);
            out.close();
        }
        platform::archive::MemoryFile in_file(file.view());
        CArchive in(in_file, CArchive::Mode::load);
        FvList read;
        // The caller reads and checks the list's tag; SerializeTagged then reads the body that
        // follows it.
        FvObjectBase::ReadAndCheckTag(in, kTagFvList);
        read.SerializeTagged(in);
        // Using the cell count keeps the compiler from dropping the load.
        benchmark::DoNotOptimize(read.Cells.GetCount());
    }
}
BENCHMARK(BM_StoreAndReadFilledList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fv

BENCHMARK_MAIN();
