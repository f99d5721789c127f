/*
 * A QPlainTextEdit whose editor holds LF breaks but whose public text and selection use CR LF.
 * Typed keys, input-method commits, pastes and drops all pass through taken, which reports refused
 * characters. They then pass through fit, which cuts them to the room left under the maximum
 * length. Key events run through run_key_press with hooks that emit KeyDown, KeyPress and KeyUp;
 * handlers get the codes by reference. Change fires only when the plain text really differs from
 * the last text seen.
 */
#include "platform/forms/multi_line_text_box.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <algorithm>
#include <limits>

#include "platform/forms/box_characters.h"
#include "platform/forms/edit_menu.h"

namespace platform::forms {
namespace {

// The document's selected text marks each line break with this paragraph separator instead of LF.
constexpr QChar kParagraphSeparator(0x2029);

bool is_break(QChar c) { return c == QLatin1Char('\n') || c == kParagraphSeparator; }

// Editor positions count a line break once; the CR LF text counts it twice.
int crlf_position(const QString& editor_text, int position) {
    // Each break before the position adds one. For "ab\ncd", editor position 4 (before 'd')
    // becomes 5 in "ab\r\ncd".
    int breaks = 0;
    for (int i = 0; i < position && i < editor_text.size(); ++i) {
        if (is_break(editor_text.at(i))) ++breaks;
    }
    return position + breaks;
}

}  // namespace

QString to_editor_breaks(const QString& text) {
    QString result = text;
    // CR LF must be replaced before lone CR, or each pair would become two breaks.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    result.replace(kParagraphSeparator, QLatin1Char('\n'));
    return result;
}

int crlf_length(const QString& text) {
    int breaks = 0;
    for (QChar c : text)
        if (is_break(c)) ++breaks;
    // A break is counted once by box_characters and once more here. So, per the header's rule,
    // "a\nb" counts 4.
    return box_characters(text) + breaks;
}

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &MultiLineTextBox::on_document_changed);
}

QString MultiLineTextBox::text() const {
    QString t = toPlainText();
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

void MultiLineTextBox::setText(const QString& text) {
    const QString editor_text = to_editor_breaks(text);
    // An unchanged text is not set again, so the cursor and undo history are kept and Change does
    // not fire.
    if (editor_text == toPlainText()) return;
    setPlainText(editor_text);
}

void MultiLineTextBox::on_document_changed() {
    const QString now = toPlainText();
    // textChanged can come without the plain text differing; this comparison filters those out.
    if (now == last_text_) return;
    last_text_ = now;
    emit Change();
}

// A negative length is clamped to 0, which room treats as no limit.
void MultiLineTextBox::set_max_length(int characters) { max_length_ = characters < 0 ? 0 : characters; }

void MultiLineTextBox::set_paste_filter(std::function<QString(const QString&)> filter) {
    paste_filter_ = std::move(filter);
}

void MultiLineTextBox::set_context_menu(QMenu* menu) { context_menu_ = menu; }

int MultiLineTextBox::selection_start() const {
    const QTextCursor c = textCursor();
    return crlf_position(toPlainText(), c.selectionStart());
}

int MultiLineTextBox::selection_length() const {
    const QTextCursor c = textCursor();
    const QString t = toPlainText();
    // Both ends are converted, so each break inside the selection adds two to the length.
    return crlf_position(t, c.selectionEnd()) - crlf_position(t, c.selectionStart());
}

void MultiLineTextBox::select_all_text() { selectAll(); }

KeyHooks MultiLineTextBox::hooks() {
    return {[this](int& code, int& shift) { emit KeyDown(code, shift); }, [this](int& ascii) { emit KeyPress(ascii); },
            [this](int& code, int& shift) { emit KeyUp(code, shift); }};
}

int MultiLineTextBox::room() const {
    if (max_length_ == 0) return std::numeric_limits<int>::max();
    // The selection is subtracted because typing replaces it. With max 10, text "abc\ndef" (8) and
    // "c\nd" selected (4), the room is 6. The result may be negative when the text is already over
    // the limit.
    return max_length_ - (crlf_length(toPlainText()) - crlf_length(textCursor().selectedText()));
}

// Whole visible characters while they fit; a line break counts two.
QString MultiLineTextBox::fit(const QString& text) const {
    const int r = room();
    // Grapheme boundaries keep surrogate pairs and combining marks whole.
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    int used = 0;
    for (qsizetype next = clusters.toNextBoundary(); next > 0; next = clusters.toNextBoundary()) {
        const QStringView cluster = QStringView(text).mid(end, next - end);
        used += box_characters(cluster) + static_cast<int>(std::count_if(cluster.begin(), cluster.end(), is_break));
        // Stops at the first cluster that overflows. With room 3, "ab\nc" keeps "ab", because the
        // break would bring the count to 4.
        if (used > r) break;
        end = next;
    }
    return text.left(end);
}

QString MultiLineTextBox::taken(const QString& text) {
    QString refused;
    const QString kept = box_taken(text, refused);
    tell_refused(this, refused);
    return kept;
}

void MultiLineTextBox::type_text(const QString& text) {
    // Breaks are normalized first so CR LF counts as one break. Refused characters are dropped
    // before fit so they take no room.
    const QString fitted = fit(taken(to_editor_breaks(text)));
    if (!fitted.isEmpty()) insertPlainText(fitted);
}

void MultiLineTextBox::paste_text(const QString& text) {
    if (isReadOnly()) return;
    // Filtered text still goes through taken and fit in type_text.
    const QString filtered = paste_filter_ ? paste_filter_(text) : text;
    type_text(filtered);
}

void MultiLineTextBox::keyPressEvent(QKeyEvent* event) {
    const KeyOutcome outcome = run_key_press(*event, hooks());
    QString typed;
    switch (outcome.kind) {
    case KeyOutcome::Consume: event->accept(); return;
    case KeyOutcome::Type: typed = outcome.text; break;
    case KeyOutcome::Deliver:
        // Enter goes through type_text so the maximum length applies to the new break.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            typed = QStringLiteral("\n");  // Enter and Ctrl+Enter both break the line
        } else if (is_printable(event->text()) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            typed = event->text();
        }
        break;
    }
    if (typed.isEmpty()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    if (isReadOnly()) return;
    // A backspace supplied by a handler is replayed to the editor as a Backspace key.
    if (typed == QStringLiteral("\b")) {
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, typed);
        QPlainTextEdit::keyPressEvent(&backspace);
    } else if (typed == QStringLiteral("\r") || typed == QStringLiteral("\n")) {
        type_text(QStringLiteral("\n"));
    } else if (is_printable(typed)) {
        type_text(typed);
    }
}

void MultiLineTextBox::keyReleaseEvent(QKeyEvent* event) {
    if (run_key_release(*event, hooks())) QPlainTextEdit::keyReleaseEvent(event);
}

void MultiLineTextBox::inputMethodEvent(QInputMethodEvent* event) {
    // Events with no committed text, such as preedit-only updates, pass through untouched.
    if (event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    const QString typed = fit(to_editor_breaks(run_typed_text(taken(event->commitString()), hooks())));
    // The event is rebuilt with the same preedit, attributes and replacement range, and only the
    // committed text is changed.
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(typed, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&filtered);
}

void MultiLineTextBox::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    // Click fires only when the release falls inside the viewport, so dragging out of the box does
    // not click.
    if (event->button() == Qt::LeftButton && viewport()->rect().contains(event->position().toPoint())) {
        emit Click();
    }
}

void MultiLineTextBox::contextMenuEvent(QContextMenuEvent* event) {
    if (context_menu_) {
        context_menu_->popup(event->globalPos());
        return;
    }
    EditOperations ops;
    ops.undo = [this] { undo(); };
    ops.cut = [this] { cut(); };
    ops.copy = [this] { copy(); };
    // Pasting from the menu goes through paste_text, so the filter and the length limit apply.
    ops.paste = [this] { paste_text(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); };
    ops.remove = [this] { textCursor().removeSelectedText(); };
    ops.select_all = [this] { selectAll(); };
    ops.can_undo = document()->isUndoAvailable();
    ops.has_selection = textCursor().hasSelection();
    ops.can_paste = !QGuiApplication::clipboard()->text(QClipboard::Clipboard).isEmpty();
    ops.read_only = isReadOnly();
    make_edit_menu(this, ops)->popup(event->globalPos());
}

bool MultiLineTextBox::canInsertFromMimeData(const QMimeData* source) const {
    if (!source || !source->hasText() || isReadOnly()) return false;
    const QString text = source->text();
    // A drop or paste is offered only when the filtered text is non-empty.
    return !(paste_filter_ ? paste_filter_(text) : text).isEmpty();
}

// Every paste ends here: keyboard, edit menu, middle click and drop.
void MultiLineTextBox::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return;
    // Overriding the base insert routes every drop and paste through paste_text.
    paste_text(source->text());
}

}  // namespace platform::forms
