/*
 * Builds a FileException's message from the operation's text, adding ": " and the file name when
 * there is one.
 */
#include "platform/archive/file.h"

namespace platform::archive {

FileException::FileException(Cause cause, int error, const std::string& file, const std::string& what)
    : std::runtime_error(file.empty() ? what : what + ": " + file), cause_(cause), error_(error), file_(file) {}

}  // namespace platform::archive
