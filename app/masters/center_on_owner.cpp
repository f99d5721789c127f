/*
 * Centres a dialog on the active window, or else on its screen's available area, and leaves it
 * unmoved when neither gives a non-empty rectangle.
 */
#include "app/masters/center_on_owner.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace orvane {

void Center_On_Owner(QWidget* dialog) {
    QWidget* owner = QApplication::activeWindow();
    QRect area;
    if (owner && owner != dialog)
        area = owner->frameGeometry();
    else if (QScreen* screen = dialog->screen())
        area = screen->availableGeometry();
    if (area.isEmpty()) return;
    dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

}  // namespace orvane
