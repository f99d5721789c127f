#pragma once
// The automation errors the viewer raises: a result code (0x800A0000 + n)
// and the text of a message id of the viewer's string table.

#include <cstdint>

namespace fv {

[[noreturn]] void RaiseViewError(std::uint32_t scode, std::uint32_t message_id);

}  // namespace fv
