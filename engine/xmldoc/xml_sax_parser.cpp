#include "engine/xmldoc/xml_sax_parser.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <exception>
#include <memory>
#include <mutex>

#include "engine/xmldoc/cp932_xml_encoding.h"
#include "platform/archive/file.h"

namespace fv {
namespace {

constexpr std::size_t kReadBlock = 64 * 1024;

struct ParseState {
    XmlSaxHandler* handler = nullptr;
    xmlParserCtxtPtr context = nullptr;
    std::exception_ptr failure;
    bool document_type = false;
};

std::string_view ViewOf(const xmlChar* text) {
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

ParseState& StateOf(void* context) {
    return *static_cast<ParseState*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

// Runs a handler call; an exception stops the parser and is kept for the
// caller, since it must not pass through libxml2's C frames.
template <class Call>
void Deliver(void* context, Call&& call) {
    ParseState& state = StateOf(context);
    if (state.failure) return;
    try {
        call(*state.handler);
    } catch (...) {
        state.failure = std::current_exception();
        xmlStopParser(state.context);
    }
}

void OnStartElement(void* context, const xmlChar* local_name, const xmlChar*, const xmlChar*, int, const xmlChar**,
                    int attribute_count, int, const xmlChar** attributes) {
    Deliver(context, [&](XmlSaxHandler& handler) {
        XmlAttributes list;
        list.reserve(static_cast<std::size_t>(attribute_count));
        // Five pointers per attribute: local name, prefix, URI, value, end.
        for (int i = 0; i < attribute_count; ++i) {
            const xmlChar** a = attributes + 5 * i;
            list.push_back({std::string(ViewOf(a[0])),
                            std::string(reinterpret_cast<const char*>(a[3]), static_cast<std::size_t>(a[4] - a[3]))});
        }
        handler.StartElement(ViewOf(local_name), list);
    });
}

void OnEndElement(void* context, const xmlChar* local_name, const xmlChar*, const xmlChar*) {
    Deliver(context, [&](XmlSaxHandler& handler) { handler.EndElement(ViewOf(local_name)); });
}

void OnCharacters(void* context, const xmlChar* text, int length) {
    Deliver(context, [&](XmlSaxHandler& handler) {
        handler.Characters(std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)));
    });
}

void OnDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    ParseState& state = StateOf(context);
    state.document_type = true;
    xmlStopParser(state.context);
}

void IgnoreError(void*, xmlErrorPtr) {}

xmlSAXHandler MakeSaxHandler() {
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = OnStartElement;
    sax.endElementNs = OnEndElement;
    sax.characters = OnCharacters;
    sax.ignorableWhitespace = OnCharacters;
    sax.cdataBlock = OnCharacters;
    sax.internalSubset = OnDocumentType;
    sax.externalSubset = OnDocumentType;
    sax.serror = IgnoreError;
    return sax;
}

struct ContextDeleter {
    void operator()(xmlParserCtxtPtr context) const {
        if (context->myDoc) xmlFreeDoc(context->myDoc);
        xmlFreeParserCtxt(context);
    }
};

}  // namespace

const std::string* FindXmlAttribute(const XmlAttributes& attributes, std::string_view name) {
    for (const XmlAttribute& attribute : attributes)
        if (attribute.name == name) return &attribute.value;
    return nullptr;
}

XmlParseResult ParseXml(platform::archive::File& file, XmlSaxHandler& handler) {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        RegisterCp932XmlEncodings();
    });
    xmlSAXHandler sax = MakeSaxHandler();
    ParseState state;
    state.handler = &handler;
    std::unique_ptr<xmlParserCtxt, ContextDeleter> context(xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr));
    if (!context) throw std::bad_alloc();
    state.context = context.get();
    context->_private = &state;
    // No network, no external subset, the usual size and depth limits.
    // Entities are replaced so that attribute values arrive decoded: with
    // the document type refused, only the predefined entities and
    // character references exist.
    xmlCtxtUseOptions(context.get(),
                      XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA);
    // The options may have changed the handler's callbacks: the error
    // callbacks stay silent.
    context->sax->serror = IgnoreError;
    std::string block(kReadBlock, '\0');
    for (;;) {
        const std::size_t got = file.read(block.data(), block.size());
        const bool last = got < block.size();
        xmlParseChunk(context.get(), block.data(), static_cast<int>(got), last ? 1 : 0);
        if (state.failure || state.document_type || context->disableSAX || last) break;
    }
    if (state.failure) std::rethrow_exception(state.failure);
    if (state.document_type) return XmlParseResult::kDocumentType;
    return context->wellFormed ? XmlParseResult::kWellFormed : XmlParseResult::kMalformed;
}

}  // namespace fv
