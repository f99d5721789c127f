/*
 * Holds one installed show callback in a static and calls it, or else shows the not-available
 * message.
 */
#include "app/slip_edit/relay_inquiry.h"

#include <string>

#include "app/core/messages/dialogs.h"

namespace orvane {

namespace {

std::function<void()>& installed() {
    static std::function<void()> show;
    return show;
}

}  // namespace

void Set_Relay_Inquiry_Show(std::function<void()> show) { installed() = std::move(show); }

void Relay_Inquiry_Show(QWidget* target) {
    // An empty std::function tests false, so with nothing installed the call falls through to the
    // dialog.
    if (installed()) {
        installed()();
        return;
    }
    std::string message = kInquiryNotAvailable;
    Err_Dialog_Show(message, target, Place_Above_Left_Aligned);
}

}  // namespace orvane
