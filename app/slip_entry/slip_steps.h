#pragma once
// The field handlers of the slip screen never stop half-way: a step that
// fails (a lookup in a database that cannot be read, a control that is not
// there) is left out and the handler goes on with its next step, without a
// message. The slip checks before saving decide what may be stored.

#include <exception>

namespace orvane {

template <class Step>
void Ignore_Failure(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
        // Left out on purpose; the next step runs.
    }
}

// A handler for an event: what fails in it stays in it, so nothing is
// thrown through the window system's event delivery.
template <class Handler>
auto Guarded(Handler handler) {
    return [handler]() { Ignore_Failure(handler); };
}

}  // namespace orvane
