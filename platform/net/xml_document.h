#pragma once
// XML documents read with libxml2, seen as a tree of nodes with the few
// operations a reply reader needs: first child, next sibling, the child
// nodes by index, the node's name and its text.
//
// Whitespace between elements is not content: a text node of blanks only,
// standing among element siblings, is not part of the tree (so "<a>\n<b/>"
// has one child), while the blanks inside "<string>  </string>" are that
// element's text. Comments and processing instructions are not part of the
// tree either. A document with a document type declaration is refused,
// so that no entity of the document's own is ever expanded, and nothing is
// ever fetched from the network. So is one whose start tags hold more
// attributes or namespace declarations than the bound of
// xml_attribute_bound.h, before the parser reads them.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct _xmlNode;
struct _xmlDoc;

namespace platform::net {

class XmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A node of a document; valid while the document lives. An empty node
// (false) stands for "nothing": its operations give empty nodes and texts.
class XmlNode {
public:
    XmlNode() = default;
    explicit operator bool() const { return node_ != nullptr; }

    XmlNode first_child() const;
    XmlNode next_sibling() const;
    int child_count() const;
    XmlNode child(int index) const;  // from 0; empty outside the range
    // An element's name ("struct"); "#text" for text.
    std::string name() const;
    bool is_element() const;
    // The text of the node and of all its descendants, in document order.
    std::string text() const;

    bool operator==(const XmlNode&) const = default;

private:
    friend class XmlDocument;
    explicit XmlNode(_xmlNode* node) : node_(node) {}
    _xmlNode* node_ = nullptr;
};

class XmlDocument {
public:
    // Parses a whole document (its encoding from its declaration or byte
    // order mark, UTF-8 otherwise). XmlError, with the parser's message,
    // when the bytes are not a well-formed document.
    static XmlDocument parse(std::string_view bytes);

    XmlNode document_element() const;

private:
    struct Free {
        void operator()(_xmlDoc* doc) const;
    };
    std::unique_ptr<_xmlDoc, Free> doc_;
};

}  // namespace platform::net
