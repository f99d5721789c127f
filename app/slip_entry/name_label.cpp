/*
 * Sets up the grey single-bordered box at construction. A left-button release inside the label
 * becomes Click, after the base label has handled the event; a release outside the box is not
 * reported.
 */
#include "app/slip_entry/name_label.h"

#include <QMouseEvent>

#include "platform/forms/colors.h"

namespace orvane {

Name_Label::Name_Label(QWidget* parent) : FitLabel(QString(), parent) {
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAutoFillBackground(true);
    platform::forms::set_background(this, platform::forms::rgb(192, 192, 192));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setIndent(3);
}

void Name_Label::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Click();
}

}  // namespace orvane
