#pragma once
// The relay site's order inquiry, which the correction screen and the relay
// slip view open for the slip in Browser_Rec. The embedded browser is
// another part of the program and installs itself here; until it does, the
// user is told that the inquiry is not available.

#include <functional>

class QWidget;

namespace orvane {

inline constexpr const char* kInquiryNotAvailable = "照会機能はまだ利用できません。";

// Installs how the browser is shown (without waiting) for Browser_Rec.
void Set_Relay_Inquiry_Show(std::function<void()> show);

// Shows the browser, or tells the user beside `target` that it is missing.
void Relay_Inquiry_Show(QWidget* target);

}  // namespace orvane
