#pragma once
// A drop-down list of the settings screen (the slip and invoice forms, the
// printers): a list without typing, light red while it has the focus and
// white otherwise. Enter moves the focus to the field the screen names as
// next and Shift+Enter to the one it names as previous; Enter with another
// modifier does nothing, or moves back as Shift+Enter does in a list that
// takes any modifier for Shift.

#include <QComboBox>

namespace orvane {

class Drop_Down_List : public QComboBox {
    Q_OBJECT
public:
    Drop_Down_List(QWidget* parent, const char* name, int index = -1);

    void Set_Enter_Targets(QWidget* next, QWidget* previous, bool any_modifier_is_shift = false);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paint(std::uint32_t color);

    QWidget* next_ = nullptr;
    QWidget* previous_ = nullptr;
    bool any_modifier_is_shift_ = false;
};

// Where Enter moves from a field of the Enter chain: `next` without a
// modifier, `previous` with Shift alone (with any modifier when
// `any_modifier_is_shift`), nowhere otherwise.
QWidget* Enter_Target(Qt::KeyboardModifiers modifiers, QWidget* next, QWidget* previous, bool any_modifier_is_shift);

}  // namespace orvane
