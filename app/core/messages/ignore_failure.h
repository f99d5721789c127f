#pragma once
// The field handlers of the screens never stop half-way: a step that fails
// (a lookup in a database that cannot be read, a control that is not there)
// is left out and the handler goes on with its next step, without a message;
// the checks before saving decide what may be stored. What was left out is
// written to the program's log with the step, the field whose event ran and
// the error.

#include <exception>
#include <source_location>
#include <string_view>

#include <QObject>
#include <QPointer>

#include "platform/db/busy_wait.h"

namespace orvane {

// Writes "<step> (<field>): <error>" to the log; the step is the routine and
// line that called Ignore_Failure, the field the one whose guarded event is
// running (none outside an event).
void Log_Skipped_Step(const std::source_location& where, std::string_view error);

// The field whose guarded event handler is running, for the log lines of the
// steps it skips.
class Field_Scope {
public:
    explicit Field_Scope(QObject* field);
    ~Field_Scope();
    Field_Scope(const Field_Scope&) = delete;
    Field_Scope& operator=(const Field_Scope&) = delete;
    static QObject* current();

private:
    QObject* previous_;
};

template <class Step>
void Ignore_Failure(Step&& step, const std::source_location where = std::source_location::current()) {
    try {
        step();
    } catch (const std::exception& e) {
        Log_Skipped_Step(where, e.what());
    }
}

// A handler for an event of `field`: what fails in it stays in it (and in
// the log), so nothing is thrown through the window system's event delivery.
// The handler belongs to the user action of the event that called it (the
// forms runtime's), in which a database file held by another terminal is
// waited for once, not once for every read (see platform/db/busy_wait.h);
// called from outside any event, it is an action of its own.
template <class Handler>
auto Guarded(QObject* field, Handler handler, const std::source_location where = std::source_location::current()) {
    return [field = QPointer<QObject>(field), handler, where]() {
        Field_Scope scope(field.data());
        platform::db::OneBusyWait one_wait;
        Ignore_Failure(handler, where);
    };
}

}  // namespace orvane
