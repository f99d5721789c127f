#pragma once
// Characters that Unicode spells in several ways, of which code page 932
// knows one: middle dots, the minus sign, dashes, waves, the double and the
// single vertical bar, the large circle. The interchange streams bring each
// alternative to the code page's spelling. A printed text and the text
// boxes do so too, and further take the spaces that only forbid a line
// break as a space and the non-breaking hyphen as the hyphen-minus.

namespace platform::text {

// The spelling code page 932 knows for `c` when `c` is one of the
// alternatives; any other character is answered unchanged.
char32_t cp932_spelling(char32_t c);

// The spelling a printed text and the text boxes take for `c`: as
// cp932_spelling, a no-break space (U+00A0, U+2007, U+202F) as a space and
// the non-breaking hyphen (U+2011) as the hyphen-minus "-". The hyphen
// U+2010 is the code page's own (0x815D) and stays.
char32_t cp932_printed_spelling(char32_t c);

}  // namespace platform::text
