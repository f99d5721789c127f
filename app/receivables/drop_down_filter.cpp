/*
 * A read-only combo box that paints its face one colour while focused and white otherwise. It also
 * turns Enter into a focus move: plain Enter goes to the next target and Shift+Enter to the
 * previous one, both given by Set_Enter_Targets.
 */
#include "app/receivables/drop_down_filter.h"

#include <QKeyEvent>
#include <QPalette>

#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/focus_events.h"

namespace orvane {

namespace pf = platform::forms;

namespace {
constexpr pf::OleColor kFocused = 0x00C0C0FF;
constexpr pf::OleColor kWhite = 0x00FFFFFF;
}  // namespace

Drop_Down_Filter::Drop_Down_Filter(QWidget* screen, const char* name) : QComboBox(screen) {
    pf::name_control(this, name);
    setEditable(false);
    paint(kWhite);
    pf::on_got_focus(this, [this] { paint(kFocused); });
    pf::on_lost_focus(this, [this] { paint(kWhite); });
}

void Drop_Down_Filter::Set_Enter_Targets(QWidget* next, QWidget* previous) {
    next_ = next;
    previous_ = previous;
}

void Drop_Down_Filter::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The keypad flag is masked off, so Enter on the numeric keypad counts the same as Return.
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        // Any other modifier, or a target never set, leaves the focus where it is.
        QWidget* target = mods == Qt::NoModifier ? next_ : mods == Qt::ShiftModifier ? previous_ : nullptr;
        if (target) target->setFocus(Qt::TabFocusReason);
        // Enter is accepted in every case and never reaches QComboBox's own handling.
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// Fusion paints a drop-down list's face with the button role.
void Drop_Down_Filter::paint(std::uint32_t color) {
    QPalette palette = this->palette();
    // All three roles get the same colour.
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
        palette.setColor(role, pf::to_qcolor(color));
    setPalette(palette);
}

}  // namespace orvane
