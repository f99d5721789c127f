#pragma once
// AutomationError: the exception a member of an automation object raises.
// It carries what a host sees of the failure: the result code, the
// description text, the help context and the source. A typed C++ call and a
// call through the dispatch interface raise the same error.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/automation/hresult.h"

namespace platform::automation {

class AutomationError : public std::runtime_error {
public:
    explicit AutomationError(HRESULT code, std::string description = {}, std::int32_t help_context = 0,
                             std::string source = {});
    ~AutomationError() override;

    HRESULT code() const { return code_; }
    const std::string& description() const { return description_; }
    std::int32_t help_context() const { return help_context_; }
    const std::string& source() const { return source_; }

private:
    HRESULT code_;
    std::string description_;
    std::int32_t help_context_;
    std::string source_;
};

// What a failed call leaves for a caller that takes result codes instead of
// exceptions (the EXCEPINFO of a dispatch call).
struct ExceptionInfo {
    HRESULT code = S_OK;
    std::string description;
    std::int32_t help_context = 0;
    std::string source;
};

}  // namespace platform::automation
