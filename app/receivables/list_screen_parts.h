#pragma once
// What the two payment lists add alike to the list-screen frame: the
// caption of the filter band placed above the filters, the switch button
// at the top right of the band, and the legend of the row colour on the
// bottom bar.

class QPushButton;
class QWidget;

namespace orvane {

// Moves the band's caption "検索条件" above the row of filters.
void Band_Caption_Above_Filters(QWidget* screen);

// The button at the top right of the band that replaces one list by the
// other (B6).
QPushButton* Switch_Button(QWidget* screen, const char* caption);

// The white note on the bottom bar explaining the yellow rows.
void Row_Color_Legend(QWidget* screen, const char* text, int left);

// Colours of the list rows.
inline constexpr unsigned Row_Yellow = 0x00C0FFFF;
inline constexpr unsigned Row_White = 0x00FFFFFF;
inline constexpr unsigned Code_Cell_Color = 0x00DFECFF;

}  // namespace orvane
