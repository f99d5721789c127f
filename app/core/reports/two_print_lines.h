#pragma once
// A text on the two lines of a form whose fields shrink their font to fit
// (an address on the relay order sheet and on the address labels): the
// whole text, never cut. Lines that the design size holds are filled as
// ever; a longer text is shared out so that both lines shrink alike.

#include <string>
#include <string_view>

namespace orvane {

struct Two_Lines {
    std::string first;
    std::string second;
};

// The text on two lines of `width` code-page-932 bytes at the design size.
// Without a line break: a text of at most `width` bytes stands on the first
// line; one of at most 2 x `width` bytes fills the first line and goes on
// on the second (as Text_Split2 cuts it); a longer one is cut in the middle
// of its bytes. With a line break (CR LF, CR or LF) the text before it is
// the first line and the rest, its further breaks made spaces, the second,
// while neither is longer than 2 x `width` bytes; otherwise the text, its
// breaks made spaces, is cut as above. No line splits a double-byte
// character and nothing is dropped.
Two_Lines Two_Print_Lines(std::string_view text, int width);

}  // namespace orvane
