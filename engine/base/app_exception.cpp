/*
 * An application exception carrying one text. It is built from plain text, or from an engine
 * string id formatted with arguments. It returns that text as its error message and shows it in an
 * engine message box.
 */
#include "engine/base/app_exception.h"

#include "engine/base/engine_strings.h"

namespace fv {

CAppException::CAppException() : std::runtime_error(std::string()) {}

CAppException::CAppException(std::string text) : std::runtime_error(text), text_(std::move(text)) {}

CAppException::CAppException(std::uint32_t message_id, std::span<const FormatArg> args)
    : CAppException(FormatPrintf(LoadEngineString(message_id), args)) {
    message_id_ = message_id;
}

bool CAppException::GetErrorMessage(std::string& message) const {
    message = text_;
    return true;
}

int CAppException::ReportError(unsigned type, unsigned help_id) const {
    return ShowEngineMessageBox(text_, type, help_id);
}

}  // namespace fv
