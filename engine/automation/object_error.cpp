#include "engine/automation/object_error.h"

#include <string>

#include "engine/automation/automation_strings.h"
#include "platform/automation/automation_error.h"

namespace fv {

// The control's errors carry no help topic (help context -1).
void RaiseObjectError(std::uint32_t scode, std::uint32_t message_id) {
    throw platform::automation::AutomationError(static_cast<platform::automation::HRESULT>(scode),
                                                std::string(LoadAutomationString(message_id)), -1);
}

}  // namespace fv
