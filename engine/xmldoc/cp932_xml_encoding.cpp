#include "engine/xmldoc/cp932_xml_encoding.h"

#include <libxml/encoding.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/text/cp932.h"

namespace fv {
namespace {

// No character of the code page takes more than three bytes of UTF-8.
constexpr int kMaxUtf8PerByte = 3;

// Converts the longest prefix of `in` that ends on a character boundary and
// whose UTF-8 fits in `out`; a lead byte whose trail byte has not arrived
// waits for the next block.
int Cp932ToUtf8(unsigned char* out, int* out_length, const unsigned char* in, int* in_length) {
    if (out == nullptr || out_length == nullptr || in_length == nullptr || in == nullptr) return -1;
    const int limit = std::min(*in_length, *out_length / kMaxUtf8PerByte);
    int taken = 0;
    while (taken < limit) {
        if (platform::text::is_lead_byte(in[taken])) {
            if (taken + 1 >= limit) break;
            taken += 2;
        } else {
            ++taken;
        }
    }
    const std::string utf8 = platform::text::from_cp932(
        std::string_view(reinterpret_cast<const char*>(in), static_cast<std::size_t>(taken)));
    std::memcpy(out, utf8.data(), utf8.size());
    *in_length = taken;
    *out_length = static_cast<int>(utf8.size());
    return *out_length;
}

}  // namespace

void RegisterCp932XmlEncodings() {
    for (const char* name : {"SHIFT_JIS", "SHIFT-JIS", "SJIS", "CP932", "WINDOWS-31J", "MS_KANJI", "X-SJIS"})
        xmlNewCharEncodingHandler(name, Cp932ToUtf8, nullptr);
}

}  // namespace fv
