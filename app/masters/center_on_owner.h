#pragma once
// Placement of the masters' modal dialogs, which open centred on the
// window they were opened from.

class QWidget;

namespace orvane {

// Centres `dialog` on the active window (its opener), or on the screen
// when no other window is active. Call it before the dialog is shown.
void Center_On_Owner(QWidget* dialog);

}  // namespace orvane
