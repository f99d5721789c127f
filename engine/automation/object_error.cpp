#include "engine/automation/object_error.h"

#include <string>

#include "engine/automation/control_strings.h"
#include "platform/automation/automation_error.h"

namespace fv {

// The message id is the help context too, as the control's errors carry it.
void RaiseObjectError(std::uint32_t scode, std::uint32_t message_id) {
    std::string text(LoadControlString(message_id));
    if (text.empty() && scode == kErrSetNotSupported) text = "Property is read-only";
    throw platform::automation::AutomationError(static_cast<platform::automation::HRESULT>(scode), std::move(text),
                                                static_cast<std::int32_t>(message_id));
}

}  // namespace fv
