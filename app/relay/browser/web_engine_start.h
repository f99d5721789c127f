#pragma once
// What the browser engine needs before its first object is made, checked so
// that a browser that cannot start is a message and never the end of the
// program. Chromium refuses its sandbox to root and then ends the whole
// process, so as root the sandbox is switched off for this process (and
// the log says so). Without its helper process (QtWebEngineProcess) the
// engine shows nothing at all and says nothing, so the helper is looked
// for first.

#include <string>

namespace orvane {

// Empty when the browser can start; otherwise a Japanese description for
// the user, the detail written to the log. Call it before every first
// relay window; once the engine has started it only says so.
std::string Web_Engine_Start();

}  // namespace orvane
