/*
 * A one-line text box that keeps its own length limit, counted by box_characters, and passes its
 * key and input-method events through hooks that emit KeyDown, KeyPress and KeyUp, so a handler
 * can change or swallow keys. Typed, committed, pasted, middle-click and dropped text first goes
 * through taken, which reports the refused characters. It is then cut by fit, or by the drop's own
 * count, to the room left. When max_length_ is 0, QLineEdit's maxLength is the limit instead.
 */
#include "platform/forms/line_text_box.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include "platform/forms/box_characters.h"
#include "platform/forms/edit_menu.h"

namespace platform::forms {

LineTextBox::LineTextBox(QWidget* parent) : QLineEdit(parent) {
    // textChanged also fires when code sets the text, so Change does too.
    connect(this, &QLineEdit::textChanged, this, [this] { emit Change(); });
}

// A negative limit is stored as 0, which switches this limit off and leaves QLineEdit's maxLength
// in charge.
void LineTextBox::set_max_length(int characters) { max_length_ = characters < 0 ? 0 : characters; }

void LineTextBox::set_paste_filter(std::function<QString(const QString&)> filter) { paste_filter_ = std::move(filter); }

void LineTextBox::set_context_menu(QMenu* menu) { context_menu_ = menu; }

KeyHooks LineTextBox::hooks() {
    // The arguments are references, so a handler on a direct connection can change the code, shift
    // or character before the key is processed.
    return {[this](int& code, int& shift) { emit KeyDown(code, shift); }, [this](int& ascii) { emit KeyPress(ascii); },
            [this](int& code, int& shift) { emit KeyUp(code, shift); }};
}

int LineTextBox::room() const {
    // Without a limit of its own, the room is QLineEdit's maxLength in QString characters,
    // whatever the text already holds.
    if (max_length_ == 0) return maxLength();
    // An insert replaces the selection, so the selection counts as free: a limit of 10, a text of
    // 8 and a selection of 3 leave a room of 5.
    return max_length_ - (box_characters(text()) - box_characters(selectedText()));
}

QString LineTextBox::fit(const QString& text) const {
    const int r = room();
    // With no room left the result is empty, and the callers then insert nothing.
    return r <= 0 ? QString() : box_left(text, r);
}

QString LineTextBox::taken(const QString& text) {
    QString refused;
    const QString kept = box_taken(text, refused);
    tell_refused(this, refused);
    return kept;
}

void LineTextBox::type_text(const QString& text) {
    if (!is_printable(text)) return;  // a control character has no place in one line
    // Refused characters are taken out before fitting, so they use none of the room.
    const QString fitted = fit(taken(text));
    if (!fitted.isEmpty()) insert(fitted);
}

void LineTextBox::paste_text(const QString& text) {
    const QString filtered = paste_filter_ ? paste_filter_(text) : text;
    const QString fitted = fit(taken(filtered));
    if (!fitted.isEmpty()) insert(fitted);
}

void LineTextBox::keyPressEvent(QKeyEvent* event) {
    const KeyOutcome outcome = run_key_press(*event, hooks());
    switch (outcome.kind) {
    case KeyOutcome::Consume: event->accept(); return;
    case KeyOutcome::Type:
        // A hook that turns the key into a backspace character gets QLineEdit's own backspace,
        // which deletes instead of inserting that character.
        if (outcome.text == QStringLiteral("\b")) {
            QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, outcome.text);
            QLineEdit::keyPressEvent(&backspace);
        } else {
            type_text(outcome.text);
        }
        event->accept();
        return;
    case KeyOutcome::Deliver: break;
    }
    // Paste is handled here so the clipboard text goes through the filter and the limit. In a
    // read-only box the key is still accepted and does nothing.
    if (event->matches(QKeySequence::Paste)) {
        if (!isReadOnly()) paste_text(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
        event->accept();
        return;
    }
    // Text typed with Ctrl or Alt goes to QLineEdit, so its shortcuts keep working.
    if (is_printable(event->text()) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        type_text(event->text());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void LineTextBox::keyReleaseEvent(QKeyEvent* event) {
    if (run_key_release(*event, hooks())) QLineEdit::keyReleaseEvent(event);
}

void LineTextBox::inputMethodEvent(QInputMethodEvent* event) {
    // Preedit-only updates pass through unchanged.
    if (event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The commit string is taken, then offered to the KeyPress hooks, then fitted; the preedit,
    // attributes and replacement range stay as they were.
    const QString typed = fit(run_typed_text(taken(event->commitString()), hooks()));
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(typed, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

void LineTextBox::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button is handled here instead of by QLineEdit, so the selection's text goes
    // through the filter and the limit.
    if (event->button() == Qt::MiddleButton) {
        // The X11 primary-selection paste.
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!isReadOnly() && clipboard->supportsSelection()) {
            // Deselecting first puts the insert at the click point and leaves no selection counted
            // as free room.
            deselect();
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            paste_text(clipboard->text(QClipboard::Selection));
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    // Click is emitted only for a left-button release inside the box, after QLineEdit has handled
    // the release.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Click();
}

void LineTextBox::contextMenuEvent(QContextMenuEvent* event) {
    if (context_menu_) {
        // A menu set through set_context_menu replaces the edit menu entirely.
        context_menu_->popup(event->globalPos());
        return;
    }
    EditOperations ops;
    ops.undo = [this] { undo(); };
    ops.cut = [this] { cut(); };
    ops.copy = [this] { copy(); };
    ops.paste = [this] { paste_text(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); };
    ops.remove = [this] { del(); };
    ops.select_all = [this] { selectAll(); };
    ops.can_undo = isUndoAvailable();
    // Outside normal echo mode the menu treats the box as having no selection.
    ops.has_selection = hasSelectedText() && echoMode() == QLineEdit::Normal;
    ops.can_paste = !QGuiApplication::clipboard()->text(QClipboard::Clipboard).isEmpty();
    ops.read_only = isReadOnly();
    make_edit_menu(this, ops)->popup(event->globalPos());
}

namespace {

// Whether a drag brings text that the box takes.
bool takes_drop(const QMimeData* data, const std::function<QString(const QString&)>& filter) {
    // A drag whose text the filter turns empty is refused already on entering and moving.
    if (!data || !data->hasText()) return false;
    return !(filter ? filter(data->text()) : data->text()).isEmpty();
}

}  // namespace

void LineTextBox::dragEnterEvent(QDragEnterEvent* event) {
    if (!takes_drop(event->mimeData(), paste_filter_)) {
        event->ignore();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void LineTextBox::dragMoveEvent(QDragMoveEvent* event) {
    if (!takes_drop(event->mimeData(), paste_filter_)) {
        event->ignore();
        return;
    }
    QLineEdit::dragMoveEvent(event);
}

void LineTextBox::dropEvent(QDropEvent* event) {
    if (isReadOnly() || !takes_drop(event->mimeData(), paste_filter_)) {
        event->ignore();
        return;
    }
    const QString text = event->mimeData()->text();
    const QString filtered = paste_filter_ ? paste_filter_(text) : text;
    // Unlike room(), this count treats the selection as used.
    const int r = max_length_ == 0 ? maxLength() : max_length_ - box_characters(this->text());
    const QString fitted = r <= 0 ? QString() : box_left(taken(filtered), r);
    if (fitted.isEmpty()) {
        event->ignore();
        return;
    }
    QMimeData data;
    data.setText(fitted);
    // QLineEdit drops a copy that carries the fitted text, and its action and acceptance are
    // copied back onto the real event for the drag's source.
    QDropEvent copy(event->position(), event->possibleActions(), &data, event->buttons(), event->modifiers());
    copy.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&copy);
    event->setDropAction(copy.dropAction());
    event->setAccepted(copy.isAccepted());
}

}  // namespace platform::forms
