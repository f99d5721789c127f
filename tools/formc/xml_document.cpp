/*
 * Turns XML text into an XmlElement tree through libxml2 and writes XML text back out through
 * XmlWriter. ParseXml reads the whole document, copies it recursively into plain XmlElement values
 * (name, line, attributes in order, element children, joined character data) and frees the libxml2
 * document, so the returned tree holds no libxml2 pointers. XmlWriter appends to one string and
 * keeps a stack of open elements whose flags decide whether a '>' is still owed, whether a newline
 * must precede the first child, and whether the element ends as "/>" or with an indented end tag.
 * Calls must nest: each StartElement is matched by one EndElement, and Attribute is valid only
 * before any Text, HexBlock or child of that element.
 */
#include "tools/formc/xml_document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <memory>

#include "tools/formc/form_vocabulary.h"

namespace formc {
namespace {

// A null pointer, which libxml2 gives for absent content, becomes an empty string.
std::string ToString(const xmlChar* text) {
    return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
}

// Recursion depth equals the document's element nesting.
XmlElement Convert(const xmlNode* node) {
    XmlElement element;
    element.name = ToString(node->name);
    element.line = static_cast<int>(xmlGetLineNo(node));
    for (const xmlAttr* a = node->properties; a != nullptr; a = a->next) {
        // The attribute's value, with entity references resolved; libxml2 allocates it, so it is
        // freed once copied.
        xmlChar* value = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
        element.attributes.emplace_back(ToString(a->name), ToString(value));
        xmlFree(value);
    }
    // Comments and processing instructions are dropped; text and CDATA join across child elements,
    // so <a>x<b/>y</a> has the text "xy".
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            element.children.push_back(Convert(child));
        else if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
            element.text += ToString(child->content);
    }
    return element;
}

// Lets the unique_ptr free the document on every path, including a throw out of Convert.
struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

}  // namespace

// Linear search; with duplicate names the first match wins.
const std::string* XmlElement::FindAttribute(std::string_view attribute) const {
    for (const auto& [name, value] : attributes)
        if (name == attribute) return &value;
    return nullptr;
}

// The pointers point into children and stay valid only while this element is unchanged.
std::vector<const XmlElement*> XmlElement::Children(std::string_view element) const {
    std::vector<const XmlElement*> found;
    for (const XmlElement& child : children)
        if (child.name == element) found.push_back(&child);
    return found;
}

XmlElement ParseXml(std::string_view text, const std::string& file_name) {
    // Clears any earlier error so that a failure reports this parse's message.
    xmlResetLastError();
    // NOERROR and NOWARNING keep libxml2 from printing to stderr; the error is fetched afterwards
    // instead.
    std::unique_ptr<xmlDoc, DocFree> doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), file_name.c_str(),
                                                       "UTF-8",
                                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc) {
        const xmlError* error = xmlGetLastError();
        std::string message = error != nullptr && error->message != nullptr ? error->message : "malformed XML\n";
        // libxml2 messages end in a newline; dropping it keeps the message to one line, such as
        // "form.xml:3: ...".
        if (!message.empty() && message.back() == '\n') message.pop_back();
        const int line = error != nullptr ? error->line : 0;
        throw FormError(file_name + ":" + std::to_string(line) + ": " + message);
    }
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (root == nullptr) throw FormError(file_name + ": no root element");
    return Convert(root);
}

// In attributes, quote, tab and newline become character references, so they come back unchanged
// after attribute-value normalisation; a carriage return is encoded everywhere. Any other byte
// below 0x20 is refused, e.g. byte 1 gives "0x01". Bytes from 0x80 up pass through, so UTF-8 text
// is kept.
std::string EscapeXml(std::string_view text, bool attribute) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        case '\n': out += attribute ? "&#10;" : "\n"; break;
        case '\r': out += "&#13;"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char code[8];
                std::snprintf(code, sizeof code, "%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
                throw FormError(std::string("the control character 0x") + code + " cannot be written as XML");
            }
            out += c;
        }
    }
    return out;
}

XmlWriter::XmlWriter() : out_("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") {}

void XmlWriter::Indent(std::size_t depth) { out_.append(depth * 2, ' '); }

// A no-op when nothing is open or the tag is already closed, so callers may invoke it
// unconditionally.
void XmlWriter::CloseStartTag() {
    if (open_.empty() || !open_.back().start_tag_open) return;
    out_ += '>';
    open_.back().start_tag_open = false;
}

void XmlWriter::StartElement(std::string_view name) {
    if (!open_.empty()) {
        CloseStartTag();
        // The first child puts a newline after the parent's '>', so each child starts on its own
        // line; later children already follow the newline EndElement wrote.
        if (!open_.back().has_children) out_ += '\n';
        open_.back().has_children = true;
    }
    Indent(open_.size());
    out_ += '<';
    out_ += name;
    open_.push_back(Open{std::string(name)});
}

// Appends right after whatever was written last, so it is correct only while the start tag is
// still open.
void XmlWriter::Attribute(std::string_view name, std::string_view value) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    out_ += EscapeXml(value, true);
    out_ += '"';
}

void XmlWriter::Text(std::string_view value) {
    CloseStartTag();
    out_ += EscapeXml(value, false);
}

void XmlWriter::HexBlock(std::string_view bytes) {
    CloseStartTag();
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // E.g. the three bytes "ABC" give 414243 between the tags.
    if (bytes.size() <= 32) {  // one short line stays on the element's line
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            out_ += kDigits[b >> 4];
            out_ += kDigits[b & 15];
        }
        return;
    }
    // Longer data, e.g. 70 bytes, gives lines of 32, 32 and 6 bytes at this element's depth. The
    // final newline and parent-depth indent put the end tag under the start tag, since EndElement
    // indents only elements that have children.
    for (std::size_t at = 0; at < bytes.size(); at += 32) {
        out_ += '\n';
        Indent(open_.size());
        for (const char c : bytes.substr(at, 32)) {
            const auto b = static_cast<unsigned char>(c);
            out_ += kDigits[b >> 4];
            out_ += kDigits[b & 15];
        }
    }
    out_ += '\n';
    Indent(open_.size() - 1);
}

void XmlWriter::EndElement() {
    Open element = std::move(open_.back());
    open_.pop_back();
    // An element without text or children ends as "<Name .../>".
    if (element.start_tag_open) {
        out_ += "/>\n";
        return;
    }
    // Only elements with children get an end tag on its own line; text-only elements close on
    // their start line.
    if (element.has_children) Indent(open_.size());
    out_ += "</" + element.name + ">\n";
}

}  // namespace formc
