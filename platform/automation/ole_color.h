#pragma once
// OLE colours: what a host passes for a colour property. The high byte says
// how to read the rest: 0x00 an RGB value (0x00BBGGRR), 0x80 a system colour
// by its index, 0x01 a palette index, 0x02 a palette-relative RGB value.

#include <cstdint>

namespace platform::automation {

using OleColor = std::uint32_t;

constexpr OleColor system_color(int index) { return 0x80000000u | static_cast<std::uint32_t>(index); }

// The RGB value of a system colour (indexes 0 to 30), as the classic
// desktop scheme gives it; false for any other index.
bool system_color_rgb(int index, std::uint32_t& rgb);

// The colour as an RGB value. Without a palette a palette index stands as it
// is given and a palette-relative colour is its RGB part. An unknown kind or
// system colour raises AutomationError with E_INVALIDARG.
std::uint32_t translate_color(OleColor color);

}  // namespace platform::automation
