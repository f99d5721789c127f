#pragma once
// The destination or orderer of a stored slip, shown in a slip screen's
// fields the same way by the correction screen and the read-only views.

#include <array>
#include <string_view>

#include "app/slip_edit/stored_slip.h"

namespace platform::forms {
class BoxControl;
}

namespace orvane {

struct Stored_Address_Fields {
    platform::forms::BoxControl* code = nullptr;
    std::array<platform::forms::BoxControl*, 3> tel{};
    platform::forms::BoxControl* zip = nullptr;
    platform::forms::BoxControl* addr = nullptr;
    platform::forms::BoxControl* name = nullptr;
};

// The columns `prefix` CD ("" for 0), TEL1-3, ZIP, ADDR and NAME (trimmed),
// in this order: "TD" for the destination, "CN" for the orderer.
void Show_Stored_Address(const Stored_Slip& s, std::string_view prefix, const Stored_Address_Fields& f);

}  // namespace orvane
