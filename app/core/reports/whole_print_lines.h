#pragma once
// A text on the lines of a form whose fields shrink their font to fit (the
// addresses, names, card message, remarks and goods names of the relay
// order sheet; the addresses and names of the address labels): the whole
// text, never cut. Lines that the design size holds are filled as ever; a
// longer text is shared out so that every line shrinks alike.

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The text on `count` lines of `width` code-page-932 bytes at the design
// size (`count` of 1 or more).
// Without a line break: a text of at most count x `width` bytes fills the
// lines one after the other, `width` bytes each, the last taking the rest
// (as the fixed byte pieces of the forms cut it); a longer one is shared out
// evenly, each line taking its share of the bytes left. With line breaks
// (CR LF, CR or LF) each of the shop's lines begins a print line and wraps
// onto the next ones at the narrowest width, `width` bytes or more, at which
// they all fit; past the last print line the further breaks are spaces.
// The shop's breaks are kept while no line is longer than 2 x `width` bytes;
// otherwise the text, its breaks made spaces, is shared out as above. No line
// splits a double-byte character and nothing is dropped; lines past the text
// are empty.
std::vector<std::string> Whole_Print_Lines(std::string_view text, int count, int width);

// The text on `count` pieces of one line, side by side (a goods name over
// the form's fields of 12 bytes): Whole_Print_Lines of the text with its
// line breaks made spaces, as one line has no room for them.
std::vector<std::string> Whole_Print_Pieces(std::string_view text, int count, int width);

struct Two_Lines {
    std::string first;
    std::string second;
};

// Whole_Print_Lines on two lines. Without a line break: a text of at most
// `width` bytes stands on the first line; one of at most 2 x `width` bytes
// fills the first line and goes on on the second (as Text_Split2 cuts it);
// a longer one is cut in the middle of its bytes. With a line break the
// text before it is the first line and the rest, its further breaks made
// spaces, the second, while neither is longer than 2 x `width` bytes.
Two_Lines Two_Print_Lines(std::string_view text, int width);

// What the shop reads when a text cannot be printed whole at a size a shop
// reads: 「<what>が長すぎて<sheet>に読める大きさで印刷できません。<noun>を
// 短くしてから印刷して下さい。」 (お届け先の住所 … 発注書 … 住所).
std::string Too_Long_To_Read_Text(std::string_view what, std::string_view sheet, std::string_view noun);

}  // namespace orvane
