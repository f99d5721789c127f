#include "platform/net/xml_decoder.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <mutex>
#include <new>

namespace platform::net {
namespace {

// Bytes handed to the decoder at once: its buffers hold an int's length.
constexpr std::size_t kMostAtOnce = 1 << 20;

void silent(void*, const char*, ...) {}
void silent_structured(void*, xmlErrorPtr) {}

// The decoder reports bytes not of its encoding on libxml2's error
// channels, which print to the standard error; the caller says it instead.
class QuietErrors {
public:
    QuietErrors()
        : generic_(xmlGenericError), generic_context_(xmlGenericErrorContext), structured_(xmlStructuredError),
          structured_context_(xmlStructuredErrorContext) {
        xmlSetGenericErrorFunc(nullptr, silent);
        xmlSetStructuredErrorFunc(nullptr, silent_structured);
    }
    ~QuietErrors() {
        xmlSetGenericErrorFunc(generic_context_, generic_);
        xmlSetStructuredErrorFunc(structured_context_, structured_);
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    xmlGenericErrorFunc generic_;
    void* generic_context_;
    xmlStructuredErrorFunc structured_;
    void* structured_context_;
};

}  // namespace

std::unique_ptr<XmlDecoder> XmlDecoder::find(const std::string& name) {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(name.c_str());
    if (handler == nullptr) return nullptr;
    return std::unique_ptr<XmlDecoder>(new XmlDecoder(handler));
}

XmlDecoder::XmlDecoder(_xmlCharEncodingHandler* handler)
    : handler_(handler), in_(xmlBufferCreate()), out_(xmlBufferCreate()) {
    if (in_ == nullptr || out_ == nullptr) {
        if (in_ != nullptr) xmlBufferFree(in_);
        if (out_ != nullptr) xmlBufferFree(out_);
        xmlCharEncCloseFunc(handler_);
        throw std::bad_alloc();
    }
}

XmlDecoder::~XmlDecoder() {
    xmlBufferFree(in_);
    xmlBufferFree(out_);
    xmlCharEncCloseFunc(handler_);
}

bool XmlDecoder::decode(std::string_view bytes, std::string& out) {
    const QuietErrors quiet;
    while (!bytes.empty()) {
        const std::string_view piece = bytes.substr(0, kMostAtOnce);
        bytes.remove_prefix(piece.size());
        if (xmlBufferAdd(in_, reinterpret_cast<const xmlChar*>(piece.data()), static_cast<int>(piece.size())) != 0)
            throw std::bad_alloc();
        // The decoder stops where its output is full or a character is cut
        // at the end; it goes on while it takes bytes.
        for (;;) {
            const int before = xmlBufferLength(in_);
            if (before == 0) break;
            if (xmlCharEncInFunc(handler_, out_, in_) == -2) return false;
            out.append(reinterpret_cast<const char*>(xmlBufferContent(out_)),
                       static_cast<std::size_t>(xmlBufferLength(out_)));
            xmlBufferEmpty(out_);
            if (xmlBufferLength(in_) == before) break;
        }
    }
    return true;
}

}  // namespace platform::net
