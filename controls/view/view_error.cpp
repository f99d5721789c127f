#include "controls/view/view_error.h"

#include "controls/view/view_strings.h"
#include "platform/automation/automation_error.h"

namespace fv {

void RaiseViewError(std::uint32_t scode, std::uint32_t message_id) {
    throw platform::automation::AutomationError(static_cast<platform::automation::HRESULT>(scode),
                                                LoadViewString(message_id), -1);
}

}  // namespace fv
