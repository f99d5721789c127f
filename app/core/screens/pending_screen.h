#pragma once
// The screen shown in the place of a menu screen that this version of the
// program does not have yet. It carries that screen's name, so the menu
// bar opens, hides and closes it as it would the real one.

#include <string_view>

#include "platform/forms/screen.h"

namespace orvane {

class Pending_Screen : public platform::forms::Screen {
    Q_OBJECT
public:
    // `screen_name`: the missing screen; `caption`: its menu caption.
    Pending_Screen(std::string_view screen_name, std::string_view caption);
};

// The text the screen shows for a menu caption.
std::string Pending_Screen_Text(std::string_view caption);

// Shows a pending screen non-modally as a child of the frame.
void Pending_Screen_Show(std::string_view screen_name, std::string_view caption);

}  // namespace orvane
