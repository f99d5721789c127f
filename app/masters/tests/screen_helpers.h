#pragma once
// Driving the masters' screens as a user would in the tests: focus moved
// by a click, keys typed into the focused field, the program's question
// dialog answered and its error balloon read.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <functional>
#include <string>

#include "platform/forms/box_control.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/fit_label.h"
#include "platform/forms/grid.h"
#include "platform/forms/simulate.h"

namespace masters_test {

namespace screen {

namespace pf = platform::forms;
namespace sim = platform::forms::simulate;

inline void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Puts the focus in a field as a click would, and lets its handlers run.
inline void focus(QWidget* field) {
    ASSERT_NE(field, nullptr);
    QWidget* target = field;
    if (auto* box = qobject_cast<pf::BoxControl*>(field)) target = box->Input_Area();
    target->setFocus(Qt::MouseFocusReason);
    sim::wait_until([&] { return target->hasFocus(); });
    settle();
}

// Keys into the focused field (ASCII), or text through the input method.
inline void type(std::string_view text) {
    bool ascii = true;
    for (char c : text) ascii = ascii && (c & 0x80) == 0;
    if (ascii)
        sim::type_text(nullptr, text);
    else
        sim::commit_text(nullptr, text);
    settle();
}

inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    sim::key_click(nullptr, key, modifiers);
    settle();
}

// The name of the field that has the focus ("" when none of the screen's).
inline std::string focused(const QWidget* screen) {
    for (QWidget* w = QApplication::focusWidget(); w && w != screen; w = w->parentWidget())
        if (qobject_cast<pf::BoxControl*>(w)) return w->objectName().toStdString();
    return {};
}

// The next question dialog is answered with its button (0 "はい", 1 "いいえ"),
// its message kept.
inline void answer(pf::DialogScript& script, int button, std::string* message = nullptr) {
    script.act([button, message](QWidget& dialog) {
        if (message)
            if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
                *message = label->text().toStdString();
        pf::click_control(dialog, "cmdButtons(" + std::to_string(button) + ")");
    });
}

// The next question dialog is answered with its button once `meanwhile`
// has run: what another terminal does while the question is open.
inline void answer_after(pf::DialogScript& script, std::function<void()> meanwhile, int button = 0) {
    script.act([meanwhile = std::move(meanwhile), button](QWidget& dialog) {
        meanwhile();
        pf::click_control(dialog, "cmdButtons(" + std::to_string(button) + ")");
    });
}

// The next error balloon is read and closed.
inline void balloon(pf::DialogScript& script, std::string* message) {
    script.act([message](QWidget& dialog) {
        if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblMessageCaption")))
            *message = label->text().toStdString();
        pf::click_control(dialog, "cmdButtons");
    });
}

// Whether the grid shows cell (col, row) whole: its text fits the room the
// style leaves for a cell's text, so the view draws it without a cut mark.
inline bool cell_shown_whole(pf::Grid* grid, int col, int row) {
    const QModelIndex index = grid->model()->index(row - 1, col - 1);
    QStyleOptionViewItem option;
    option.initFrom(grid);
    option.rect = grid->visualRect(index);
    option.font = grid->font();
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = index.data().toString();
    const QRect room = grid->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, grid);
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    return QFontMetrics(option.font).horizontalAdvance(option.text) <= room.width() - 2 * margin;
}

// Whether a label shows its text whole in the font it draws it with, inside
// its margins and indent.
inline bool label_shown_whole(const QLabel* label) {
    const auto* fit = qobject_cast<const pf::FitLabel*>(label);
    const QFont font = fit ? fit->shown_font() : label->font();
    const int room = label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0);
    return QFontMetrics(font).horizontalAdvance(label->text()) <= room;
}

}  // namespace screen

}  // namespace masters_test
