#pragma once
// The one Qt application object of the program and the runtime set-up every
// screen relies on (Japanese fonts, the style of the controls, Qt's own
// texts in Japanese).

class QApplication;

namespace platform::forms {

// Prepares a running QApplication for the forms: Japanese UI font, the
// substitutes for the Windows face names the screens ask for, the style and
// Qt's Japanese texts.
// Idempotent; called by every entry point of this layer, so a program only
// has to construct its QApplication first.
void init_runtime();

// The QApplication of the process, created (with the program name "Orvane")
// when there is none yet. Meant for tests and tools that have no main window.
QApplication& ensure_application();

// Lets pending window events run (timers, posted keys, repaints) before the
// caller goes on, as long work does between its steps.
void do_events();

}  // namespace platform::forms
