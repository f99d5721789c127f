/*
 * Reads and writes a control's text as UTF-8 through one pair of functions that try the same cases
 * in the same order: a declared "Text" property first, then the standard Qt text widgets. A
 * control that matches none of them reads as an empty string and ignores a set.
 */
#include "platform/forms/control_text.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariant>

namespace platform::forms {
namespace {

constexpr const char* kTextProperty = "Text";

// Only properties declared in the meta-object count. It is checked before the widget casts, so a
// subclass of a standard box that declares Text is read and written through that property.
bool has_text_property(const QWidget* control) { return control->metaObject()->indexOfProperty(kTextProperty) >= 0; }

}  // namespace

std::string control_text(const QWidget* control) {
    if (!control) return {};
    QString text;
    if (has_text_property(control)) {
        text = control->property(kTextProperty).toString();
    } else if (auto* line = qobject_cast<const QLineEdit*>(control)) {
        text = line->text();
    } else if (auto* plain = qobject_cast<const QPlainTextEdit*>(control)) {
        text = plain->toPlainText();
    } else if (auto* label = qobject_cast<const QLabel*>(control)) {
        text = label->text();
    } else if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
        text = button->text();
    } else if (auto* combo = qobject_cast<const QComboBox*>(control)) {
        text = combo->currentText();
    }
    return text.toStdString();
}

void set_control_text(QWidget* control, std::string_view utf8) {
    if (!control) return;
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (has_text_property(control)) {
        control->setProperty(kTextProperty, text);
    } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
        line->setText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        // An unchanged text is skipped so the document, its cursor and its undo history are not
        // reset and no change is signalled.
        if (plain->toPlainText() != text) plain->setPlainText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // An editable combo box takes any text; otherwise the matching item is selected. A text
        // not in the list gives findText -1, which leaves no item selected.
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    }
}

}  // namespace platform::forms
