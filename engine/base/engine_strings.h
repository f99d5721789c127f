#pragma once
// The string table of the engine core: the texts of the message ids that
// engine code raises through CAppException. The automation errors of the
// controls have string tables of their own.

#include <cstdint>
#include <string_view>

namespace fv {

enum EngineMessage : std::uint32_t {
    kMsgCreateDocumentFile = 22000,  // path, system message
    kMsgOpenDocumentFile = 22002,    // path, system message
    kMsgPageNotFound = 22003,        // page number
    kMsgFormNotFound = 22004,
    kMsgDocumentFormat = 22005,
    kMsgBadDocumentData = 22006,
    kMsgUncompress = 22009,
    kMsgCompress = 22010,
    kMsgIllegalFormat = 22011,
    // The document password dialog.
    kMsgPasswordOk = 22012,
    kMsgPasswordCancel = 22013,
    kMsgPasswordLabel = 22014,
    kMsgPasswordTitle = 22015,
    kMsgPasswordError = 22016,
    kMsgBitmapInfo = 30000,
    kMsgDrawImageObject = 30003,
    kMsgReadImageFile = 30004,
    kMsgOpenImageFile = 30005,
    kMsgOverflow = 30008,
    kMsgFormUrl = 30015,  // URL
    kMsgUnexpectedFileFormat = 61728,
};

// The text of a message id, a printf-style format where the message takes
// arguments; "" for an id without a text.
std::string_view LoadEngineString(std::uint32_t id);

}  // namespace fv
