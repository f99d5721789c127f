#pragma once
// Keys as the screens see them: Windows virtual-key codes (KeyCode), the
// Shift argument (1 Shift, 2 Ctrl, 4 Alt, summed) and character codes
// (KeyAscii: ASCII, a half-width katakana byte, or the code-page-932 code of
// a double-byte character as a negative 16-bit number).

#include <QChar>
#include <QString>
#include <Qt>
#include <optional>

class QKeyEvent;

namespace platform::forms {

// Virtual-key codes the screens compare against.
namespace vk {
inline constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27, Space = 32,
                     Prior = 33, Next = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45,
                     Delete = 46, F1 = 112, F12 = 123;
}  // namespace vk

// Bits of the Shift argument.
inline constexpr int kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;

// KeyCode of a Qt key (0 when it has none).
int key_code(int qt_key);
// Qt key of a KeyCode (Qt::Key_unknown when there is none).
Qt::Key qt_key(int key_code);

int shift_state(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers modifiers_of(int shift);

// KeyAscii of a typed character (a character outside code page 932 gives
// 63, "?", as on Windows).
int key_ascii(QChar c);
// The character of a KeyAscii (an empty text for a code that is no character).
QString char_of_ascii(int key_ascii);

// The character a key press types, as KeyAscii; Enter gives 13, and 10 when
// only Ctrl is held (Ctrl+Enter types a line feed); Backspace 8, Escape 27;
// control characters of Ctrl+letter keys their codes (Ctrl+V gives 22).
std::optional<int> typed_ascii(const QKeyEvent& event);

// Sends one key press and release "as if typed": queued, it reaches the
// control that has the focus when it is processed, with the given modifiers.
void send_key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace platform::forms
