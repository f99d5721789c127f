#pragma once
// A write of a customer or destination that was refused before anything
// was written: the row is no longer as the screen showed it (another
// terminal changed or deleted it), or a new code typed on the screen was
// taken by another terminal meanwhile. Its text is the shop's message.

#include <stdexcept>

namespace orvane {

class Master_Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A typed code that another registration took meanwhile.
inline constexpr const char* Code_Taken_Message = "コードが重複しています。";

}  // namespace orvane
