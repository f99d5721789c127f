#pragma once
// Geometry in twips, the unit the screens are designed in: 1440 twips to the
// inch, 15 twips to a (device-independent, 96 dpi) pixel.

class QWidget;

namespace platform::forms {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kTwipsPerPixel = 15;

// Rounded to the nearest pixel or twip.
int twips_to_pixels(int twips);
int pixels_to_twips(int pixels);

struct TwipsRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipsRect&) const = default;
};

// For a child control: relative to its parent. For a window: its client
// area on the screen (the same as its outer rectangle for the borderless
// windows of the program).
void set_geometry_twips(QWidget* widget, int left, int top, int width, int height);
void move_twips(QWidget* widget, int left, int top);
void resize_twips(QWidget* widget, int width, int height);
TwipsRect geometry_twips(const QWidget* widget);

}  // namespace platform::forms
