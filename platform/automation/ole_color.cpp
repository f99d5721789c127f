#include "platform/automation/ole_color.h"

#include <array>

#include "platform/automation/automation_error.h"

namespace platform::automation {

namespace {

constexpr std::uint32_t rgb(unsigned r, unsigned g, unsigned b) { return r | g << 8 | b << 16; }

// Indexes 0-30: scroll bar, background, active caption, inactive caption,
// menu, window, window frame, menu text, window text, caption text, active
// border, inactive border, application workspace, highlight, highlight text,
// button face, button shadow, grey text, button text, inactive caption
// text, button highlight, 3-D dark shadow, 3-D light, info text, info
// background, (unused), hot light, gradient active caption, gradient
// inactive caption, menu highlight, menu bar.
constexpr std::array<std::uint32_t, 31> kSystemColors = {
    rgb(0xD4, 0xD0, 0xC8), rgb(0x3A, 0x6E, 0xA5), rgb(0x0A, 0x24, 0x6A), rgb(0x80, 0x80, 0x80), rgb(0xD4, 0xD0, 0xC8),
    rgb(0xFF, 0xFF, 0xFF), rgb(0x00, 0x00, 0x00), rgb(0x00, 0x00, 0x00), rgb(0x00, 0x00, 0x00), rgb(0xFF, 0xFF, 0xFF),
    rgb(0xD4, 0xD0, 0xC8), rgb(0xD4, 0xD0, 0xC8), rgb(0x80, 0x80, 0x80), rgb(0x0A, 0x24, 0x6A), rgb(0xFF, 0xFF, 0xFF),
    rgb(0xD4, 0xD0, 0xC8), rgb(0x80, 0x80, 0x80), rgb(0x80, 0x80, 0x80), rgb(0x00, 0x00, 0x00), rgb(0xD4, 0xD0, 0xC8),
    rgb(0xFF, 0xFF, 0xFF), rgb(0x40, 0x40, 0x40), rgb(0xD4, 0xD0, 0xC8), rgb(0x00, 0x00, 0x00), rgb(0xFF, 0xFF, 0xE1),
    rgb(0xB5, 0xB5, 0xB5), rgb(0x00, 0x00, 0x80), rgb(0xA6, 0xCA, 0xF0), rgb(0xC0, 0xC0, 0xC0), rgb(0x31, 0x6A, 0xC5),
    rgb(0xD4, 0xD0, 0xC8),
};

}  // namespace

bool system_color_rgb(int index, std::uint32_t& value) {
    if (index < 0 || index >= static_cast<int>(kSystemColors.size())) return false;
    value = kSystemColors[static_cast<std::size_t>(index)];
    return true;
}

std::uint32_t translate_color(OleColor color) {
    switch (color >> 24) {
    case 0x00: return color;
    case 0x01: return color;
    case 0x02: return color & 0x00FFFFFFu;
    case 0x80: {
        std::uint32_t value = 0;
        if ((color & 0x00FFFF00u) == 0 && system_color_rgb(static_cast<int>(color & 0xFFu), value)) return value;
        break;
    }
    default: break;
    }
    throw AutomationError(E_INVALIDARG, "invalid colour value");
}

}  // namespace platform::automation
