#pragma once
// The system message box: a text, a set of buttons, a title and an icon; the
// answer comes back as the number the program compares with (1 OK, 2 Cancel,
// 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No).

#include <string_view>

namespace platform::forms {

enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgResult : int { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// Shows the box modally to the whole program and returns the button chosen.
// CR LF (or LF) in the text breaks the line; a text too long for the screen
// is laid out to fit it (message_fit.h), and the box stands wholly on the
// screen. An empty title shows the program's name; `default_button` (1 to
// 3) is the button Enter chooses.
// Escape, or closing the box, answers Cancel where there is a Cancel button
// and OK in a box with only OK; the other boxes cannot be closed that way.
// Without a GUI (no QApplication) the text goes to stderr and the box answers
// as if closed.
MsgResult message_box(std::string_view text, MsgButtons buttons = MsgButtons::Ok, std::string_view title = {},
                      MsgIcon icon = MsgIcon::None, int default_button = 1);

// The answer of a box closed without a choice (what an unanswered scripted box
// answers too).
MsgResult closing_answer(MsgButtons buttons);

}  // namespace platform::forms
