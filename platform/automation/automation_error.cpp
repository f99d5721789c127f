/*
 * Builds AutomationError, whose what() text is the result code as eight hex digits, followed by
 * the description when there is one.
 */
#include "platform/automation/automation_error.h"

#include <cstdio>

namespace platform::automation {

namespace {

std::string what_text(HRESULT code, const std::string& description) {
    char buffer[16];
    // "0x", eight digits and the NUL take 11 bytes of the 16.
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(code));
    // For example, code 0x80004005 with description "busy" gives "0x80004005 busy".
    return description.empty() ? std::string(buffer) : std::string(buffer) + " " + description;
}

}  // namespace

AutomationError::AutomationError(HRESULT code, std::string description, std::int32_t help_context, std::string source)
    : std::runtime_error(what_text(code, description)),
      code_(code),
      description_(std::move(description)),
      help_context_(help_context),
      source_(std::move(source)) {}

AutomationError::~AutomationError() = default;

}  // namespace platform::automation
