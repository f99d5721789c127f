#pragma once
// Controls are found by name: a control's objectName is its designed name,
// and an element of a control array carries its index in parentheses
// ("In_HTDATE(0)"), so code can reach another screen's fields by name.

#include <QString>
#include <QWidget>
#include <string_view>

namespace platform::forms {

// "Name(index)".
QString control_name(std::string_view name, int index);

// Gives a control its name (or its array name and index).
void name_control(QWidget* control, std::string_view name);
void name_control(QWidget* control, std::string_view name, int index);

// The control of that exact name anywhere inside `container` (nullptr when
// there is none).
QWidget* find_control(const QWidget* container, std::string_view name);
QWidget* find_control(const QWidget* container, std::string_view name, int index);

template <class T>
T* find_control_as(const QWidget* container, std::string_view name) {
    return qobject_cast<T*>(find_control(container, name));
}

template <class T>
T* find_control_as(const QWidget* container, std::string_view name, int index) {
    return qobject_cast<T*>(find_control(container, name, index));
}

}  // namespace platform::forms
