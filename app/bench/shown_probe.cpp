// Preloaded into a Qt program by startup_bench: as soon as the widget named
// by $ORVANE_SHOWN_WIDGET is visible in a window on screen, writes "SHOWN"
// to stdout and ends the process at once (no shut-down). The program itself
// is not changed: the probe starts with its QCoreApplication.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace {

bool shown(const QString& name) {
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == name && widget->isVisible() && widget->window()->windowHandle() &&
            widget->window()->windowHandle()->isExposed())
            return true;
    return false;
}

void start_probe() {
    const char* name = std::getenv("ORVANE_SHOWN_WIDGET");
    if (!name || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, [widget = QString::fromUtf8(name)] {
        if (!shown(widget)) return;
        std::puts("SHOWN");
        std::fflush(stdout);
        std::_Exit(0);
    });
    poll->start(0);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(start_probe)
