#pragma once
// Where the controls of the five goods rows stand inside P_Meisai (twips).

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

}  // namespace orvane::goods_row
