#include "platform/forms/application.h"

#include <QThread>

#include "platform/db/busy_wait.h"
#include "platform/forms/fonts.h"
#include "platform/forms/style.h"
#include "platform/forms/translations.h"
#include "platform/forms/working_window.h"

namespace platform::forms {

namespace {

// do_events calls running on this thread, one inside another: each is an
// event loop of its own inside the action that called it.
thread_local int g_do_events_depth = 0;

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    const platform::db::OneBusyWait action(QThread::currentThread()->loopLevel() + g_do_events_depth);
    return QApplication::notify(receiver, event);
}

void init_runtime() {
    static bool done = false;
    if (done || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    done = true;
    install_japanese_fonts();
    install_style();
    install_qt_translations();
    follow_working_window();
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
    // A click waiting in the queue is the clerk's next action, not part of
    // the handler that lets it through: it waits for a lock as any click
    // does, whatever the handler gave up on.
    ++g_do_events_depth;
    struct Leave {
        ~Leave() { --g_do_events_depth; }
    } leave;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace platform::forms
