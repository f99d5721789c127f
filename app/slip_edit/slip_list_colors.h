#pragma once
// The colours of the slip list's rows (0x00BBGGRR): yellow for a slip that
// may no longer be corrected, the slip number's cell in light orange, and
// the kind's cell by slip kind. The copy picker colours the kind cell the
// same way.

#include <optional>
#include <string_view>

#include "platform/forms/colors.h"

namespace orvane {

inline constexpr platform::forms::OleColor Slip_Row_White = 0x00FFFFFF;
inline constexpr platform::forms::OleColor Slip_Row_Yellow = 0x00C0FFFF;
inline constexpr platform::forms::OleColor Slip_Number_Cell = 0x00DFECFF;

// The kind cell of slip kind 0 (own shop), 1 (relay order) and 2 (relay
// order handled as one case); nothing for another kind.
inline std::optional<platform::forms::OleColor> Slip_Kind_Color(long long urkbn) {
    switch (urkbn) {
    case 0: return 0x00FFFFFF;
    case 1: return 0x00FFF2DE;
    case 2: return 0x0097FFD2;
    default: return std::nullopt;
    }
}

// The same by the kind's name as the list shows it ("自店", "J発注",
// "J発注1件扱"); nothing for another name.
inline std::optional<platform::forms::OleColor> Slip_Kind_Name_Color(std::string_view name) {
    if (name == "自店") return Slip_Kind_Color(0);
    if (name == "J発注") return Slip_Kind_Color(1);
    if (name == "J発注1件扱") return Slip_Kind_Color(2);
    return std::nullopt;
}

}  // namespace orvane
