#pragma once
// A text on the lines of a form whose fields shrink their font to fit (the
// addresses, names, card message, remarks and goods names of the relay
// order sheet; the addresses and names of the address labels): the whole
// text, never cut. Lines that the design size holds are filled as ever; a
// longer text is shared out so that every line shrinks alike.

#include <string>
#include <string_view>
#include <vector>

#include "app/core/reports/shrink_field.h"

namespace orvane {

// The text on `count` lines of `width` code-page-932 bytes at the design
// size (`count` of 1 or more).
// Without a line break: a text of at most count x `width` bytes fills the
// lines one after the other, up to `width` bytes each, the last taking the
// rest; a longer one is shared out evenly, each line taking up to its share
// of the bytes left. With line breaks (CR LF, CR or LF) each of the shop's
// lines begins a print line and wraps onto the next ones at the narrowest
// width, `width` bytes or more, at which they all fit; past the last print
// line the further breaks are spaces. The shop's breaks are kept while no
// line is longer than 2 x `width` bytes; otherwise the text, its breaks made
// spaces, is shared out as above.
// A line ends between words (platform/text/word_breaks.h): a word that does
// not fit at its end begins the next line, and the spaces where the text
// breaks are not printed; Japanese text breaks at any character, and a word
// longer than the line is cut inside. No line splits a double-byte
// character and nothing else is dropped; lines past the text are empty. The
// lines are those of the text as it prints (platform/text/cp932_print.h): a
// character beyond code page 932 is its stand-in.
std::vector<std::string> Whole_Print_Lines(std::string_view text, int count, int width);

// The text on `count` pieces of one line, side by side (a goods name over
// the form's fields of 12 bytes): as Whole_Print_Lines, with its line
// breaks made spaces, as one line has no room for them, and cut at the
// byte, as the pieces go on on the same line.
std::vector<std::string> Whole_Print_Pieces(std::string_view text, int count, int width);

struct Two_Lines {
    std::string first;
    std::string second;
};

// Whole_Print_Lines on two lines. Without a line break: a text of at most
// `width` bytes stands on the first line; one of at most 2 x `width` bytes
// fills the first line and goes on on the second (as Text_Split2 cuts it,
// but between words); a longer one is cut near the middle of its bytes.
// With a line break the
// text before it is the first line and the rest, its further breaks made
// spaces, the second, while neither is longer than 2 x `width` bytes.
Two_Lines Two_Print_Lines(std::string_view text, int width);

// The text whole on the lines, each line shown whole by `room` (what its
// field shows at the smallest size a shop reads) where the text allows: the
// lines of Whole_Print_Lines, the shop's line breaks kept as far as they
// fit; otherwise the text shared out with its breaks made spaces;
// otherwise shared out without them, so that a break costs no line the
// room of a character. Each of these is tried with the lines cut between
// words first, then cut at the byte, where a word would take a line past
// its room. `readable` tells whether the room shows every line.
struct Readable_Lines {
    std::vector<std::string> lines;
    bool readable = false;
};
Readable_Lines Readable_Print_Lines(std::string_view text, int count, int width, const Shrink_Room& room);
// Each line at most `most` bytes, on one line of its field.
Readable_Lines Readable_Print_Lines(std::string_view text, int count, int width, int most);
// The same for pieces side by side (Whole_Print_Pieces): the breaks are
// spaces while the room shows the pieces, and are dropped otherwise.
Readable_Lines Readable_Print_Pieces(std::string_view text, int count, int width, const Shrink_Room& room);
Readable_Lines Readable_Print_Pieces(std::string_view text, int count, int width, int most);

// Why a text is not printed: 「<what>が長すぎて<sheet>に読める大きさで
// 印刷できません。」 (お届け先の住所 … 発注書, 氏名 … ラベル).
std::string Too_Long_To_Read_Reason(std::string_view what, std::string_view sheet);

// What the shop reads when a text cannot be printed whole at a size a shop
// reads: the reason, then 「<noun>を短くしてから印刷して下さい。」.
std::string Too_Long_To_Read_Text(std::string_view what, std::string_view sheet, std::string_view noun);

}  // namespace orvane
