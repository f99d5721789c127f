#pragma once
// What the list screens of payments and slips add alike to the list-screen frame: the
// caption of the filter band placed above the filters, the switch button
// at the top right of the band, and the legend of the row colour on the
// bottom bar.

#include <array>

class QButtonGroup;
class QPushButton;
class QWidget;

namespace orvane {

class In_Numeric;

// Moves the band's caption "検索条件" above the row of filters.
void Band_Caption_Above_Filters(QWidget* screen);

// The button at the top right of the band that replaces one list by the
// other (B6).
QPushButton* Switch_Button(QWidget* screen, const char* caption);

// The white note on the bottom bar explaining the yellow rows.
void Row_Color_Legend(QWidget* screen, const char* text, int left);

// The choice of rows on the band: 現在分 (checked), 過去分 and 全て, ids 0
// to 2, named In_Rd(0) to In_Rd(2), with their tool tips, on a blue strip
// at `left`, `top` (twips).
QButtonGroup* Rows_Choice(QWidget* screen, int left, int top);

// Year, month and day of a date filter in one white box at `left`, `top`
// (twips), borderless and separated by slashes.
void Date_Filter_Box(QWidget* screen, const std::array<In_Numeric*, 3>& parts, int left, int top, int height);

// Colours of the list rows.
inline constexpr unsigned Row_Yellow = 0x00C0FFFF;
inline constexpr unsigned Row_White = 0x00FFFFFF;
inline constexpr unsigned Code_Cell_Color = 0x00DFECFF;

}  // namespace orvane
