#pragma once
// Narrow (half-width) and wide (full-width) forms of text, as the Japanese
// Windows width conversion gives them: ASCII, katakana with their voiced and
// semi-voiced marks, and the symbols code page 932 has in both widths.
// Neither conversion turns a text that code page 932 can hold into one it
// cannot. Both throw TextError for invalid UTF-8.

#include <string>
#include <string_view>

#include "platform/text/cp932.h"  // TextError

namespace platform::text {

// Full-width characters that have a half-width form become half-width;
// a voiced or semi-voiced katakana becomes two half-width characters
// ("ガ" -> "ｶﾞ"). "　" becomes a space, "￥" becomes "¥" (U+00A5, written as
// the byte 0x5C), and the JIS wave dash and minus become "~" and "-".
// Hiragana and kanji are kept. A character and its combining mark are
// first composed where the code page has the composed character
// (cp932_composed): "か" U+3099 is "が", kept, never "かﾞ".
std::string to_narrow(std::string_view utf8);

// Half-width characters become full-width; a half-width katakana followed by
// its voiced or semi-voiced mark becomes one character ("ｶﾞ" -> "ガ") when
// code page 932 has it ("ﾜﾞ" -> "ワ゛", not "ヷ"). A space becomes "　",
// "\" becomes "＼" and "¥" becomes "￥".
std::string to_wide(std::string_view utf8);

}  // namespace platform::text
