/*
 * Parses a byte buffer into a libxml2 document and hands it out as XmlNode handles that see only
 * elements and meaningful text. parse runs XmlAttributeBound over the whole buffer first. It then
 * reads the buffer with network access and error printing turned off, and stops the parser through
 * an internalSubset callback as soon as a document type declaration appears. XmlDocument owns the
 * xmlDoc and each XmlNode is a bare pointer into it. Every navigation call filters through
 * significant(), so first_child, next_sibling, child_count and child all count the same nodes.
 */
#include "platform/net/xml_document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <mutex>

#include "platform/net/xml_attribute_bound.h"

namespace platform::net {
namespace {

bool blank(const xmlChar* text) {
    if (!text) return true;
    for (const xmlChar* c = text; *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r') return false;
    return true;
}

bool has_element_child(const xmlNode* parent) {
    if (!parent) return false;
    for (const xmlNode* c = parent->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) return true;
    return false;
}

// Whether a node is part of the tree as the readers see it.
bool significant(const xmlNode* node) {
    switch (node->type) {
    case XML_ELEMENT_NODE: return true;
    case XML_TEXT_NODE:
    // Blank text counts only when the parent has no element child: in "<a>\n<b/></a>" the "\n" is
    // dropped, while in "<s>  </s>" the two blanks are s's text.
    case XML_CDATA_SECTION_NODE: return !(blank(node->content) && has_element_child(node->parent));
    default: return false;
    }
}

xmlNode* significant_from(xmlNode* node) {
    while (node && !significant(node)) node = node->next;
    return node;
}

// Text and CDATA give their content, and elements recurse through significant children only, so
// comments and blanks between child elements add nothing.
void append_text(const xmlNode* node, std::string& out) {
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
        if (node->content) out += reinterpret_cast<const char*>(node->content);
        return;
    }
    for (const xmlNode* c = node->children; c; c = c->next)
        if (significant(c)) append_text(c, out);
}

// The reader takes no document type declaration: the parser is stopped as
// it meets one, before the declarations (entities whose texts it would
// parse at every reference) are read.
void stop_at_document_type(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
    *static_cast<bool*>(ctxt->_private) = true;
    xmlStopParser(ctxt);
}

}  // namespace

XmlNode XmlNode::first_child() const {
    if (!node_ || node_->type != XML_ELEMENT_NODE) return {};
    return XmlNode(significant_from(node_->children));
}

XmlNode XmlNode::next_sibling() const { return node_ ? XmlNode(significant_from(node_->next)) : XmlNode(); }

int XmlNode::child_count() const {
    int count = 0;
    // Each call walks the sibling list from the start, so calling child(i) in a loop over i costs
    // quadratic time.
    for (XmlNode c = first_child(); c; c = c.next_sibling()) ++count;
    return count;
}

XmlNode XmlNode::child(int index) const {
    if (index < 0) return {};
    XmlNode c = first_child();
    for (int i = 0; c && i < index; ++i) c = c.next_sibling();
    return c;
}

std::string XmlNode::name() const {
    if (!node_) return {};
    if (node_->type == XML_TEXT_NODE) return "#text";
    if (node_->type == XML_CDATA_SECTION_NODE) return "#cdata-section";
    std::string name;
    if (node_->ns && node_->ns->prefix) name = std::string(reinterpret_cast<const char*>(node_->ns->prefix)) + ":";
    return name + reinterpret_cast<const char*>(node_->name);
}

bool XmlNode::is_element() const { return node_ && node_->type == XML_ELEMENT_NODE; }

std::string XmlNode::text() const {
    std::string out;
    if (node_) append_text(node_, out);
    return out;
}

void XmlDocument::Free::operator()(_xmlDoc* doc) const { xmlFreeDoc(doc); }

XmlDocument XmlDocument::parse(std::string_view bytes) {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!ctxt) throw XmlError("cannot start the XML parser");
    // xmlCtxtReadMemory takes an int length, so a larger buffer could not be passed through the
    // cast below.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) throw XmlError("document too large");
    // Counted before libxml2 reads them, whose cost grows with the square
    // of a tag's attributes.
    XmlAttributeBound bound;
    // Any verdict but kWithin throws, including kEncodingNotRead, with the bound's own wording as
    // the message.
    if (bound.Feed(bytes) != XmlAttributeBound::Verdict::kWithin) throw XmlError(bound.Refusal());
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    bool document_type = false;
    ctxt->_private = &document_type;
    ctxt->sax->internalSubset = stop_at_document_type;
    xmlDoc* doc =
        xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options);
    XmlDocument document;
    // The tree is owned before the checks, so each throw below frees it.
    document.doc_.reset(doc);
    // Checked before the null test: a stopped parse is reported as a declaration, whatever the
    // parser returned.
    if (document_type) throw XmlError("a document type declaration is not accepted");
    if (!doc) {
        const xmlError* error = xmlCtxtGetLastError(ctxt.get());
        std::string message = error && error->message ? error->message : "not a well-formed XML document";
        while (!message.empty() && message.back() == '\n') message.pop_back();
        if (error) message = "line " + std::to_string(error->line) + ": " + message;
        throw XmlError(message);
    }
    // Checked again on the finished tree, so a tree carrying either subset is refused even where
    // the callback never fired.
    if (doc->intSubset || doc->extSubset) throw XmlError("a document type declaration is not accepted");
    if (!xmlDocGetRootElement(doc)) throw XmlError("no document element");
    return document;
}

XmlNode XmlDocument::document_element() const { return XmlNode(doc_ ? xmlDocGetRootElement(doc_.get()) : nullptr); }

}  // namespace platform::net
