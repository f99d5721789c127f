#include "platform/forms/hourglass.h"

#include <QApplication>
#include <QCursor>

namespace platform::forms {
namespace {

bool g_on = false;

}  // namespace

void set_hourglass(bool on) {
    if (on == g_on || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    g_on = on;
    // The override cursor is a stack; this switch pushes at most one entry.
    if (on)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

bool hourglass_on() { return g_on; }

HourglassScope::HourglassScope() : was_on_(g_on) { set_hourglass(true); }

HourglassScope::~HourglassScope() { set_hourglass(was_on_); }

}  // namespace platform::forms
