/*
 * Implements the scripted dialog user. The dialog layers call take as a dialog opens, which
 * records the dialog in shown_ and pops the next queued step if it fits the dialog's kind. The
 * innermost script is held in a file-level pointer, and each script remembers the one it replaced.
 * For a dialog that really opens, arm_watchdog must follow take, because it ties its timer to the
 * last recorded dialog.
 */
#include "platform/forms/dialog_script.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>

#include "platform/forms/control_names.h"

namespace platform::forms {
namespace {

DialogScript* g_active = nullptr;

QString without_mnemonic(const QString& caption) {
    QString c = caption;
    c.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
    c.remove(QLatin1Char('&'));
    return c;
}

}  // namespace

// Scripts form a stack through outer_: a new script becomes active, and its destructor hands
// activity back to the script that was active before it.
DialogScript::DialogScript() : outer_(g_active) { g_active = this; }

DialogScript::~DialogScript() {
    if (g_active == this) g_active = outer_;
}

DialogScript* DialogScript::active() { return g_active; }

DialogScript& DialogScript::answer(MsgResult result) {
    steps_.push_back({Entry::Answer, result, std::nullopt, {}});
    return *this;
}

DialogScript& DialogScript::choose_file(std::string path) {
    steps_.push_back({Entry::File, MsgResult::Ok, std::move(path), {}});
    return *this;
}

DialogScript& DialogScript::cancel_file() {
    steps_.push_back({Entry::File, MsgResult::Cancel, std::nullopt, {}});
    return *this;
}

DialogScript& DialogScript::act(Action action) {
    steps_.push_back({Entry::Act, MsgResult::Ok, std::nullopt, std::move(action)});
    return *this;
}

std::size_t DialogScript::unanswered() const {
    return static_cast<std::size_t>(
        std::count_if(shown_.begin(), shown_.end(), [](const ShownDialog& d) { return !d.answered; }));
}

bool DialogScript::fits(const Entry& entry, DialogKind kind) {
    switch (entry.kind) {
    case Entry::Answer: return kind == DialogKind::MessageBox;
    case Entry::File: return kind == DialogKind::OpenFile || kind == DialogKind::ChooseFolder;
    // An action step suits every kind of dialog; the caller opens that dialog for real.
    case Entry::Act: return true;
    }
    return false;
}

DialogScript::Step DialogScript::take(DialogKind kind, std::string title, std::string text, std::string focused) {
    // A step that does not fit stays in the queue. With answer(Yes) queued, an open-file dialog is
    // recorded as unanswered and gets an empty Step, and the Yes waits for the next message box.
    const bool usable = !steps_.empty() && fits(steps_.front(), kind);
    shown_.push_back({kind, std::move(title), std::move(text), usable, std::move(focused)});
    if (!usable) return {};
    Entry entry = std::move(steps_.front());
    steps_.pop_front();
    Step step;
    switch (entry.kind) {
    case Entry::Answer: step.answer = entry.answer; break;
    case Entry::File: step.file = entry.file; break;
    case Entry::Act: step.action = std::move(entry.action); break;
    }
    return step;
}

void DialogScript::arm_watchdog(QWidget& dialog) {
    DialogScript* script = g_active;
    if (!script) return;
    // This is the entry take recorded last, which the caller must have recorded for this same
    // dialog.
    const std::size_t index = script->shown_.size() - 1;
    QPointer<QWidget> guard(&dialog);
    // The timer is parented to the dialog and dies with it, and the guard covers a dialog deleted
    // by other means. The answered flag is cleared only while the same script is still active and
    // still holds that entry.
    QTimer::singleShot(script->timeout_ms_, &dialog, [guard, script, index] {
        if (!guard || !guard->isVisible()) return;
        if (g_active == script && index < script->shown_.size()) script->shown_[index].answered = false;
        if (auto* d = qobject_cast<QDialog*>(guard.data()))
            d->reject();
        else
            guard->hide();
    });
}

bool click_control(QWidget& dialog, std::string_view name) {
    auto* button = qobject_cast<QAbstractButton*>(find_control(&dialog, name));
    if (!button || !button->isVisible() || !button->isEnabled()) return false;
    button->click();
    return true;
}

bool click_button_with_text(QWidget& dialog, std::string_view caption) {
    const QString wanted = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
    for (auto* button : dialog.findChildren<QAbstractButton*>()) {
        // Matches either the raw caption or the caption without its mnemonic; the first visible
        // match in findChildren's order is clicked.
        if (button->isVisible() && (button->text() == wanted || without_mnemonic(button->text()) == wanted)) {
            button->click();
            return true;
        }
    }
    return false;
}

std::string shown_caption(const QString& caption) { return without_mnemonic(caption).toStdString(); }

std::string focused_control(const QWidget& window) {
    const QWidget* focus = window.focusWidget();
    if (!focus) return {};
    // Buttons are reported by the caption the user reads, so a test can compare it with what Enter
    // would press; other controls are reported by object name.
    if (const auto* button = qobject_cast<const QAbstractButton*>(focus)) return shown_caption(button->text());
    return focus->objectName().toStdString();
}

}  // namespace platform::forms
