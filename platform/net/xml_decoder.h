#pragma once
// The XML parser's own decoder for an encoding name: the handler libxml2
// itself takes for a document that declares that name (its built-in ones,
// those a program registered, or iconv's). What it gives back is UTF-8, so
// a reader of the document's markup sees the characters the parser sees,
// in any encoding the parser reads.

#include <memory>
#include <string>
#include <string_view>

struct _xmlCharEncodingHandler;
struct _xmlBuffer;

namespace platform::net {

class XmlDecoder {
public:
    // The parser's decoder for the name, or nullptr where the parser has none.
    static std::unique_ptr<XmlDecoder> find(const std::string& name);
    ~XmlDecoder();
    XmlDecoder(const XmlDecoder&) = delete;
    XmlDecoder& operator=(const XmlDecoder&) = delete;

    // Appends the UTF-8 of the next bytes to out; a character cut at the
    // end of them waits for the next call. False when the bytes are not of
    // the encoding (the parser refuses such a document too).
    bool decode(std::string_view bytes, std::string& out);

private:
    explicit XmlDecoder(_xmlCharEncodingHandler* handler);

    _xmlCharEncodingHandler* handler_;
    _xmlBuffer* in_;
    _xmlBuffer* out_;
};

}  // namespace platform::net
