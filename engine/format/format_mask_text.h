#pragma once
// Text helpers of the format-mask engine: case folding of masks, thousands
// grouping, and the characters of a UTF-8 text with their code-page-932
// widths.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fv {

// The mask upper-cased as the code page does it: ASCII letters and the
// full-width Latin letters ("ｋ" -> "Ｋ"); everything else unchanged.
std::string UpperCaseMask(std::string_view mask);

// "," put every three characters from the right: "1234567" -> "1,234,567",
// "-123" -> "-,123" (every character counts, a sign too).
std::string GroupThousands(std::string_view text);

struct MaskChar {
    std::string_view bytes;   // one UTF-8 character (or one stray byte)
    bool full_width = false;  // its code-page-932 form starts with a lead byte
};

// The characters of a text in order. A character code page 932 cannot hold
// counts as half-width (it is written as its one-byte substitute); so does
// each byte of malformed UTF-8.
std::vector<MaskChar> SplitMaskChars(std::string_view text);

}  // namespace fv
