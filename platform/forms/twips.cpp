/*
 * Converts between twips and pixels at 15 twips a pixel, and sets and reads widget geometry in
 * twips through Qt's pixel geometry.
 */
#include "platform/forms/twips.h"

#include <QWidget>
#include <cmath>

namespace platform::forms {

// Rounds halves away from zero: 22 twips is 1.47, so 1 pixel; 23 is 1.53, so 2.
int twips_to_pixels(int twips) { return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel)); }

int pixels_to_twips(int pixels) { return pixels * kTwipsPerPixel; }

void set_geometry_twips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twips_to_pixels(left), twips_to_pixels(top), twips_to_pixels(width), twips_to_pixels(height));
}

void move_twips(QWidget* widget, int left, int top) { widget->move(twips_to_pixels(left), twips_to_pixels(top)); }

void resize_twips(QWidget* widget, int width, int height) {
    widget->resize(twips_to_pixels(width), twips_to_pixels(height));
}

// Geometry set as 22 twips reads back as 15.
TwipsRect geometry_twips(const QWidget* widget) {
    const QRect g = widget->geometry();
    return {pixels_to_twips(g.x()), pixels_to_twips(g.y()), pixels_to_twips(g.width()), pixels_to_twips(g.height())};
}

}  // namespace platform::forms
