#pragma once
// Conversion between the program's in-memory text (UTF-8) and code page 932
// (Microsoft's mapping of Shift_JIS), the encoding of every byte-counted field,
// fixed-width record and file of the system.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::text {

// Raised for text that cannot be converted: invalid UTF-8, or a character with
// no code-page-932 form when the caller asked for strictness.
class TextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Unencodable {
    Throw,       // TextError naming the character and its position
    Substitute,  // kStandIn in its place, as the Windows conversion does
};

// What stands in for a character that code page 932 lacks, as the Windows
// conversion writes it: "?".
inline constexpr char kStandIn = '?';

// Whether code page 932 has a code for `c` (a JIS variant that to_cp932
// accepts included).
bool cp932_has(char32_t c);

// UTF-8 -> code page 932. Accepts the JIS variants that Linux input methods
// and other encoders produce (U+301C wave dash, U+2212 minus, U+2016, U+2014,
// U+00A2, U+00A3, U+00AC, U+00A5, U+203E) and maps them to the code-page-932
// character users mean (¥ and ‾ to the bytes 0x5C and 0x7E). A character with
// several codes gets the one Windows writes: JIS X 0208 rows, then NEC row 13,
// then the IBM extensions 0xFA-0xFC, never their NEC-selected copies
// 0xED/0xEE. Invalid UTF-8 always throws, whatever the mode.
std::string to_cp932(std::string_view utf8, Unencodable mode = Unencodable::Throw);

// Code page 932 -> UTF-8. Never throws: a byte or byte pair with no character
// (a lone lead byte, an undefined pair) becomes U+30FB "・", the substitute
// Windows itself uses for this code page. A lead byte followed by a byte that
// cannot be a trail byte stands alone, and the next byte is read on its own.
// The bytes 0x80, 0xA0 and 0xFD-0xFF become U+0080, U+F8F0 and U+F8F1-U+F8F3,
// as on Windows, and encode back to themselves.
std::string from_cp932(std::string_view bytes);

// Where strict decoding of code page 932 (Python's cp932 codec, Windows
// with invalid characters refused) stops: the offset of the first lead byte
// that has no trail byte or whose pair stands for no character. Nothing when
// every byte reads as a character, the single bytes that from_cp932 maps to
// U+0080, U+F8F0 and U+F8F1-U+F8F3 included.
std::optional<std::size_t> cp932_undecodable_at(std::string_view bytes);

// Width in code-page-932 bytes of a UTF-8 text (an unencodable character
// counts as its one-byte substitute). Throws TextError for invalid UTF-8.
std::size_t cp932_width(std::string_view utf8);

// True for a byte that starts a double-byte character in code page 932
// (0x81-0x9F, 0xE0-0xFC). Only meaningful when scanning from a character start.
bool is_lead_byte(unsigned char byte);

// The longest prefix of the text whose code-page-932 form is at most
// `max_bytes` long, never splitting a double-byte character. The prefix is
// returned in its own spelling (a variant or an unencodable character, which
// counts as one byte, is kept). Throws TextError for invalid UTF-8 within the
// part it reads.
std::string left_bytes(std::string_view utf8, std::size_t max_bytes);

}  // namespace platform::text
