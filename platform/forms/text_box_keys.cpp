/*
 * Runs a key event through the screen's KeyDown, KeyPress and KeyUp hooks and turns the code and
 * character the hooks leave behind into what the box does; text from an input method goes through
 * KeyPress alone.
 */
#include "platform/forms/text_box_keys.h"

#include <QKeyEvent>

#include "platform/forms/keys.h"

namespace platform::forms {

KeyOutcome run_key_press(const QKeyEvent& event, const KeyHooks& hooks) {
    int code = key_code(event.key());
    int shift = shift_state(event.modifiers());
    const int original_code = code;
    if (code != 0 && hooks.key_down) hooks.key_down(code, shift);
    // A key counts as cancelled only when a hook zeroed a real key code; a key that has no code is
    // never cancelled.
    const bool key_cancelled = original_code != 0 && code == 0;

    const std::optional<int> typed = typed_ascii(event);
    if (!typed) return {key_cancelled ? KeyOutcome::Consume : KeyOutcome::Deliver, {}};

    int ascii = *typed;
    if (hooks.key_press) hooks.key_press(ascii);
    if (ascii == 0) return {KeyOutcome::Consume, {}};
    // An unchanged character lets the box type it itself; a changed one from 1 to 31 is typed as
    // that control character.
    if (ascii == *typed) return {KeyOutcome::Deliver, {}};
    if (ascii > 0 && ascii < 32) return {KeyOutcome::Type, QString(QChar(ascii))};
    return {KeyOutcome::Type, char_of_ascii(ascii)};
}

bool run_key_release(const QKeyEvent& event, const KeyHooks& hooks) {
    int code = key_code(event.key());
    int shift = shift_state(event.modifiers());
    if (code == 0 || !hooks.key_up) return true;
    hooks.key_up(code, shift);
    // Release handling runs only when KeyUp left the code nonzero.
    return code != 0;
}

QString run_typed_text(const QString& text, const KeyHooks& hooks) {
    if (!hooks.key_press) return text;
    QString result;
    for (QChar c : text) {
        int ascii = key_ascii(c);
        const int original = ascii;
        hooks.key_press(ascii);
        if (ascii == 0) continue;
        result += ascii == original ? QString(c) : char_of_ascii(ascii);
    }
    return result;
}

bool is_printable(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text) {
        if (c.unicode() < 32 || c.unicode() == 0x7F) return false;
    }
    return true;
}

}  // namespace platform::forms
