// Opening and printing XML documents made to cost far more than their size:
// - an attribute default of a megabyte named by 200,000 empty tags (a file
//   of 1.8 MB), refused at its declaration;
// - a text field given one entity of 100,000 characters 20 and 160 times
//   (2 and 16 MB of text from a file of 100 kB), and the 16 MB written out,
//   opened and page 1 drawn at 300 dpi: the time grows with the text read,
//   not with the text laid out;
// - entities expanding to exactly the bound of 16 MiB.
// Each run writes its file once and times opening (and drawing); the peak
// resident memory of the process after the run is the counter peak_rss_mb
// (run one benchmark per process, with --benchmark_filter, to see its own).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <filesystem>
#include <string>

#include "engine/base/app_exception.h"
#include "engine/docprint/document_printer.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/files/model_classes.h"
#include "engine/xmldoc/tests/long_text_document.h"
#include "platform/archive/disk_file.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"

namespace {

void EnsureApp() {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "bench_hostile_documents";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a static one is destroyed after the font database, and
    // with fonts registered at run time its destructor read freed memory.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    fv::RegisterModelClasses();
}

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

std::string WithDeclarations(const std::string& declarations, const std::string& body) {
    return "<?xml version=\"1.0\"?><!DOCTYPE QuintavellgardDocument [" + declarations + "]><QuintavellgardDocument>" +
           body + "</QuintavellgardDocument>";
}

// Opens the document (and draws page 1 when it opens) in each iteration.
void OpenAndPrint(benchmark::State& state, const std::string& xml) {
    EnsureApp();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "bench-hostile-documents";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "document.xml").string();
    {
        platform::archive::DiskFile file(path, platform::archive::DiskFile::Mode::create);
        file.write(xml.data(), xml.size());
    }
    std::string folder = dir.string();
    bool opened = false;
    for (auto _ : state) {
        fv::CTempFileList temp_files(&folder);
        fv::CDocumentPrinter printer;
        printer.SetTempFileList(&temp_files);
        try {
            printer.Open(path);
            opened = true;
        } catch (const fv::CAppException&) {
            opened = false;
        }
        if (opened && printer.GetPageCount() > 0) {
            platform::gdi::ImageSurface surface(2480, 3508, 300, 300);
            platform::gdi::DeviceContext dc(surface);
            printer.DrawPage(dc, 1, fv::Point{}, 100);
            dc.EndDoc();
        }
    }
    state.counters["file_kb"] = xml.size() / 1024.0;
    state.counters["opened"] = opened ? 1 : 0;
    state.counters["peak_rss_mb"] = PeakRssMb();
    std::filesystem::remove_all(dir);
}

void BM_AttributeDefaultInEveryTag(benchmark::State& state) {
    std::string tags;
    for (int i = 0; i < 200'000; ++i) tags += "<q/>";
    OpenAndPrint(state, WithDeclarations("<!ATTLIST q v CDATA \"" + std::string(1 << 20, 'x') + "\">", tags));
}

void BM_LongTextByEntity(benchmark::State& state) {
    OpenAndPrint(state, fv::testing::LongTextDocument(100'000, static_cast<int>(state.range(0)), false));
}

void BM_LongTextWrittenOut(benchmark::State& state) {
    OpenAndPrint(state, fv::testing::LongTextDocument(100'000, 160, true));
}

void BM_EntitiesUpToTheBound(benchmark::State& state) {
    std::string uses;
    for (int i = 0; i < 16; ++i) uses += "&mib;";
    OpenAndPrint(state, WithDeclarations("<!ENTITY mib \"" + std::string(1 << 20, 'x') + "\">",
                                         "<Unknown>" + uses + "</Unknown>"));
}

}  // namespace

BENCHMARK(BM_AttributeDefaultInEveryTag)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongTextByEntity)->Arg(20)->Arg(160)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongTextWrittenOut)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntitiesUpToTheBound)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
