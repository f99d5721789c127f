#pragma once
// Where the correction screen's goods rows and relay quantity stand inside
// their frames (twips). The unit and tax-class codes have no width at rest,
// their names filling the cell; a code with the focus opens beside a
// narrower name, and closes again when left.

namespace orvane::ment_row {

inline constexpr int Height = 315;
inline constexpr int Row_Step = 330;
inline constexpr int First_Top = 345;
inline constexpr int Top(int row) { return First_Top + Row_Step * row; }

inline constexpr int Delete_Left = 60, Delete_Width = 300;
inline constexpr int Seq_Left = 375, Seq_Width = 330;
inline constexpr int Code_Left = 735, Code_Width = 780;
inline constexpr int Name_Left = 1530, Name_Width = 4020;
inline constexpr int Quantity_Left = 5565, Quantity_Width = 870;
inline constexpr int Price_Left = 7905, Price_Width = 1365;
inline constexpr int Amount_Left = 9285, Amount_Width = 1350;
inline constexpr int Scroll_Left = 11805, Scroll_Width = 255;
inline constexpr int Totals_Top = 2025;

inline constexpr int Unit_Left = 6450;
inline constexpr int Unit_Focus_Width = 555;
inline constexpr int Unit_Label_Width = 1440;
inline constexpr int Unit_Label_Focus_Left = 6990, Unit_Label_Focus_Width = 885;
inline constexpr int Tax_Left = 10650;
inline constexpr int Tax_Focus_Width = 315;
inline constexpr int Tax_Label_Width = 1140;
inline constexpr int Tax_Label_Focus_Left = 10950, Tax_Label_Focus_Width = 835;

// The relay detail's quantity and its unit code.
inline constexpr int Relay_Quantity_Left = 1185;
inline constexpr int Relay_Quantity_Width = 1455, Relay_Quantity_Focus_Width = 855;
inline constexpr int Relay_Unit_Left = 2640, Relay_Unit_Focus_Left = 2040, Relay_Unit_Focus_Width = 615;

}  // namespace orvane::ment_row
