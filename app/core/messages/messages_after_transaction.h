#pragma once
// Messages that only inform, held back while a database transaction is open.
//
// A transaction keeps its file locked for every other station until it ends,
// and a message waits for the user; so a message raised inside one is shown
// right after the last open transaction has ended (committed or rolled
// back), in the order raised, and at once when none is open. A question
// cannot wait for its answer like this: ask it before the transaction starts.

#include <cstdint>
#include <string>

#include "platform/forms/message_box.h"

class QWidget;

namespace orvane {

// The system message box with an OK button.
void Message_Box_After_Transaction(std::string text, std::string title = {},
                                   platform::forms::MsgIcon icon = platform::forms::MsgIcon::None);

// The error balloon beside `target` (placed as by Err_Dialog_Show; without a
// target when it is gone by then).
void Err_Dialog_After_Transaction(std::string message, QWidget* target, std::int32_t flags);

}  // namespace orvane
