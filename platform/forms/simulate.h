#pragma once
// Simulated user input, for tests and demonstrations: keys and mouse clicks
// delivered as the window system would deliver them, and waiting with the
// event loop running. Needs no test library, so any test can drive screens.

#include <QPoint>
#include <QString>
#include <Qt>
#include <functional>
#include <string_view>

class QWidget;

namespace platform::forms::simulate {

// One key press and release at `target` (nullptr: the widget with the focus;
// a control that forwards its focus passes the key on). The text is the one
// the key types (derived for letters, digits and Enter when not given).
void key_click(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               const QString& text = QString());

// Types each character of the text as a key of its own.
void type_text(QWidget* target, std::string_view utf8);

// Text committed by an input method (characters a keyboard cannot type).
void commit_text(QWidget* target, std::string_view utf8);

// A press and release of a mouse button at `at` (widget coordinates;
// default: the centre).
void mouse_click(QWidget* target, Qt::MouseButton button = Qt::LeftButton, QPoint at = QPoint(-1, -1));

// How long a wait gives up after by default: far beyond what a slow, loaded
// machine needs, so running out means the awaited thing never happens.
inline constexpr int kPatienceMs = 240'000;

// Runs the event loop until the condition holds or the time is up.
bool wait_until(const std::function<bool()>& condition, int timeout_ms = kPatienceMs);
// Until the window is the active one (shown and given the keyboard).
bool wait_active(QWidget* window, int timeout_ms = kPatienceMs);

}  // namespace platform::forms::simulate
