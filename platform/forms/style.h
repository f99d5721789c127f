#pragma once
// The widget style of the screens: Qt's Fusion look with the behaviour the
// screens expect of Windows controls (a combo box drops its list below itself
// with as many rows as the screen asked for).

namespace platform::forms {

// Installs the style on the running application. Called by init_runtime().
void install_style();

}  // namespace platform::forms
