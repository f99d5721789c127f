#include "app/slip_print/card_lines.h"

#include <algorithm>

namespace orvane {

Readable_Lines Card_Lines(std::string_view card_text) {
    return Readable_Print_Lines(card_text, Card_Line_Count, Card_Line_Width,
                                Shrink_Field_Most(Card_Line_Field, Card_Line_Points));
}

std::string Card_Check(const Slip_Record& slip) {
    const bool work_order = std::any_of(Layout_Rows.begin(), Layout_Rows.end(),
                                        [](const Layout_Row& row) { return row.DenShu == Work_Order_Kind; });
    if (!work_order || Card_Lines(Text_Of(slip, "FDBUN")).readable) return {};
    return Slip_Too_Long_Text(slip, "メッセージ", "メッセージ");
}

}  // namespace orvane
