#pragma once
// The card message of a slip broken into the four printed lines of a work
// order copy.

#include <array>
#include <string>

namespace orvane {

// Lines 1 to 4 (elements 0 to 3) of the card text: a line ends at a line
// break (CR LF) that lies within the next 51 bytes of code page 932, else
// after at most 50 bytes, never splitting a double-byte character. The
// CR of a break is dropped and its LF leads the next line; a lone CR or LF
// stays inside its line. What is left after line 4 is not printed. The
// lines are cut from the text as it prints (platform/text/cp932_print.h).
std::array<std::string, 4> Card_Lines(const std::string& card_text);

}  // namespace orvane
