/*
 * A check box on a white background whose caption colour shows its state: Switch_On_Color when
 * ticked, and a caller-given colour otherwise. Set_Value loads a stored value without emitting
 * signals, and Return or Enter moves focus to the next control.
 */
#include "app/settings/switch_box.h"

#include <QKeyEvent>
#include <QSignalBlocker>

namespace orvane {

namespace pf = platform::forms;

Switch_Box::Switch_Box(QWidget* parent) : QCheckBox(QStringLiteral("印刷"), parent) {
    setAutoFillBackground(true);
    // The background helper and the Button palette role are both set to white.
    pf::set_background(this, 0xFFFFFF);
    QPalette white = palette();
    white.setColor(QPalette::Button, Qt::white);
    setPalette(white);
    pf::set_foreground(this, Switch_Grey);
}

void Switch_Box::Set_Value(int value, pf::OleColor off) {
    // Blocks signals so that loading a value does not count as a user change.
    const QSignalBlocker quiet(this);
    // Only 1 ticks the box; 0 and any other value leave it unticked.
    setChecked(value == 1);
    Paint_State(off);
}

void Switch_Box::Paint_State(pf::OleColor off) { pf::set_foreground(this, isChecked() ? Switch_On_Color : off); }

void Switch_Box::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    // Every other key keeps the check box's own handling.
    QCheckBox::keyPressEvent(event);
}

}  // namespace orvane
