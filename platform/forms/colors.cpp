/*
 * Turns the screens' OleColor values into QColors and puts them into widget palettes. to_qcolor is
 * the shared conversion. set_background and set_foreground each copy the widget's palette, set
 * their roles to the one colour and set the palette back.
 */
#include "platform/forms/colors.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace platform::forms {
namespace {

// Windows system colour numbers to the palette roles that play their part.
QPalette::ColorRole system_role(unsigned index) {
    // Numbers not listed here, 6 or 19 for instance, fall back to the Window role.
    switch (index) {
    case 4: return QPalette::Window;      // menu
    case 5: return QPalette::Base;        // window
    case 7: return QPalette::WindowText;  // menu text
    case 8: return QPalette::Text;        // window text
    case 12: return QPalette::Dark;       // application workspace
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;           // button face
    case 16: return QPalette::Mid;              // button shadow
    case 17: return QPalette::PlaceholderText;  // grey text
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;  // button highlight
    case 21: return QPalette::Shadow;
    case 22: return QPalette::Midlight;
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return QPalette::Window;
    }
}

}  // namespace

QColor to_qcolor(OleColor color) {
    // The high bit marks a system colour and the low byte is its number: 0x80000008 gives 8, the
    // Text role of the active palette.
    if (color & 0x80000000u) {
        return QApplication::palette().color(QPalette::Active, system_role(color & 0xFFu));
    }
    // Red is the lowest byte: 0x00C0FFFF gives red 255, green 255 and blue 192. The top byte is
    // ignored.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Both roles are set, because text boxes paint from Base and labels or auto-filled widgets paint
// from Window.
void set_background(QWidget* widget, OleColor color) {
    QPalette palette = widget->palette();
    const QColor c = to_qcolor(color);
    palette.setColor(QPalette::Base, c);
    palette.setColor(QPalette::Window, c);
    widget->setPalette(palette);
}

// ButtonText is included so that buttons take the colour as well.
void set_foreground(QWidget* widget, OleColor color) {
    QPalette palette = widget->palette();
    const QColor c = to_qcolor(color);
    palette.setColor(QPalette::Text, c);
    palette.setColor(QPalette::WindowText, c);
    palette.setColor(QPalette::ButtonText, c);
    widget->setPalette(palette);
}

}  // namespace platform::forms
