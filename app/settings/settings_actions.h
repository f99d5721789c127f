#pragma once
// What the settings screen's maintenance and online buttons do. The screens
// behind them belong to other parts of the program, which install their
// action here before the settings screen is used (as the menu bar's openers
// are installed); a button without an action tells the user that its
// screen is not there yet.
//
// A button is named by its control name on the settings screen:
//   "N1"    slip layout            "S4"    inquiry mail
//   "DbBtn" database folder        "S5"    live update
//   "S1"    backup                 "S7"    relay member list
//   "S2"    purge of old data      "S8"    support upload
//   "S3"    code masters           "S9"    support download
//                                  "BOPEN" support OPEN
// The action gets the pressed button (the place of its messages); the
// settings screen itself is Screen::find_screen("F_System").

#include <functional>
#include <string_view>

class QWidget;

namespace orvane {

using Settings_Action = std::function<void(QWidget& button)>;

// Installs (or, with an empty action, removes) the action of a button.
void Set_Settings_Action(std::string_view button, Settings_Action action);

// What a click on the button runs: its action, or without one the notice
// that its screen is not there yet, above the button.
void Settings_Action_Run(QWidget& button);

}  // namespace orvane
