/*
 * Delivers synthetic key, input-method and mouse events straight to widgets with
 * QApplication::sendEvent, so each handler has already run when a call returns, and runs the event
 * loop while polling for a condition. The key functions find their receiver through receiver(),
 * which falls back to the focus widget and follows focus proxies to the end. type_text turns each
 * character into one key_click, and key_click derives the typed text when none is given.
 * wait_until also sends deferred deletes on each round, so objects deleted with deleteLater during
 * a wait are gone before the condition is checked again.
 */
#include "platform/forms/simulate.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QWidget>

namespace platform::forms::simulate {
namespace {

// Follows the chain of focus proxies to its last widget, so a key aimed at a control that forwards
// its focus reaches the widget that handles keys; gives nullptr when no target is passed and
// nothing has the focus.
QWidget* receiver(QWidget* target) {
    QWidget* w = target ? target : QApplication::focusWidget();
    while (w && w->focusProxy()) w = w->focusProxy();
    return w;
}

// Enter, Return, Backspace, Escape and Tab give their control characters; keys from Space to '~'
// give their own character, because Qt's key codes equal the ASCII codes in that range. Letters
// are lowered unless Shift is held, e.g. Key_A gives "a" and Key_A with Shift gives "A"; any other
// key gives an empty string.
QString text_of_key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return QStringLiteral("\r");
    if (key == Qt::Key_Backspace) return QStringLiteral("\b");
    if (key == Qt::Key_Escape) return QStringLiteral("\x1b");
    if (key == Qt::Key_Tab) return QStringLiteral("\t");
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        QChar c(static_cast<char16_t>(key));
        if (key >= Qt::Key_A && key <= Qt::Key_Z && !(modifiers & Qt::ShiftModifier)) c = c.toLower();
        return QString(c);
    }
    return {};
}

}  // namespace

void key_click(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QWidget* w = receiver(target);
    if (!w) return;
    const QString t = text.isNull() ? text_of_key(key, modifiers) : text;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, t);
    QApplication::sendEvent(w, &press);
    // The receiver is looked up again because the press may have moved the focus (Tab, or Enter
    // moving to the next control), and the release then goes to the widget that has the focus now.
    QWidget* now = receiver(target);
    if (!now) return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, t);
    QApplication::sendEvent(now, &release);
}

void type_text(QWidget* target, std::string_view utf8) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    for (QChar c : text) {
        const char16_t u = c.unicode();
        Qt::Key key = Qt::Key_unknown;
        // Qt has no key codes for lower-case letters, so 'a'..'z' map to Key_A..Key_Z; other
        // printable ASCII maps to its own code, and anything else stays Key_unknown. The character
        // itself is passed as the text, so it is typed exactly as given.
        if (u >= 'a' && u <= 'z')
            key = static_cast<Qt::Key>(Qt::Key_A + (u - 'a'));
        else if (u >= 0x20 && u < 0x7F)
            key = static_cast<Qt::Key>(u);
        key_click(target, key, Qt::NoModifier, QString(c));
    }
}

void commit_text(QWidget* target, std::string_view utf8) {
    QWidget* w = receiver(target);
    if (!w) return;
    // A commit string with no preedit text makes the widget insert the characters as if an input
    // method had finished composing them, e.g. kana that no key types.
    QInputMethodEvent event;
    event.setCommitString(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    QApplication::sendEvent(w, &event);
}

void mouse_click(QWidget* target, Qt::MouseButton button, QPoint at) {
    if (!target) return;
    // (-1, -1) is the default that means the centre, so a click at that exact point cannot be
    // asked for.
    if (at == QPoint(-1, -1)) at = target->rect().center();
    const QPointF local(at);
    const QPointF global(target->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // The release reports NoButton as the button state because the button is no longer held.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

bool wait_until(const std::function<bool()>& condition, int timeout_ms) {
    // A negative timeout makes the deadline never expire. The condition is checked before the
    // deadline, so a condition that already holds returns true even with a timeout of 0.
    QDeadlineTimer deadline(timeout_ms);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        // Processes events for at most 20 ms per round and then sends deferred deletes separately;
        // the 1 ms sleep keeps the loop from spinning while nothing is pending.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

bool wait_active(QWidget* window, int timeout_ms) {
    // The window must not be null, because it is dereferenced on every check.
    return wait_until([window] { return window->isVisible() && window->isActiveWindow(); }, timeout_ms);
}

}  // namespace platform::forms::simulate
