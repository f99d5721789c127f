#pragma once
// How the engine shows a message box to the user. The engine has no window
// system of its own: the host installs a handler (the forms layer shows a
// real message box); without one the text goes to standard error and the
// answer is OK.

#include <functional>
#include <string>

namespace fv {

// Message-box types and answers, as the engine's callers pass and test them.
enum MessageBoxType : unsigned { kMbOk = 0x00, kMbOkCancel = 0x01, kMbIconExclamation = 0x30 };
enum MessageBoxAnswer : int { kIdOk = 1, kIdCancel = 2 };

using MessageBoxHandler = std::function<int(const std::string& text, unsigned type, unsigned help_id)>;

// Installs the handler (an empty one restores the default); returns the old.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
int ShowEngineMessageBox(const std::string& text, unsigned type, unsigned help_id);

}  // namespace fv
