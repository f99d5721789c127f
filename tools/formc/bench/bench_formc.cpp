// Form files and their text form at the size of a busy form: 2,000 drawing
// objects (texts, data fields, boxes and QR symbols) compiled from text,
// written as a compound file, opened again, and dumped back to text.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/model/core/temp_file_list.h"
#include "platform/clock/clock.h"
#include "tools/formc/form_compiler.h"

namespace {

// Builds the source text: 2,000 objects cycling text, data field, box and QR by i % 4, laid out in
// rows of 50. For example, i = 123 is column 123 % 50 = 23, giving StartX 100000 + 23*200000 =
// 4700000. It is row 123 / 50 = 2, giving StartY 100000 + 2*150000 = 400000. Since 123 % 4 = 3, it
// is a QR symbol.
std::string LargeSource() {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FvFedObject>\n  <FvFormInfo Name=\"大量\"/>\n  <FvLayer>\n";
    for (int i = 0; i < 2000; ++i) {
        const std::string at = " StartX=\"" + std::to_string(100000 + i % 50 * 200000) + "\" StartY=\"" +
                               std::to_string(100000 + i / 50 * 150000) + "\"";
        switch (i % 4) {
        case 0:
            xml += "    <FvText Name=\"見出し" + std::to_string(i) + "\"" + at +
                   " Width=\"180000\" Height=\"40000\" Text=\"お届け先\"/>\n";
            break;
        case 1:
            // FieldNumber takes the loop index, so each data field has a distinct number.
            xml += "    <FvData Name=\"項目" + std::to_string(i) + "\"" + at +
                   " Width=\"180000\" Height=\"40000\" Format=\"XXXXXXXXXX\" FieldNumber=\"" + std::to_string(i) +
                   "\"/>\n";
            break;
        case 2:
            xml += "    <FvBox Name=\"枠" + std::to_string(i) + "\"" + at + " Width=\"150000\" Height=\"100000\"/>\n";
            break;
        default:
            xml += "    <FvQR Name=\"QR" + std::to_string(i) + "\"" + at +
                   " Width=\"100000\" Height=\"100000\"><Data>https://example.jp/" + std::to_string(i) +
                   "</Data></FvQR>\n";
            break;
        }
    }
    return xml + "  </FvLayer>\n</FvFedObject>\n";
}

// Members initialise in declaration order, so compiled reads source and compound reads compiled;
// reordering the fields would use one before it is built.
struct Fixture {
    std::string source = LargeSource();
    formc::CompiledForm compiled = formc::CompileForm(source, "large.xml");
    std::string compound = compiled.doc->SaveCompoundBytes();
};

// The function-local static builds the fixture once, on the first call, and every benchmark then
// reuses the same source, document and bytes.
const Fixture& Shared() {
    static const Fixture fixture;
    return fixture;
}

void BM_CompileSource(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(formc::CompileForm(Shared().source, "large.xml"));
}
BENCHMARK(BM_CompileSource)->Unit(benchmark::kMillisecond);

void BM_WriteCompoundFile(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Shared().compiled.doc->SaveCompoundBytes());
}
BENCHMARK(BM_WriteCompoundFile)->Unit(benchmark::kMillisecond);

void BM_OpenCompoundFile(benchmark::State& state) {
    // Each iteration opens a fresh document from the same saved bytes, handing it the one work
    // list that lives across the whole loop.
    fv::CTempFileList work;
    for (auto _ : state) {
        fv::CFvDrawDoc doc;
        doc.SetTempFileList(&work);
        benchmark::DoNotOptimize(doc.OnOpenMemory(Shared().compound, "large.FVF"));
    }
}
BENCHMARK(BM_OpenCompoundFile)->Unit(benchmark::kMillisecond);

void BM_DumpForm(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(formc::DumpForm(*Shared().compiled.doc));
}
BENCHMARK(BM_DumpForm)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The clock is fixed before any benchmark runs, so anything the form stamps from the clock is
    // the same on every run.
    platform::clock::set_now(platform::clock::DateTime{2025, 1, 1, 0, 0, 0});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
