/*
 * A combo box without typing that recolours itself as it gains and loses the focus, and turns
 * Enter into a focus move. The constructor names the control and wires the focus handlers.
 * Set_Enter_Targets stores the targets, and keyPressEvent resolves them through Enter_Target.
 */
#include "app/settings/drop_down_list.h"

#include <QKeyEvent>
#include <QPalette>
#include <string>

#include "app/core/screens/in_text.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/focus_events.h"

namespace orvane {

namespace pf = platform::forms;

namespace {
constexpr pf::OleColor White = 0x00FFFFFF;
}  // namespace

QWidget* Enter_Target(Qt::KeyboardModifiers modifiers, QWidget* next, QWidget* previous, bool any_modifier_is_shift) {
    // The keypad flag is dropped, so Enter on the numeric keypad counts as having no modifier.
    modifiers &= ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) return next;
    if (modifiers == Qt::ShiftModifier || any_modifier_is_shift) return previous;
    // Ctrl or Alt without Shift, in a list that does not take any modifier for Shift, moves
    // nowhere.
    return nullptr;
}

Drop_Down_List::Drop_Down_List(QWidget* parent, const char* name, int index) : QComboBox(parent) {
    // A negative index means the control's name carries no index.
    if (index < 0)
        pf::name_control(this, name);
    else
        pf::name_control(this, name, index);
    setEditable(false);
    paint(White);
    pf::on_got_focus(this, [this] { paint(Focus_Back_Color); });
    pf::on_lost_focus(this, [this] { paint(White); });
}

void Drop_Down_List::Set_Enter_Targets(QWidget* next, QWidget* previous, bool any_modifier_is_shift) {
    next_ = next;
    previous_ = previous;
    any_modifier_is_shift_ = any_modifier_is_shift;
}

void Drop_Down_List::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (QWidget* target = Enter_Target(event->modifiers(), next_, previous_, any_modifier_is_shift_))
            target->setFocus(Qt::TabFocusReason);
        // Enter is accepted even when no target exists, so the combo box never acts on it.
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// Fusion paints a drop-down list's face with the button role.
void Drop_Down_List::paint(std::uint32_t color) {
    QPalette palette = this->palette();
    // All three roles are set so that the face, the list and the background show the same colour.
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
        palette.setColor(role, pf::to_qcolor(color));
    setPalette(palette);
}

}  // namespace orvane
