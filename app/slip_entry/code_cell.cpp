/*
 * Opens a code field to its focus width and moves its name label aside, or closes the code to
 * width 0 and returns the label to its rest place.
 */
#include "app/slip_entry/code_cell.h"

#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// Keeps the widget's top and height and replaces only its left and width.
void set_left_width(QWidget* w, int left, int width) {
    const pf::TwipsRect r = pf::geometry_twips(w);
    pf::set_geometry_twips(w, left, r.top, width, r.height);
}

}  // namespace

void Code_Cell_Show(QWidget* code, QWidget* name, const Code_Cell& cell, bool focused) {
    set_left_width(code, pf::geometry_twips(code).left, focused ? cell.Focus_Width : 0);
    if (focused)
        set_left_width(name, cell.Label_Focus_Left, cell.Label_Focus_Width);
    else
        set_left_width(name, cell.Label_Left, cell.Label_Width);
}

}  // namespace orvane
