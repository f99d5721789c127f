#pragma once
// A party's address and name (the recipient's or the orderer's) on the two
// lines of a slip's block, whose fields shrink to fit and wrap inside their
// boxes: the whole text, split as ever where the design size holds it (44
// bytes a line), a longer one shared over both lines; what cannot stand
// there at a size a shop reads is told before anything is printed.

#include <string>
#include <string_view>

#include "app/core/reports/shrink_field.h"
#include "app/core/reports/whole_print_lines.h"
#include "app/core/values/value.h"
#include "app/slip_print/slip_layout.h"

namespace orvane {

// Bytes of an address or name line at the design size.
inline constexpr int Party_Line_Width = 44;

// The smallest size an address or name line of a slip prints at. The
// blocks' boxes are 3.5 to 6 mm high and about 110 mm wide: the longest
// address and name the slip screens take (120 full-width characters, the
// name with its " 様") stand on their two lines at 5 points, which is no
// smaller than the slip's own special notes and remarks (4.8 points).
inline constexpr double Party_Line_Points = 5.0;

// The boxes of a block's address lines and name lines.
struct Party_Fields {
    Shrink_Field address;
    Shrink_Field name;
};
inline constexpr Party_Fields Colour_Recipient_Fields{{112, 4, true}, {110, 5, true}};
inline constexpr Party_Fields Colour_Orderer_Fields{{112, 3.5, true}, {110, 4, true}};
inline constexpr Party_Fields F1_Recipient_Fields{{108, 4.5, true}, {108, 6, true}};
inline constexpr Party_Fields F1_Orderer_Fields{{108, 3.5, true}, {108, 4, true}};

// Where a party's texts lie in the slip record, and how the shop's messages
// name the party.
struct Party_Columns {
    const char* address;
    const char* name;
    const char* called;
};
inline constexpr Party_Columns Recipient_Columns{"TDADDR", "TDNAME", "お届け先"};
inline constexpr Party_Columns Orderer_Columns{"CNADDR", "CNNAME", "ご依頼主"};

// The name with its honorific: the stored text as it stands (trailing
// spaces stay before the honorific); nothing for a blank name.
std::string Party_Name_Text(const Value& name);

struct Party_Lines {
    Readable_Lines address;
    Readable_Lines name;
};
// The party's address, and its name with the honorific, each on the two
// lines of `fields` (Readable_Print_Lines at Party_Line_Width bytes).
Party_Lines Party_Lines_Of(const Slip_Record& slip, const Party_Columns& party, const Party_Fields& fields);

// "" when the party's address and name stand on `fields` at
// Party_Line_Points or larger; otherwise the message that names the slip,
// the text (the address first) and `sheet`, the copy that prints it:
// 「伝票No.<DNO>のお届け先の住所が長すぎて納品書に読める大きさで印刷できません。
// 住所を短くしてから印刷して下さい。」.
std::string Party_Check(const Slip_Record& slip, const Party_Columns& party, const Party_Fields& fields,
                        std::string_view sheet);

}  // namespace orvane
