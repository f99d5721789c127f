#include "engine/xmldoc/xml_sax_parser.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <memory>
#include <mutex>

#include "engine/xmldoc/cp932_xml_encoding.h"
#include "platform/archive/file.h"
#include "platform/net/xml_attribute_bound.h"

namespace fv {
namespace {

constexpr std::size_t kReadBlock = 64 * 1024;

// Replacement text of internal entities expanded in one document, counted
// once at every reference (nested ones included): far beyond any document's
// own use, far below what a nest of entities ("billion laughs") would make.
constexpr std::size_t kMaxEntityText = 16 * 1024 * 1024;

struct ParseState {
    XmlSaxHandler* handler = nullptr;
    xmlParserCtxtPtr context = nullptr;
    std::exception_ptr failure;
    XmlParseResult refusal = XmlParseResult::kWellFormed;  // kWellFormed: nothing refused
    std::string* refusal_text = nullptr;                   // the caller's, for the bound's words
    std::size_t entity_text = 0;
    // The entity just declared: the parser looks it up once more to keep
    // its raw value, which expands nothing.
    xmlEntityPtr declared = nullptr;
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

void Refuse(void* context, XmlParseResult why) {
    ParseState& state = StateOf(context);
    if (state.refusal == XmlParseResult::kWellFormed) state.refusal = why;
    xmlStopParser(state.context);
}

// The document's own declarations are read; an external subset is refused
// before anything could load it.
void OnInternalSubset(void* context, const xmlChar* name, const xmlChar* public_id, const xmlChar* system_id) {
    if (public_id != nullptr || system_id != nullptr) return Refuse(context, XmlParseResult::kExternalDeclaration);
    xmlSAX2InternalSubset(context, name, nullptr, nullptr);
}

void OnExternalSubset(void* context, const xmlChar*, const xmlChar* public_id, const xmlChar* system_id) {
    StateOf(context).declared = nullptr;  // the declarations are over
    if (public_id != nullptr || system_id != nullptr) Refuse(context, XmlParseResult::kExternalDeclaration);
}

// Only internal general entities are kept: an external one would be read
// from a file or the network, and parameter entities serve nothing but
// building declarations.
// A start tag written in the replacement text is counted here, decoded, as
// one in the document is before the parser reads it: the parser would read
// it at every reference.
void OnEntityDecl(void* context, const xmlChar* name, int type, const xmlChar* public_id, const xmlChar* system_id,
                  xmlChar* content) {
    if (type != XML_INTERNAL_GENERAL_ENTITY) return Refuse(context, XmlParseResult::kExternalDeclaration);
    using Verdict = platform::net::XmlAttributeBound::Verdict;
    switch (platform::net::XmlAttributeBound::Entity(ViewOf(content), StateOf(context).refusal_text)) {
    case Verdict::kWithin: break;
    case Verdict::kTooManyNamespaces: return Refuse(context, XmlParseResult::kTooManyNamespaces);
    default: return Refuse(context, XmlParseResult::kTooManyAttributes);
    }
    xmlSAX2EntityDecl(context, name, type, public_id, system_id, content);
    StateOf(context).declared = xmlSAX2GetEntity(context, name);
}

// The format reads attributes as written. A declared default would be
// copied into every element it names (a megabyte into each of a hundred
// thousand empty tags), so a declaration that gives one is refused; one
// without a default adds nothing and is passed over.
void OnAttributeDecl(void* context, const xmlChar*, const xmlChar*, int, int, const xmlChar* default_value,
                     xmlEnumerationPtr values) {
    if (values != nullptr) xmlFreeEnumeration(values);
    if (default_value != nullptr) Refuse(context, XmlParseResult::kAttributeDefault);
}

void OnUnparsedEntityDecl(void* context, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*) {
    Refuse(context, XmlParseResult::kExternalDeclaration);
}

// Every reference to an entity, in content and in attribute values, comes
// here; what its replacement text adds is counted against the bound.
xmlEntityPtr OnGetEntity(void* context, const xmlChar* name) {
    ParseState& state = StateOf(context);
    if (state.refusal != XmlParseResult::kWellFormed) return nullptr;
    xmlEntityPtr entity = xmlSAX2GetEntity(context, name);
    const bool keeping_raw_value = entity != nullptr && entity == state.declared;
    state.declared = nullptr;
    if (entity == nullptr || entity->etype != XML_INTERNAL_GENERAL_ENTITY || keeping_raw_value) return entity;
    state.entity_text += static_cast<std::size_t>(entity->length);
    if (state.entity_text <= kMaxEntityText) return entity;
    Refuse(context, XmlParseResult::kEntityExpansion);
    return nullptr;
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
    sax.startDocument = xmlSAX2StartDocument;  // the document that holds the declared entities
    sax.internalSubset = OnInternalSubset;
    sax.externalSubset = OnExternalSubset;
    sax.entityDecl = OnEntityDecl;
    sax.unparsedEntityDecl = OnUnparsedEntityDecl;
    sax.attributeDecl = OnAttributeDecl;
    sax.getEntity = OnGetEntity;
    sax.serror = IgnoreError;
    return sax;
}

// The block counted by the bound: kWellFormed while within it, else the
// refusal, with the bound's words for it.
XmlParseResult Counted(platform::net::XmlAttributeBound& bound, std::string_view block, std::string* refusal) {
    using Verdict = platform::net::XmlAttributeBound::Verdict;
    const Verdict verdict = bound.Feed(block);
    if (verdict == Verdict::kWithin) return XmlParseResult::kWellFormed;
    if (refusal != nullptr) *refusal = bound.Refusal();
    switch (verdict) {
    case Verdict::kTooManyAttributes: return XmlParseResult::kTooManyAttributes;
    case Verdict::kTooManyNamespaces: return XmlParseResult::kTooManyNamespaces;
    default: return XmlParseResult::kEncodingNotCounted;
    }
}

// A UTF-16 document whose declaration names no byte order ("UCS-2",
// "ISO-10646-UCS-2") is read in the order its first bytes show, as the
// parser reads one named "UTF-16": its decoder for such a name takes an
// order of its own and would read the rest of a document in the other
// order as nonsense (all but the first block it converted before the
// declaration). A name that gives an order is left to the parser, which
// refuses it where it contradicts the bytes.
bool ByteOrderOfFirstBytes(const platform::net::XmlAttributeBound& bound) {
    if (bound.UnitWidth() != 2) return false;
    std::string name;
    for (const char c : bound.Encoding())
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static constexpr std::array<std::string_view, 6> kNoOrder = {"",        "UTF16",    "UCS2", "ISO10646UCS2",
                                                                 "UNICODE", "CSUNICODE"};
    return std::find(kNoOrder.begin(), kNoOrder.end(), name) != kNoOrder.end();
}

struct ContextDeleter {
    void operator()(xmlParserCtxtPtr context) const {
        if (context->myDoc) xmlFreeDoc(context->myDoc);
        xmlFreeParserCtxt(context);
    }
};

// A push parser whose handler calls report to `state`, given the
// document's first bytes.
xmlParserCtxtPtr MakeContext(xmlSAXHandler& sax, ParseState& state, std::string_view first,
                             bool byte_order_of_first_bytes) {
    xmlParserCtxtPtr context =
        xmlCreatePushParserCtxt(&sax, nullptr, first.data(), static_cast<int>(first.size()), nullptr);
    if (context == nullptr) throw std::bad_alloc();
    state.context = context;
    context->_private = &state;
    // No network, no external subset, the usual size and depth limits.
    // Entities are replaced, so that texts and attribute values arrive
    // expanded: the predefined ones, character references and the
    // document's own internal entities.
    xmlCtxtUseOptions(context, XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                                   XML_PARSE_NOCDATA | (byte_order_of_first_bytes ? XML_PARSE_IGNORE_ENC : 0));
    // The options may have changed the handler's callbacks: the error
    // callbacks stay silent.
    context->sax->serror = IgnoreError;
    return context;
}

}  // namespace

const std::string* FindXmlAttribute(const XmlAttributes& attributes, std::string_view name) {
    for (const XmlAttribute& attribute : attributes)
        if (attribute.name == name) return &attribute.value;
    return nullptr;
}

XmlParseResult ParseXml(platform::archive::File& file, XmlSaxHandler& handler, std::string* refusal) {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        RegisterCp932XmlEncodings();
    });
    xmlSAXHandler sax = MakeSaxHandler();
    ParseState state;
    state.handler = &handler;
    state.refusal_text = refusal;
    // Each block's start tags are counted before the parser sees them.
    platform::net::XmlAttributeBound bound;
    std::string block(kReadBlock, '\0');
    std::unique_ptr<xmlParserCtxt, ContextDeleter> context;
    for (;;) {
        const std::size_t got = file.read(block.data(), block.size());
        const bool last = got < block.size();
        if (const XmlParseResult refused = Counted(bound, std::string_view(block.data(), got), refusal);
            refused != XmlParseResult::kWellFormed)
            return refused;
        std::size_t given = 0;
        if (!context) {
            // The parser tells UTF-16 and UCS-4 by the first bytes, which it
            // must be given as it is made, as its own push reading does.
            given = std::min<std::size_t>(got, 4);
            context.reset(MakeContext(sax, state, std::string_view(block.data(), given), ByteOrderOfFirstBytes(bound)));
        }
        xmlParseChunk(context.get(), block.data() + given, static_cast<int>(got - given), last ? 1 : 0);
        if (state.failure || state.refusal != XmlParseResult::kWellFormed || context->disableSAX || last) break;
    }
    if (state.failure) std::rethrow_exception(state.failure);
    if (state.refusal != XmlParseResult::kWellFormed) return state.refusal;
    return context->wellFormed ? XmlParseResult::kWellFormed : XmlParseResult::kMalformed;
}

}  // namespace fv
