// Throughput of the archive: numbers and strings through the buffer, and
// object records with their index bookkeeping.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/archive/archive.h"
#include "platform/archive/memory_file.h"

namespace {

using platform::archive::Archive;
using platform::archive::MemoryFile;
namespace pa = platform::archive;

// Measures storing: each iteration writes 10000 rows of a DWORD, a WORD and a string converted to
// code page 932 into a fresh memory file, then closes the archive so its buffer reaches the file.
void BM_WriteNumbersAndStrings(benchmark::State& state) {
    const std::string text = "お届け先：東京都千代田区丸の内１－２－３　ｶﾞｰﾍﾞﾗ";
    std::size_t bytes = 0;
    for (auto _ : state) {
        MemoryFile file;
        Archive ar(file, Archive::Mode::store);
        for (int i = 0; i < 10000; ++i) {
            ar.write_u32(static_cast<std::uint32_t>(i));
            ar.write_u16(7);
            ar.write_string(text);
        }
        ar.close();
        // Every iteration writes the same bytes, so the length from the last one serves for all of
        // them.
        bytes = file.length();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteNumbersAndStrings);

void BM_ReadNumbersAndStrings(benchmark::State& state) {
    // The source is built once, outside the timed loop; leaving the inner scope destroys the
    // storing archive, which writes its buffer into the source.
    MemoryFile source;
    {
        Archive ar(source, Archive::Mode::store);
        for (int i = 0; i < 10000; ++i) {
            ar.write_u32(static_cast<std::uint32_t>(i));
            ar.write_u16(7);
            ar.write_string("お届け先：東京都千代田区丸の内１－２－３　ｶﾞｰﾍﾞﾗ");
        }
    }
    for (auto _ : state) {
        // Each iteration reads from its own memory file made from the source's bytes, so every
        // pass starts at the beginning.
        MemoryFile file(source.view());
        Archive ar(file, Archive::Mode::load);
        for (int i = 0; i < 10000; ++i) {
            benchmark::DoNotOptimize(ar.read_u32());
            benchmark::DoNotOptimize(ar.read_u16());
            benchmark::DoNotOptimize(ar.read_string());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.length()));
}
BENCHMARK(BM_ReadNumbersAndStrings);

class Cell : public pa::Object {
public:
    static const pa::RuntimeClass cls;
    const pa::RuntimeClass& runtime_class() const override { return cls; }
    // One method serves both directions: the archive's mode picks write or read, so each Cell adds
    // one i32 after its object record.
    void serialize(Archive& ar) override {
        if (ar.is_storing())
            ar.write_i32(v);
        else
            v = ar.read_i32();
    }
    std::int32_t v = 0;
};
// Registered under the name "Cell" with schema 1; the factory is what lets read_object create a
// Cell when loading.
const pa::RuntimeClass Cell::cls{"Cell", 1, nullptr, [] { return std::unique_ptr<pa::Object>(new Cell); }};

void BM_ObjectListRoundTrip(benchmark::State& state) {
    // Loading looks the class up by its stored name, so it must be in the global registry before
    // any list is read.
    pa::ClassRegistry::global().add(Cell::cls);
    std::vector<Cell> cells(10000);
    std::vector<const pa::Object*> list;
    for (Cell& c : cells) list.push_back(&c);
    for (auto _ : state) {
        MemoryFile file;
        {
            Archive ar(file, Archive::Mode::store);
            // The first Cell writes a class record, which takes index 1, and becomes object 2;
            // every later Cell finds the class and writes tag 0x8001 instead.
            ar.write_object_list(list);
        }
        // Rewinds the file so the loading archive starts at the count; the storing archive has
        // already written its buffer when its scope ended.
        file.seek(0, pa::File::Origin::begin);
        Archive ar(file, Archive::Mode::load);
        // Each returned LoadedObject owns its new Cell, so the loaded list is freed at the end of
        // every iteration.
        benchmark::DoNotOptimize(ar.read_object_list());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * cells.size()));
}
BENCHMARK(BM_ObjectListRoundTrip);

}  // namespace

BENCHMARK_MAIN();
