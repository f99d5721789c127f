#pragma once
// The notice shown while a send waits for the relay site, which may take up
// to its time-out. The transfer runs on a thread of its own so that the
// program's windows stay painted; the notice is modal, with the hourglass,
// so no input reaches a screen (and no second send starts) until the
// transfer is over. The notice cannot be closed by the user.

#include <functional>

namespace orvane {

inline constexpr const char* Sending_Notice_Name = "Sending_Notice";
inline constexpr const char* Sending_Notice_Text = "JFTDに送信中です。しばらくお待ちください。";

// Runs `work` off the GUI thread under the notice and returns when it is
// done; an exception of `work` is thrown again here. `work` must touch no
// widget and no state the GUI thread changes meanwhile.
void Run_While_Sending(const std::function<void()>& work);

}  // namespace orvane
