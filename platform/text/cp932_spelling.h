#pragma once
// Characters that Unicode spells in several ways, of which code page 932
// knows one: middle dots, the minus sign, dashes, waves, the double and the
// single vertical bar, the large circle. The interchange streams and the
// printed text bring each alternative to the code page's spelling.

namespace platform::text {

// The spelling code page 932 knows for `c` when `c` is one of the
// alternatives; any other character is answered unchanged.
char32_t cp932_spelling(char32_t c);

}  // namespace platform::text
