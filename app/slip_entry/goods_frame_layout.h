#pragma once
// How a slip screen lays out its goods rows inside P_Meisai: the columns
// under their headings, which the row fields fill, the unit and tax-class
// codes over their names, and the captions that differ between the screens.

#include <array>
#include <string_view>

#include "app/slip_entry/code_cell.h"
#include "app/slip_entry/goods_row_geometry.h"
#include "platform/forms/twips.h"

namespace orvane {

struct Goods_Frame_Layout {
    platform::forms::TwipsRect frame;  // P_Meisai on the screen
    bool shown_at_start = true;
    // Code, name, quantity, unit, price, amount and tax class: the row
    // fields stand in their columns.
    Goods_Columns columns;
    int quantity_length = 3;
    // The unit and tax-class codes at rest, over their names' left edges.
    int code_rest_width = 0;
    Code_Cell unit, tax;
    std::string_view add_tooltip;  // Sins
    // The captions of the subtotal, tax and total: one control array.
    std::string_view totals_caption_name;
    std::array<int, 3> totals_caption_index;
};

namespace goods_row {

// The entry screen's goods rows.
inline constexpr Goods_Frame_Layout Layout{.frame = {30, 6030, 12120, 2420},
                                           .shown_at_start = true,
                                           .columns = Columns,
                                           .quantity_length = 3,
                                           .code_rest_width = Sliver_Width,
                                           .unit = Unit_Cell,
                                           .tax = Tax_Cell,
                                           .add_tooltip = "明細行を追加します",
                                           .totals_caption_name = "Label4",
                                           .totals_caption_index = {30, 32, 33}};

}  // namespace goods_row

}  // namespace orvane
