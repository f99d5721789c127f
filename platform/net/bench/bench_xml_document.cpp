// Reading XML documents whose start tags hold far more attributes or
// namespace declarations than any reply has, beside an ordinary reply of
// the same size: 200,000 attributes on one element (2 MB) and 50,000
// namespace prefixes on one element (1 MB), refused before libxml2 reads
// the tag (building the tree compares each with all before it), and an
// XML-RPC reply of 2 MB (a struct of 20,000 members).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/net/xml_document.h"

namespace {

std::string OneElement(std::size_t attributes, std::size_t prefixes) {
    std::string tag = "<?xml version=\"1.0\"?><methodResponse";
    for (std::size_t i = 0; i < attributes; ++i) tag += " a" + std::to_string(i) + "=\"\"";
    for (std::size_t i = 0; i < prefixes; ++i) tag += " xmlns:p" + std::to_string(i) + "=\"u\"";
    return tag + "/>";
}

std::string OrdinaryReply(std::size_t bytes) {
    std::string members;
    for (int n = 0; members.size() < bytes; ++n)
        members += "<member><name>orderNum" + std::to_string(n) + "</name><value><string>OK " + std::to_string(n) +
                   "</string></value></member>\n";
    return "<?xml version=\"1.0\"?><methodResponse><params><param><value><struct>" + members +
           "</struct></value></param></params></methodResponse>";
}

void Parse(benchmark::State& state, const std::string& xml) {
    bool read = false;
    for (auto _ : state) {
        try {
            const platform::net::XmlDocument document = platform::net::XmlDocument::parse(xml);
            read = static_cast<bool>(document.document_element());
        } catch (const platform::net::XmlError&) {
            read = false;
        }
    }
    state.counters["file_mb"] = xml.size() / 1048576.0;
    state.counters["read"] = read ? 1 : 0;
}

void BM_ManyAttributesOnOneElement(benchmark::State& state) { Parse(state, OneElement(200'000, 0)); }
void BM_ManyPrefixesOnOneElement(benchmark::State& state) { Parse(state, OneElement(0, 50'000)); }
void BM_OrdinaryReply(benchmark::State& state) { Parse(state, OrdinaryReply(2 << 20)); }

}  // namespace

BENCHMARK(BM_ManyAttributesOnOneElement)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyPrefixesOnOneElement)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdinaryReply)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
