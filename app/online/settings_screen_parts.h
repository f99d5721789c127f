#pragma once
// The parts of the settings screen that the online procedures work with,
// found by their control names: the pressed button beside which messages
// appear, and the progress notice MSG_Box. A part the screen lacks is
// passed over (messages then appear beside the screen itself).

#include <string_view>

class QWidget;

namespace orvane {

// The control of that name on the screen, or the screen itself.
QWidget* Settings_Anchor(QWidget& screen, std::string_view button);

// Fills the notice MSG_Box (its labels MSG_Title and MSG_Detail), moves it
// to its place on the screen and shows it; hides it again.
void Settings_Notice_Show(QWidget& screen, std::string_view title, std::string_view detail);
void Settings_Notice_Hide(QWidget& screen);

}  // namespace orvane
