#pragma once
// The text of any control, read and set the same way whatever the control:
// the program's own controls expose a "Text" property, the standard ones
// (text boxes, labels, buttons, combo boxes) their text or caption.
// Setting a text fires the control's change handler as typing would, and does
// nothing when the text is unchanged.

#include <QWidget>
#include <string>
#include <string_view>

namespace platform::forms {

std::string control_text(const QWidget* control);
void set_control_text(QWidget* control, std::string_view text);

}  // namespace platform::forms
