#pragma once
// The card message of a slip on the four lines of a work order copy, whose
// fields shrink to fit and wrap inside their boxes: the whole message, split
// as ever while the design size holds it (50 bytes a line, a line ending at
// the shop's line break), a longer one laid over the four lines; one the
// lines cannot show at a size a shop reads is told before anything prints.

#include <string>
#include <string_view>

#include "app/core/reports/shrink_field.h"
#include "app/core/reports/whole_print_lines.h"
#include "app/slip_print/party_lines.h"
#include "app/slip_print/slip_layout.h"

namespace orvane {

inline constexpr int Card_Line_Count = 4;
// Bytes of a card line at the design size (8 points).
inline constexpr int Card_Line_Width = 50;

// A card line's box on the colour forms.
inline constexpr Shrink_Field Card_Line_Field{75.5, 4.3, true};

// The smallest size a card line prints at: that of the addresses and names.
// A line's box holds two lines of it, so the longest message the slip
// screens take (255 full-width characters, with or without line breaks)
// stands on the four lines at about 6 points.
inline constexpr double Card_Line_Points = Party_Line_Points;

// The card text on the four lines (Readable_Print_Lines at
// Card_Line_Width bytes, each line at most what its box shows at
// Card_Line_Points). Where the four lines hold the text at 50 bytes it is
// split as the work order has always split it: 50 bytes a line, each of
// the shop's lines beginning a line of its own (the break itself is not
// printed). A longer text is laid over the four lines, the shop's line
// breaks kept while they fit, otherwise made spaces. Lines past the text
// are empty.
Readable_Lines Card_Lines(std::string_view card_text);

// "" on the pre-printed slip (`mode` 0), when no copy of Layout_Rows is a
// work order, or when the slip's card message stands on its lines at
// Card_Line_Points or larger; otherwise, naming the work order, the only
// copy that prints the card: 「伝票No.<DNO>のメッセージが長すぎて作業指示書に
// 読める大きさで印刷できません。メッセージを短くしてから印刷して下さい。」.
std::string Card_Check(const Slip_Record& slip, int mode);

}  // namespace orvane
