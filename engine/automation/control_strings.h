#pragma once
// The drawing control's string table: the description texts of the
// automation errors its objects raise (message ids 20000-21049).

#include <cstdint>
#include <string_view>

namespace fv {

// The text of a message id; "" for an id without one.
std::string_view LoadControlString(std::uint32_t id);

}  // namespace fv
