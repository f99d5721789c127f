#pragma once
// Colours as the screens give them: 0x00BBGGRR for a plain colour, or
// 0x800000nn for the system colour number nn (window, window text, ...).

#include <QColor>
#include <cstdint>

class QWidget;

namespace platform::forms {

using OleColor = std::uint32_t;

inline constexpr OleColor kSystemMenuText = 0x80000007;
inline constexpr OleColor kSystemWindow = 0x80000005;
inline constexpr OleColor kSystemWindowText = 0x80000008;
inline constexpr OleColor kSystemButtonFace = 0x8000000F;
inline constexpr OleColor kSystemButtonText = 0x80000012;

// 0x00BBGGRR from red, green and blue.
constexpr OleColor rgb(int red, int green, int blue) {
    return static_cast<OleColor>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}

// The colour on screen; system colours come from the application palette.
QColor to_qcolor(OleColor color);

// Background of an input box or a label (palette roles Base and Window).
void set_background(QWidget* widget, OleColor color);
// Text colour (palette roles Text and WindowText).
void set_foreground(QWidget* widget, OleColor color);

}  // namespace platform::forms
