// Opening XML documents whose start tags hold far more attributes or
// namespace declarations than any document has, beside ordinary documents
// of the same size and larger:
// - 200,000 attributes on one element (2 MB) and 50,000 namespace prefixes
//   on one element (1 MB), refused before libxml2 reads the tag (it
//   compares each attribute with all before it);
// - the tag of 100,000 attributes written in an entity's text (1 MB),
//   refused as the entity is declared;
// - ordinary documents of 1, 2 and 64 MB (pages of one form's field filled),
//   which the count before parsing reads too.
// Each run writes its file once and times opening it; the peak resident
// memory of the process after the run is the counter peak_rss_mb (run one
// benchmark per process, with --benchmark_filter, to see its own).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "engine/base/app_exception.h"
#include "engine/document/file/document_file.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/files/model_classes.h"
#include "engine/xmldoc/xml_document_reader.h"
#include "platform/archive/disk_file.h"

namespace {

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Page 1 defines a form of one text field; `extra` follows it.
std::string FirstPage(const std::string& extra) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QuintavellgardDocument>"
           "<Document-Header><Name>伝票</Name></Document-Header>"
           "<Page><Form No=\"1\"><QuintavellgardForm>"
           "<Information><FormSizeX>11905512</FormSizeX><FormSizeY>16837795</FormSizeY></Information>"
           "<Layers><Layer Name=\"本文\"><TextField Name=\"備考\">"
           "<StartX>1440000</StartX><StartY>1440000</StartY><Width>1440000</Width><Height>1440000</Height>"
           "</TextField></Layer></Layers></QuintavellgardForm></Form>"
           "<UpdateObject Name=\"備考\"><Text>1</Text></UpdateObject></Page>\n" +
           extra;
}

// Pages of the form of page 1 until the document holds `bytes`.
std::string Ordinary(std::size_t bytes) {
    std::string pages;
    for (int n = 2; pages.size() < bytes; ++n)
        pages += "<Page><Form>1</Form><UpdateObject Name=\"備考\"><Text>お届け先 " + std::to_string(n) +
                 "</Text></UpdateObject></Page>\n";
    return FirstPage(pages) + "</QuintavellgardDocument>";
}

std::string OneElement(std::size_t attributes, std::size_t prefixes) {
    std::string tag = "<Unknown";
    for (std::size_t i = 0; i < attributes; ++i) tag += " a" + std::to_string(i) + "=\"\"";
    for (std::size_t i = 0; i < prefixes; ++i) tag += " xmlns:p" + std::to_string(i) + "=\"u\"";
    return FirstPage(tag + "/>") + "</QuintavellgardDocument>";
}

// The tag of 100,000 attributes (1 MB) written in an internal entity's
// text and referenced once in the document.
std::string InAnEntity(std::size_t attributes) {
    std::string tag = "<Unknown";
    for (std::size_t i = 0; i < attributes; ++i) tag += " a" + std::to_string(i) + "=\"\"";
    std::string page = FirstPage("&e;") + "</QuintavellgardDocument>";
    const std::size_t root = page.find("<QuintavellgardDocument>");
    return page.insert(root, "<!DOCTYPE QuintavellgardDocument [<!ENTITY e '" + tag + "/>'>]>");
}

void Open(benchmark::State& state, const std::string& xml) {
    fv::RegisterModelClasses();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "bench-xml-attributes";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "document.xml").string();
    {
        platform::archive::DiskFile file(path, platform::archive::DiskFile::Mode::create);
        file.write(xml.data(), xml.size());
    }
    std::string folder = dir.string();
    bool opened = false;
    std::int32_t pages = 0;
    for (auto _ : state) {
        fv::CTempFileList temp_files(&folder);
        fv::CDocumentFile document;
        document.SetTempFileList(&temp_files);
        document.SetXmlReader(fv::ReadInterchangeXml);
        try {
            document.Open(path);
            opened = true;
            pages = document.GetPageCount();
        } catch (const fv::CAppException&) {
            opened = false;
        }
    }
    state.counters["file_mb"] = xml.size() / 1048576.0;
    state.counters["opened"] = opened ? 1 : 0;
    state.counters["pages"] = pages;
    state.counters["peak_rss_mb"] = PeakRssMb();
    std::filesystem::remove_all(dir);
}

void BM_ManyAttributesOnOneElement(benchmark::State& state) { Open(state, OneElement(200'000, 0)); }
void BM_ManyPrefixesOnOneElement(benchmark::State& state) { Open(state, OneElement(0, 50'000)); }
void BM_ManyAttributesInAnEntity(benchmark::State& state) { Open(state, InAnEntity(100'000)); }
void BM_OrdinaryDocument(benchmark::State& state) {
    Open(state, Ordinary(static_cast<std::size_t>(state.range(0)) << 20));
}

}  // namespace

BENCHMARK(BM_ManyAttributesOnOneElement)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyPrefixesOnOneElement)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyAttributesInAnEntity)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdinaryDocument)->Arg(1)->Arg(2)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
