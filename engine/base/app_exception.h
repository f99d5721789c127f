#pragma once
// CAppException: the exception through which engine code reports an internal
// failure, with a message id of the engine's string table and its text.
// Catchers map it to their own result codes or show it with ReportError.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/base/message_box.h"
#include "engine/base/printf_format.h"

namespace fv {

class CAppException : public std::runtime_error {
public:
    // Empty text, no message id.
    CAppException();
    // The text as it is.
    explicit CAppException(std::string text);
    // The text of the message id, used as a printf-style format for `args`.
    CAppException(std::uint32_t message_id, std::span<const FormatArg> args);

    std::uint32_t GetMessageId() const { return message_id_; }
    const std::string& GetText() const { return text_; }
    bool GetErrorMessage(std::string& message) const;
    // Shows the text in a message box and answers the user's choice.
    int ReportError(unsigned type = kMbOk, unsigned help_id = 0) const;

private:
    std::string text_;
    std::uint32_t message_id_ = 0;
};

template <typename... Args>
[[noreturn]] void ThrowAppException(std::uint32_t message_id, const Args&... args) {
    const auto list = MakeFormatArgs(args...);
    throw CAppException(message_id, list);
}

// With arguments the text is a printf-style format; without, it is taken as
// it is (a "%" in a system message must not be read as a conversion).
template <typename... Args>
[[noreturn]] void ThrowAppExceptionText(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        throw CAppException(std::string(format));
    } else {
        const auto list = MakeFormatArgs(args...);
        throw CAppException(FormatPrintf(format, list));
    }
}

}  // namespace fv
