#pragma once
// A write of the settings screens (the settings row, a layout pattern, the
// pre-printed slip's switches) refused with nothing written: another
// terminal saved or deleted what the screen showed since it showed it. Its
// text is the shop's message.

#include <stdexcept>

namespace orvane {

class Settings_Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace orvane
