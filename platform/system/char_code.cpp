/*
 * Turns code-page-932 bytes into the integer character codes that the header describes, and a code
 * back into one UTF-16 unit by rebuilding its bytes and converting them.
 */
#include "platform/system/char_code.h"

#include <string>

#include "platform/text/cp932.h"
#include "platform/text/utf16.h"

namespace fv {

std::int32_t CharCode(std::string_view bytes) {
    if (bytes.empty()) return 0;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (platform::text::is_lead_byte(lead)) {
        const unsigned trail = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
        // For the bytes 0x82 0xA0 this gives 0x82A0.
        return static_cast<std::int32_t>(lead * 256 + trail);
    }
    return static_cast<std::int8_t>(lead);
}

char16_t MbcsCodeToWide(std::int32_t code) {
    std::string bytes;
    // Codes from -128 to 0xFF are one byte; a negative code keeps its low byte, so -79 goes back
    // to 0xB1.
    if (code > 0xFF || code < -128) {
        bytes += static_cast<char>((code >> 8) & 0xFF);
        bytes += static_cast<char>(code & 0xFF);
    } else {
        bytes += static_cast<char>(code & 0xFF);
    }
    // The first character, as UTF-16 (code page 932 has none beyond the BMP).
    const std::u16string units = platform::text::utf8_to_utf16(platform::text::from_cp932(bytes));
    return units.empty() ? 0 : units.front();
}

std::uint32_t FontStyleFlags(bool italic, bool bold) { return (italic ? 1u : 0u) | (bold ? 2u : 0u); }

}  // namespace fv
