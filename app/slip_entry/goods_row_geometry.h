#pragma once
// Where the controls of the five goods rows stand inside P_Meisai (twips).

#include <array>
#include <string_view>

#include "app/slip_entry/code_cell.h"

namespace orvane {

// A column of the goods rows under its heading.
struct Goods_Column {
    std::string_view caption;
    int left, width;
};
// The headed columns from the code to the tax class.
using Goods_Columns = std::array<Goods_Column, 7>;

}  // namespace orvane

namespace orvane::goods_row {

inline constexpr int Height = 315;
inline constexpr int Row_Step = 330;  // the rows stand this far apart
inline constexpr int First_Top = 345;
inline constexpr int Top(int row) { return First_Top + Row_Step * row; }

inline constexpr int Delete_Left = 60, Delete_Width = 300;
inline constexpr int Seq_Left = 375, Seq_Width = 330;
inline constexpr int Code_Left = 735, Code_Width = 780;
inline constexpr int Name_Left = 1530, Name_Width = 4560;
inline constexpr int Quantity_Left = 6105, Quantity_Width = 600;
inline constexpr int Price_Left = 7890, Price_Width = 1365;
inline constexpr int Amount_Left = 9270, Amount_Width = 1365;
inline constexpr int Scroll_Left = 11805, Scroll_Width = 255;
inline constexpr int Totals_Top = 2025;

// The unit and tax-class codes: a sliver at design time, width 0 once left,
// wider while focused, with the name label moved aside.
inline constexpr int Sliver_Width = 30;
inline constexpr int Unit_Label_Left = 6720, Unit_Label_Width = 1155;
inline constexpr int Unit_Focus_Width = 285;
inline constexpr int Unit_Label_Focus_Left = 6990, Unit_Label_Focus_Width = 885;
inline constexpr int Tax_Label_Left = 10650, Tax_Label_Width = 1140;
inline constexpr int Tax_Focus_Width = 315;
inline constexpr int Tax_Label_Focus_Left = 10950, Tax_Label_Focus_Width = 835;
inline constexpr Code_Cell Unit_Cell{Unit_Label_Left, Unit_Label_Width, Unit_Focus_Width, Unit_Label_Focus_Left,
                                     Unit_Label_Focus_Width};
inline constexpr Code_Cell Tax_Cell{Tax_Label_Left, Tax_Label_Width, Tax_Focus_Width, Tax_Label_Focus_Left,
                                    Tax_Label_Focus_Width};

inline constexpr Goods_Columns Columns{{{"ｺｰﾄﾞ", Code_Left, Code_Width},
                                        {"品　　名", Name_Left, Name_Width},
                                        {"数量", Quantity_Left, Quantity_Width},
                                        {"単　位", Unit_Label_Left, Unit_Label_Width},
                                        {"単　価", Price_Left, Price_Width},
                                        {"金　額", Amount_Left, Amount_Width},
                                        {"課税", Tax_Label_Left, Tax_Label_Width}}};

}  // namespace orvane::goods_row
