#include "platform/forms/application.h"

#include <QThread>

#include "platform/db/busy_wait.h"
#include "platform/forms/fonts.h"
#include "platform/forms/style.h"
#include "platform/forms/translations.h"

namespace platform::forms {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    const platform::db::OneBusyWait action(QThread::currentThread()->loopLevel());
    return QApplication::notify(receiver, event);
}

void init_runtime() {
    static bool done = false;
    if (done || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    done = true;
    install_japanese_fonts();
    install_style();
    install_qt_translations();
}

QApplication& ensure_application() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        init_runtime();
        return *app;
    }
    // QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "Orvane";
    static char* argv[] = {name, nullptr};
    // The embedded web browser draws through contexts shared with the
    // application's; that must be said before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    static QApplication* app = new Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    init_runtime();
    return *app;
}

void do_events() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace platform::forms
