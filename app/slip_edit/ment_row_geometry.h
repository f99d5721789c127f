#pragma once
// Where the correction screen's goods rows and relay quantity stand inside
// their frames (twips). The unit and tax-class codes have no width at rest,
// their names filling the cell; a code with the focus opens beside a
// narrower name, and closes again when left.

#include "app/slip_entry/goods_frame_layout.h"

namespace orvane::ment_row {

// The rows, the columns at their ends and the totals stand as on the entry
// screen; the name, quantity, price and amount columns differ.
using goods_row::Code_Left, goods_row::Code_Width;
using goods_row::Delete_Left, goods_row::Delete_Width;
using goods_row::First_Top;
using goods_row::Height;
using goods_row::Row_Step;
using goods_row::Scroll_Left, goods_row::Scroll_Width;
using goods_row::Seq_Left, goods_row::Seq_Width;
using goods_row::Top;
using goods_row::Totals_Top;

inline constexpr int Name_Left = 1530, Name_Width = 4020;
inline constexpr int Quantity_Left = 5565, Quantity_Width = 870;
inline constexpr int Price_Left = 7905, Price_Width = 1365;
inline constexpr int Amount_Left = 9285, Amount_Width = 1350;

// The unit's name is wider than on the entry screen, its code opening
// wider beside the same narrower name; the tax class is the entry screen's.
inline constexpr int Unit_Left = 6450, Unit_Label_Width = 1440;
inline constexpr Code_Cell Unit_Cell{Unit_Left, Unit_Label_Width, 555, goods_row::Unit_Label_Focus_Left,
                                     goods_row::Unit_Label_Focus_Width};
inline constexpr int Tax_Left = goods_row::Tax_Label_Left;
using goods_row::Tax_Cell;
using goods_row::Tax_Label_Width;

// The headings' captions are spaced wider than on the entry screen.
inline constexpr Goods_Columns Columns{{{"ｺｰﾄﾞ", Code_Left, Code_Width},
                                        {"品　　名", Name_Left, Name_Width},
                                        {"数量", Quantity_Left, Quantity_Width},
                                        {"単　　位", Unit_Left, Unit_Label_Width},
                                        {"単　　価", Price_Left, Price_Width},
                                        {"金　　額", Amount_Left, Amount_Width},
                                        {"課税", Tax_Left, Tax_Label_Width}}};

// The correction screen's goods rows: lower on the screen, hidden until the
// load shows the detail of the slip's kind.
inline constexpr Goods_Frame_Layout Layout{.frame = {30, 6360, 12120, 2420},
                                           .shown_at_start = false,
                                           .columns = Columns,
                                           .quantity_length = 4,
                                           .code_rest_width = 0,
                                           .unit = Unit_Cell,
                                           .tax = Tax_Cell,
                                           .add_tooltip = "明細行を５行追加します",
                                           .totals_caption_name = "Label5",
                                           .totals_caption_index = {8, 9, 10}};

// The relay detail's quantity and its unit code.
inline constexpr int Relay_Quantity_Left = 1185;
inline constexpr int Relay_Quantity_Width = 1455, Relay_Quantity_Focus_Width = 855;
inline constexpr int Relay_Unit_Left = 2640, Relay_Unit_Focus_Left = 2040, Relay_Unit_Focus_Width = 615;

}  // namespace orvane::ment_row
