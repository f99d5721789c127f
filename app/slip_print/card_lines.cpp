/*
 * Lays a slip's card message over the work order's card lines and refuses, before printing, a
 * message those lines cannot show readably.
 */
#include "app/slip_print/card_lines.h"

#include <algorithm>

namespace orvane {

Readable_Lines Card_Lines(std::string_view card_text) {
    return Readable_Print_Lines(card_text, Card_Line_Count, Card_Line_Width,
                                Shrink_Field_Room(Card_Line_Field, Card_Line_Points));
}

std::string Card_Check(const Slip_Record& slip, int mode) {
    const auto work_order = [](const Layout_Row& row) { return row.DenShu == Work_Order_Kind; };
    // Short-circuit order: the card text is laid out only on runs other than mode 0 that print a
    // work order copy.
    if (mode == 0 || std::none_of(Layout_Rows.begin(), Layout_Rows.end(), work_order) ||
        Card_Lines(Text_Of(slip, "FDBUN")).readable)
        return {};
    return Slip_Too_Long_Text(slip, "メッセージ", "メッセージ", Slip_Copy_Name(mode, work_order));
}

}  // namespace orvane
