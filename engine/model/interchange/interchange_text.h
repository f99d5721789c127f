#pragma once
// Text of the interchange streams: UTF-16 code units in big-endian order,
// with LF alone as the line break.
//
// The engine's own text is UTF-8 limited to what code page 932 can hold (it
// is stored in that code page everywhere else), so both directions pass the
// text through code page 932: a character the code page lacks arrives as
// the code page's substitute, exactly as in a form file. A few characters
// that Unicode spells in several ways are first brought to the one spelling
// the code page knows (wave dash, minus, middle dot, dashes, double bar,
// vertical bar, large circle: platform/text/cp932_spelling.h).
//
// These conversions live with the model rather than with the document
// subsystem because the model's own stream reader and writer need them and
// the document subsystem sits above the model.

#include <cstddef>
#include <string>
#include <string_view>

namespace fv {

// The spelling the code page knows for a UTF-16 code unit of the
// substitution table; any other unit is answered unchanged.
char16_t SubstituteInterchangeChar(char16_t unit);

// Engine text -> big-endian UTF-16 bytes (two per code unit). The text ends
// at its first NUL; every carriage return is dropped; a byte that is not
// well-formed UTF-8 counts as one unencodable character.
std::string EncodeInterchangeString(std::string_view text);

// The number of code units EncodeInterchangeString makes of the text.
std::size_t InterchangeUnitCount(std::string_view text);

// Big-endian UTF-16 bytes (an odd last byte is ignored) -> engine text. The
// text ends at the first U+0000; every LF becomes CR LF; a lone surrogate
// counts as an unencodable character.
std::string DecodeInterchangeString(std::string_view big_endian);

}  // namespace fv
