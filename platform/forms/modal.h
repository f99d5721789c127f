#pragma once
// Modal showing of a window: the rest of the program takes no input until the
// window is hidden or destroyed, and the caller waits in a local event loop.

#include <QPointer>
#include <QWidget>

namespace platform::forms {

// Gives the activation back, when the scope ends, to the window that had it
// when the scope began: a dialog closing must return the keyboard to the
// screen it was opened from.
class ActivationKeeper {
public:
    ActivationKeeper();
    ~ActivationKeeper();
    ActivationKeeper(const ActivationKeeper&) = delete;
    ActivationKeeper& operator=(const ActivationKeeper&) = delete;

private:
    QPointer<QWidget> previous_;
};

// Shows `window` modally and returns when it is hidden or destroyed. Under a
// DialogScript the window takes the script's next step.
void run_modal(QWidget* window);

}  // namespace platform::forms
