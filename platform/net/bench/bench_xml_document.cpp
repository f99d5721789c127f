// Reading XML documents whose start tags hold far more attributes or
// namespace declarations than any reply has, beside an ordinary reply of
// the same size: 200,000 attributes on one element (2 MB) and 50,000
// namespace prefixes on one element (1 MB), refused before libxml2 reads
// the tag (building the tree compares each with all before it), and an
// XML-RPC reply of 2 MB (a struct of 20,000 members); and the tag of
// 100,000 attributes written in an internal entity (1 MB) beside a reply
// of 1 MB.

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

// The tag of 100,000 attributes (1 MB) in an internal entity's text,
// referenced once: refused at the document type declaration.
std::string InAnEntity(std::size_t attributes) {
    std::string tag = "<e";
    for (std::size_t i = 0; i < attributes; ++i) tag += " a" + std::to_string(i) + "=\"\"";
    return "<?xml version=\"1.0\"?><!DOCTYPE methodResponse [<!ENTITY e '" + tag + "/>'>]><methodResponse>&e;" +
           "</methodResponse>";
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
void BM_ManyAttributesInAnEntity(benchmark::State& state) { Parse(state, InAnEntity(100'000)); }
void BM_OrdinaryReply(benchmark::State& state) { Parse(state, OrdinaryReply(static_cast<std::size_t>(state.range(0)) << 20)); }

}  // namespace

BENCHMARK(BM_ManyAttributesOnOneElement)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyPrefixesOnOneElement)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyAttributesInAnEntity)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdinaryReply)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
