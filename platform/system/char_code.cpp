#include "platform/system/char_code.h"

#include <string>

#include "platform/text/cp932.h"

namespace fv {

std::int32_t CharCode(std::string_view bytes) {
    if (bytes.empty()) return 0;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (platform::text::is_lead_byte(lead)) {
        const unsigned trail = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
        return static_cast<std::int32_t>(lead * 256 + trail);
    }
    return static_cast<std::int8_t>(lead);
}

char16_t MbcsCodeToWide(std::int32_t code) {
    std::string bytes;
    if (code > 0xFF || code < -128) {
        bytes += static_cast<char>((code >> 8) & 0xFF);
        bytes += static_cast<char>(code & 0xFF);
    } else {
        bytes += static_cast<char>(code & 0xFF);
    }
    const std::string utf8 = platform::text::from_cp932(bytes);
    if (utf8.empty()) return 0;
    // The first character, as UTF-16 (code page 932 has none beyond the BMP).
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    if (b(0) < 0x80) return b(0);
    if (b(0) < 0xE0 && utf8.size() >= 2) return static_cast<char16_t>(((b(0) & 0x1F) << 6) | (b(1) & 0x3F));
    if (b(0) < 0xF0 && utf8.size() >= 3)
        return static_cast<char16_t>(((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F));
    return 0;
}

std::uint32_t FontStyleFlags(bool italic, bool bold) { return (italic ? 1u : 0u) | (bold ? 2u : 0u); }

}  // namespace fv
