#pragma once
// The one Qt application object of the program and the runtime set-up every
// screen relies on (Japanese fonts, the style of the controls, Qt's own
// texts in Japanese).

#include <QApplication>

namespace platform::forms {

// The program's application object. Every event it delivers (a click, a
// key, a timer's handler) is one action of the user for the waits on
// another program's database lock (platform/db/busy_wait.h): what the
// handler sets off, events it sends included, belongs to it; an event loop
// run inside it (a modal screen, a message box) delivers actions of their
// own, and the interrupted action goes on as it was when the loop ends. So
// does do_events: what it lets through (a click the clerk made meanwhile)
// is an action of its own.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Prepares a running QApplication for the forms: Japanese UI font, the
// substitutes for the Windows face names the screens ask for, the style and
// Qt's Japanese texts.
// Idempotent; called by every entry point of this layer, so a program only
// has to construct its QApplication first.
void init_runtime();

// The QApplication of the process, created as an Application (with the
// program name "Orvane") when there is none yet. Meant for tests and tools
// that have no main window.
QApplication& ensure_application();

// Lets pending window events run (timers, posted keys, repaints) before the
// caller goes on, as long work does between its steps; each is an action of
// its own (see Application).
void do_events();

}  // namespace platform::forms
