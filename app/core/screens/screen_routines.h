#pragma once
// Screen routines shared by every screen: whether a screen is open, a short
// wait that keeps the screens alive, and the drop-down height of a combo box.

#include <cstdint>
#include <string_view>

class QComboBox;
class QWidget;

namespace orvane {

// True when an open screen has exactly that name (case-sensitive).
bool Form_Loaded(std::string_view name);

// Waits the given seconds while window events go on being processed. A wait
// of zero or less (or not a number) only lets pending events run.
void Wait_Seconds(float seconds);

// Makes the combo box drop a list of `items` rows, or of all its items when
// it has fewer. `screen` is the screen the combo box stands on.
void Combo_Height_Set(QWidget* screen, QComboBox* combo, std::int16_t items);

}  // namespace orvane
