#pragma once
// The string table of the drawing control: the texts of the message ids its
// automation objects raise (20000 and up). The engine core's own messages
// are in engine/base/engine_strings.h.

#include <cstdint>
#include <string_view>

namespace fv {

// The text of a message id; "" for an id without a text.
std::string_view LoadAutomationString(std::uint32_t id);

}  // namespace fv
