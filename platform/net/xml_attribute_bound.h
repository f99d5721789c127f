#pragma once
// A bound on what one XML start tag may hold, checked on the document's
// bytes before the parser reads them. libxml2 compares each attribute of a
// start tag with every one before it, and each namespace declaration with
// the others: 200,000 attributes on one element took 39 s to parse, 50,000
// namespace prefixes 15 s. No document this program reads has more than a
// handful of either on an element, so a document whose start tag holds
// more attributes (namespace declarations included) than kMostAttributes,
// or whose open elements declare more namespaces together than
// kMostNamespaces, is refused as soon as that tag is seen.
//
// The bytes are read as markup only: start and end tags, attribute values
// in quotes, comments, processing instructions, CDATA sections and the
// document type declaration with its internal subset. To see the markup the
// encoding must be known: it comes from the first bytes (UTF-16 and UCS-4
// by their byte order mark or their "<?", EBCDIC by its "<?xm") and the XML
// declaration, as the parser finds it. Encodings whose bytes below 0x80 are
// always ASCII characters (UTF-8, Shift_JIS and the other double-byte codes
// whose second bytes are skipped, EUC, the ISO 8859 and Windows code pages)
// are read byte by byte, UTF-16 and UCS-4 by their units. Any other
// encoding (ISO-2022-JP, EUC-JISX0213, EBCDIC, ...) is read through the
// parser's own decoder for its name, so that every document the parser
// reads is counted, none refused for its encoding alone; a name the parser
// has no decoder for is refused, as the parser refuses it.
//
// Replacement texts of internal entities are markup too, but a start tag
// written in one is counted where the parser reports the declaration,
// decoded (Entity below): a tag never spans two entities.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

class XmlDecoder;

class XmlAttributeBound {
public:
    static constexpr std::size_t kMostAttributes = 256;
    static constexpr std::size_t kMostNamespaces = 64;

    enum class Verdict { kWithin, kTooManyAttributes, kTooManyNamespaces, kEncodingNotRead };

    XmlAttributeBound();
    ~XmlAttributeBound();
    XmlAttributeBound(const XmlAttributeBound&) = delete;
    XmlAttributeBound& operator=(const XmlAttributeBound&) = delete;

    // The verdict on the replacement text of one internal entity, decoded
    // (UTF-8) as the parser reports its declaration: the start tags written
    // in it, each against the same bound as one in the document.
    static Verdict Entity(std::string_view replacement_text, std::string* refusal = nullptr);

    // Reads the next bytes of the document. Once a verdict other than
    // kWithin is given, it stays.
    Verdict Feed(std::string_view bytes);
    Verdict verdict() const { return verdict_; }
    // What was refused, in words for the log ("" while kWithin).
    std::string Refusal() const;

    // The document's head as it was read: the bytes of one unit of its
    // characters (2 for UTF-16, 4 for UCS-4, else 1; 1 while the head is
    // not read yet) and the encoding its declaration names ("" for none).
    int UnitWidth() const { return mode_ == Mode::kUnits ? unit_width_ : 1; }
    const std::string& Encoding() const { return encoding_; }

private:
    enum class Mode { kHead, kBytes, kUnits, kDecoded };
    enum class State {
        kText,
        kOpen,  // after "<"
        kBang,  // after "<!", reading what follows
        kComment,
        kCData,
        kInstruction,
        kEndTag,
        kStartTag,
        kDoctype,
        kSubset,       // the internal subset of the document type declaration
        kSubsetOpen,   // after "<" in it
        kSubsetBang,   // after "<!" in it
        kDeclaration,  // a markup declaration, to its ">"
    };

    void ReadHead(std::string_view bytes);
    void Decide();
    // Where the encoding is none read here by bytes or units: its decoder.
    bool ChooseDecoder(const std::string& name);
    // The name an EBCDIC head declares: "" for none, nullopt while the
    // declaration is not complete yet.
    std::optional<std::string> EbcdicEncoding() const;
    void ScanDecoded(std::string_view bytes);
    void Scan(std::string_view bytes);
    void ScanUnits(std::string_view bytes);
    void StepUnit(const char* bytes);
    // The character of a unit of unit_width_ bytes as the markup reads it:
    // itself below 0x80, else one that is no markup.
    char CharOf(const char* unit) const;
    void ScanBytes(std::string_view bytes);
    const char* NextToRead(const char* p, const char* end);
    void Step(char c);
    void StartTag(char c);
    void EndElement();
    void Refuse(Verdict verdict);

    Verdict verdict_ = Verdict::kWithin;
    Mode mode_ = Mode::kHead;
    std::string head_;  // the first bytes, until the encoding is known
    std::string encoding_;
    // Units: their width in bytes and order; bytes: the lead bytes of a
    // double-byte code, whose next byte is no character of its own.
    int unit_width_ = 1;
    bool big_endian_ = false;
    bool (*lead_byte_)(unsigned char) = nullptr;
    std::string unit_;        // the bytes of a unit not complete yet
    bool skip_next_ = false;  // the second byte of a double-byte character
    std::unique_ptr<XmlDecoder> decoder_;
    std::string decoded_;

    State state_ = State::kText;
    State after_ = State::kText;  // where a comment or instruction returns to
    std::string word_;            // what follows "<!" so far
    char quote_ = 0;              // the open quote of a value or literal
    char last_ = 0;               // the last character of the markup
    char before_last_ = 0;
    // The start tag being read.
    bool in_name_ = false;   // its element's name
    std::string attribute_;  // the name of its attribute being read (its first characters)
    std::size_t attributes_ = 0, declarations_ = 0;
    // The open elements that declared namespaces: their depth and count.
    std::size_t depth_ = 0;
    std::vector<std::pair<std::size_t, std::size_t>> declaring_;
    std::size_t namespaces_ = 0;
};

}  // namespace platform::net
