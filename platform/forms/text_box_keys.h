#pragma once
// The keyboard protocol of a standard text box, shared by the one-line and the
// multi-line box: KeyDown (virtual-key code and Shift, changeable by the
// screen), KeyPress (the typed character, changeable or cancellable), KeyUp.
// A KeyCode set to 0 cancels the key's own effect (arrows, Delete, Insert...);
// a KeyAscii set to 0 cancels the character; another KeyAscii types that
// character instead.

#include <QString>
#include <functional>

class QKeyEvent;

namespace platform::forms {

struct KeyHooks {
    std::function<void(int& key_code, int& shift)> key_down;
    std::function<void(int& key_ascii)> key_press;
    std::function<void(int& key_code, int& shift)> key_up;
};

// What the box does with a key press once the screen has seen it.
struct KeyOutcome {
    enum Kind {
        Deliver,  // the box handles the key as usual
        Consume,  // the key does nothing
        Type,     // the box types `text` instead of the key's own character
    } kind = Deliver;
    QString text;
};

KeyOutcome run_key_press(const QKeyEvent& event, const KeyHooks& hooks);

// True when the key's own release handling may run.
bool run_key_release(const QKeyEvent& event, const KeyHooks& hooks);

// Text committed by an input method, passed through KeyPress one character at
// a time, as typed characters are.
QString run_typed_text(const QString& text, const KeyHooks& hooks);

// True for text that types characters (no control characters).
bool is_printable(const QString& text);

}  // namespace platform::forms
