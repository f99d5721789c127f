#pragma once
// The XML under the form compiler: a parsed element tree (from libxml2)
// and a writer of the canonical text form (two-space indentation, one
// element per line, attributes in the order given, data inline).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formc {

struct XmlElement {
    std::string name;
    int line = 0;
    std::vector<std::pair<std::string, std::string>> attributes;  // in document order
    std::vector<XmlElement> children;                             // elements only
    std::string text;                                             // the element's own character data, concatenated

    const std::string* FindAttribute(std::string_view attribute) const;
    std::vector<const XmlElement*> Children(std::string_view element) const;
};

// Parses a document (no network, no external entities). Raises FormError
// with the parser's message and line for malformed text.
XmlElement ParseXml(std::string_view text, const std::string& file_name);

class XmlWriter {
public:
    XmlWriter();

    void StartElement(std::string_view name);
    void Attribute(std::string_view name, std::string_view value);
    // Character data of an element without child elements, on its line.
    void Text(std::string_view value);
    // Bytes as hexadecimal: up to 32 on the element's line, more in lines
    // of 32 indented below it.
    void HexBlock(std::string_view bytes);
    void EndElement();

    const std::string& str() const { return out_; }

private:
    struct Open {
        std::string name;
        bool start_tag_open = true;  // attributes may still follow
        bool has_children = false;
    };
    void CloseStartTag();
    void Indent(std::size_t depth);

    std::string out_;
    std::vector<Open> open_;
};

// Escapes text for character data or (with `attribute`) a quoted
// attribute value. Raises FormError for characters XML cannot carry.
std::string EscapeXml(std::string_view text, bool attribute);

}  // namespace formc
