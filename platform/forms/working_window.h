#pragma once
// The window the shop works in, for a message that names no window of its
// own: the window that has the activation, or, while none has (a dialog has
// just closed and the window system has not yet given the activation back),
// the one that had it last and is still shown.

class QWindow;

namespace platform::forms {

// Starts following the activation; the runtime set-up calls it.
void follow_working_window();

// The working window, nullptr when no window shown has had the activation.
QWindow* working_window();

}  // namespace platform::forms
