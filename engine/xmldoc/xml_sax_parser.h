#pragma once
// A SAX reader of XML text over libxml2: start tags with their local names
// and attributes, character data and end tags, in document order.
//
// The reader is made for documents from outside: it never loads anything
// over the network or from another file. A document type declaration of
// the document's own is read and its internal entities are expanded, in
// texts and attribute values, up to a bound on the text they make; a
// document with an external subset or an external, unparsed or parameter
// entity is refused at that declaration, and so is one whose entities
// expand beyond the bound (a "billion laughs"). Attribute defaults are
// refused at their declaration: nothing here needs them, and each would be
// copied into every element it names. A start tag of more attributes or
// namespace declarations than any document has is refused before the
// parser reads it (its cost grows with their square); so is a document in
// an encoding whose markup cannot be counted before it is parsed. XInclude
// is not processed:
// its elements arrive as any other element.
// libxml2's own limits bound the length of names and attribute values
// (the handler bounds what it keeps). Text of the code page 932 family
// ("Shift_JIS", "CP932", "Windows-31J" ...) is read with the project's
// code page 932 table, as the Windows reader does, so the characters that
// code page adds to Shift_JIS arrive intact.
//
// Character data may arrive in several pieces (at entity references, at
// the ends of the blocks the file is read in); the handler joins them.

#include <string>
#include <string_view>
#include <vector>

namespace platform::archive {
class File;
}

namespace fv {

struct XmlAttribute {
    std::string name;  // local name
    std::string value;
};
using XmlAttributes = std::vector<XmlAttribute>;

// The value of the attribute with that local name, or null.
const std::string* FindXmlAttribute(const XmlAttributes& attributes, std::string_view name);

class XmlSaxHandler {
public:
    virtual ~XmlSaxHandler() = default;
    virtual void StartElement(std::string_view name, const XmlAttributes& attributes) = 0;
    virtual void Characters(std::string_view text) = 0;
    virtual void EndElement(std::string_view name) = 0;
};

// Each refusal stops the reading where it was found; the events before it
// were delivered.
enum class XmlParseResult {
    kWellFormed,
    kMalformed,            // stopped at the first fault
    kExternalDeclaration,  // an external subset, or an entity other than an internal general one
    kEntityExpansion,      // entities expanding beyond the bound
    kAttributeDefault,     // an attribute-list declaration giving a default value
    // Refused before the parser read the start tag (platform/net's
    // XmlAttributeBound): libxml2 compares each attribute of a tag with all
    // before it.
    kTooManyAttributes,   // a start tag holding more attributes and namespace declarations than the bound
    kTooManyNamespaces,   // more namespace declarations in force at once than the bound
    kEncodingNotCounted,  // an encoding the parser has no decoder for, or bytes not of the encoding declared
};

// Reads the file from its current position to its end in blocks and
// delivers the events. An exception of the handler stops the reading and
// passes to the caller. A refusal of the attribute bound is put in words
// into `refusal` when given.
XmlParseResult ParseXml(platform::archive::File& file, XmlSaxHandler& handler, std::string* refusal = nullptr);

}  // namespace fv
