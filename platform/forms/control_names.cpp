/*
 * Builds and looks up widget object names so that controls can be found by name. An array element
 * is named "name(index)", and control_name builds that form for both name_control and
 * find_control, so an indexed control is found only with the same name and index.
 */
#include "platform/forms/control_names.h"

namespace platform::forms {
namespace {

// Reads the view as UTF-8 using its size, so the text need not be null-terminated.
QString qstring(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

QString control_name(std::string_view name, int index) {
    return qstring(name) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

void name_control(QWidget* control, std::string_view name) { control->setObjectName(qstring(name)); }

void name_control(QWidget* control, std::string_view name, int index) {
    control->setObjectName(control_name(name, index));
}

QWidget* find_control(const QWidget* container, std::string_view name) {
    if (!container) return nullptr;
    return container->findChild<QWidget*>(qstring(name), Qt::FindChildrenRecursively);
}

QWidget* find_control(const QWidget* container, std::string_view name, int index) {
    if (!container) return nullptr;
    return container->findChild<QWidget*>(control_name(name, index), Qt::FindChildrenRecursively);
}

}  // namespace platform::forms
