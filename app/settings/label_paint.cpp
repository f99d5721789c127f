/*
 * Applies label colours as a single Qt style sheet and gives Click_Label its click behaviour.
 */
#include "app/settings/label_paint.h"

#include <QMouseEvent>

namespace orvane {

namespace pf = platform::forms;

namespace {

QString css(pf::OleColor color) { return pf::to_qcolor(color).name(QColor::HexRgb); }

}  // namespace

void Label_Paint(QLabel* label, std::optional<pf::OleColor> back, pf::OleColor fore,
                 std::optional<pf::OleColor> border) {
    // The whole rule is rewritten on every call. A missing back or border therefore resets to
    // transparent or none instead of keeping an earlier value.
    label->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; border: %3; }")
                             .arg(back ? css(*back) : QStringLiteral("transparent"), css(fore),
                                  border ? QStringLiteral("1px solid %1").arg(css(*border)) : QStringLiteral("none")));
}

void Click_Label::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // The action runs only when a left-button release lands inside the label, so dragging off it
    // cancels the click. An unset action is skipped.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && click_) click_();
}

}  // namespace orvane
