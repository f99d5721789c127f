#pragma once
// The goods name of an item line on its field, which shrinks to fit and
// wraps inside its box. A name may be as long as the slip's goods name (50
// characters: a relay slip's first line is that name, and the entry screen
// copies it onto an own-shop slip's first line), longer than its field
// shows on one line at a size a shop reads, so the field takes the lines
// its box holds; a name it cannot show readably is told before anything
// prints.

#include <string>
#include <string_view>

#include "app/core/reports/shrink_field.h"
#include "app/slip_print/party_lines.h"
#include "app/slip_print/slip_layout.h"

namespace orvane {

// The boxes of an item line's goods name: two lines at 5 points each.
inline constexpr Shrink_Field Colour_Goods_Name_Field{56.5, 3.8, true};
inline constexpr Shrink_Field F1_Goods_Name_Field{98, 5, true};

// The smallest size a goods name prints at: that of the addresses and names.
inline constexpr double Goods_Name_Points = Party_Line_Points;

// "" when every item line of the slip's print copy shows its goods name
// whole on `field` at Goods_Name_Points or larger; otherwise, for the first
// that does not, naming `sheet`, the copy that prints it: 「伝票No.<DNO>の
// 明細<n>行目の品名が長すぎて納品書に読める大きさで印刷できません。品名を短く
// してから印刷して下さい。」 (n the line's place on the slip, in full-width
// digits).
std::string Goods_Names_Check(const Slip_Record& slip, const Shrink_Field& field, std::string_view sheet);

}  // namespace orvane
