/*
 * Translates between Qt's keys and modifiers and the screens' KeyCode, Shift argument and KeyAscii
 * values, and works out the KeyAscii a key press types. key_code and qt_key share one table for
 * the keys outside the digit, letter and function-key ranges. key_ascii and char_of_ascii go
 * through code page 932 for anything beyond ASCII. send_key posts a synthetic press and release
 * through the event loop, so they reach whichever widget has the focus by then.
 */
#include "platform/forms/keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cstdint>
#include <string>

#include "platform/text/cp932.h"

namespace platform::forms {
namespace {

// One Qt key and the KeyCode it stands for.
struct KeyPair {
    int qt;
    int vk;
};

// Searched front to back by both key_code and qt_key, so where two Qt keys share a KeyCode (Tab
// and Backtab, Return and Enter) qt_key returns the earlier one.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, vk::Back},
    {Qt::Key_Tab, vk::Tab},
    {Qt::Key_Backtab, vk::Tab},
    {Qt::Key_Return, vk::Return},
    {Qt::Key_Enter, vk::Return},
    {Qt::Key_Shift, vk::Shift},
    {Qt::Key_Control, vk::Control},
    {Qt::Key_Alt, vk::Menu},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, vk::Escape},
    {Qt::Key_Space, vk::Space},
    {Qt::Key_PageUp, vk::Prior},
    {Qt::Key_PageDown, vk::Next},
    {Qt::Key_End, vk::End},
    {Qt::Key_Home, vk::Home},
    {Qt::Key_Left, vk::Left},
    {Qt::Key_Up, vk::Up},
    {Qt::Key_Right, vk::Right},
    {Qt::Key_Down, vk::Down},
    {Qt::Key_Print, 44},
    {Qt::Key_Insert, vk::Insert},
    {Qt::Key_Delete, vk::Delete},
    {Qt::Key_Asterisk, 106},
    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
};

}  // namespace

int key_code(int qt) {
    // Digits, letters and function keys are consecutive in both codes, so an offset maps them:
    // Qt::Key_7 gives '7', Qt::Key_C gives 'C'.
    if (qt >= Qt::Key_0 && qt <= Qt::Key_9) return '0' + (qt - Qt::Key_0);
    if (qt >= Qt::Key_A && qt <= Qt::Key_Z) return 'A' + (qt - Qt::Key_A);
    // F1 to F24 map onto codes counted up from vk::F1: Qt::Key_F3 gives vk::F1 + 2, which is 114.
    if (qt >= Qt::Key_F1 && qt <= Qt::Key_F24) return vk::F1 + (qt - Qt::Key_F1);
    for (const auto& k : kKeys) {
        if (k.qt == qt) return k.vk;
    }
    return 0;
}

Qt::Key qt_key(int code) {
    if (code >= '0' && code <= '9') return static_cast<Qt::Key>(Qt::Key_0 + (code - '0'));
    if (code >= 'A' && code <= 'Z') return static_cast<Qt::Key>(Qt::Key_A + (code - 'A'));
    // vk::F1 + 23 is the code key_code gives for F24, so the two functions cover the same range.
    if (code >= vk::F1 && code <= vk::F1 + 23) return static_cast<Qt::Key>(Qt::Key_F1 + (code - vk::F1));
    for (const auto& k : kKeys) {
        if (k.vk == code) return static_cast<Qt::Key>(k.qt);
    }
    return Qt::Key_unknown;
}

int shift_state(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    // Each modifier sets its own bit, so Shift+Ctrl gives 3; any other modifier is dropped.
    if (modifiers & Qt::ShiftModifier) shift |= kShiftMask;
    if (modifiers & Qt::ControlModifier) shift |= kCtrlMask;
    if (modifiers & Qt::AltModifier) shift |= kAltMask;
    return shift;
}

Qt::KeyboardModifiers modifiers_of(int shift) {
    Qt::KeyboardModifiers m;
    if (shift & kShiftMask) m |= Qt::ShiftModifier;
    if (shift & kCtrlMask) m |= Qt::ControlModifier;
    if (shift & kAltMask) m |= Qt::AltModifier;
    return m;
}

int key_ascii(QChar c) {
    // ASCII is its own code.
    if (c.unicode() < 0x80) return c.unicode();
    const std::string bytes = text::to_cp932(QString(c).toStdString(), text::Unencodable::Substitute);
    // One byte is returned as 0 to 255, so a half-width katakana byte stays positive.
    if (bytes.size() == 1) return static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 2) {
        // Lead byte high, trail byte low, read as signed 16 bits: bytes 0x88 0x9F make 0x889F,
        // which comes back as -30561.
        const auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 |
                                                     static_cast<unsigned char>(bytes[1]));
        return static_cast<std::int16_t>(code);
    }
    // Any other byte count, including none, gives '?'.
    return '?';
}

QString char_of_ascii(int code) {
    // 0 has no character, and neither does any positive code above 0xFF or any code below -0x8000.
    if (code == 0) return {};
    if (code > 0 && code < 0x80) return QString(QChar(code));
    std::string bytes;
    if (code > 0 && code <= 0xFF) {
        bytes.push_back(static_cast<char>(code));
    } else if (code < 0 && code >= -0x8000) {
        const auto unsigned_code = static_cast<std::uint16_t>(code);
        bytes.push_back(static_cast<char>(unsigned_code >> 8));
        bytes.push_back(static_cast<char>(unsigned_code & 0xFF));
    } else {
        return {};
    }
    return QString::fromStdString(text::from_cp932(bytes));
}

std::optional<int> typed_ascii(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
    // Only Ctrl, with no other modifier, gives the line feed; Ctrl+Shift+Enter still gives 13.
    case Qt::Key_Enter: return shift_state(event.modifiers()) == kCtrlMask ? 10 : 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    // These keys type nothing, so they have no KeyAscii.
    case Qt::Key_Delete: return std::nullopt;
    default: break;
    }
    // Ctrl with a letter types the control character of that letter (Ctrl+V
    // is 22), whatever text the platform attached to the event.
    const int shift = shift_state(event.modifiers());
    // With Alt also held, the key falls through to the text on the event. Ctrl+A gives 1 and
    // Ctrl+Z gives 26.
    if ((shift & kCtrlMask) && !(shift & kAltMask) && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
        return event.key() - Qt::Key_A + 1;
    }
    const QString text = event.text();
    // An event without text, or with the DEL character, types nothing; only the first character of
    // the text counts.
    if (text.isEmpty() || text.at(0) == QChar(0x7F)) return std::nullopt;
    return key_ascii(text.at(0));
}

void send_key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // Resolved when processed, like a keystroke waiting in the input queue.
    QMetaObject::invokeMethod(
        qApp,
        [key, modifiers] {
            QWidget* target = QApplication::focusWidget();
            if (!target) return;
            QString text;
            // Only Tab carries text with it, as a tab character.
            if (key == Qt::Key_Tab) text = QStringLiteral("\t");
            QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
            QCoreApplication::sendEvent(target, &press);
            // The release goes to whichever widget has the focus after the press, which the press
            // itself may have moved; when nothing has the focus, no release is sent.
            if (QWidget* now = QApplication::focusWidget()) {
                QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
                QCoreApplication::sendEvent(now, &release);
            }
        },
        Qt::QueuedConnection);
}

}  // namespace platform::forms
