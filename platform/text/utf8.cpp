/*
 * Raises the TextError for malformed UTF-8, naming the sequence's starting byte offset.
 */
#include "platform/text/utf8.h"

#include "platform/text/cp932.h"

namespace platform::text::detail {

void throw_invalid_utf8(std::size_t position) { throw TextError("invalid UTF-8 at byte " + std::to_string(position)); }

}  // namespace platform::text::detail
