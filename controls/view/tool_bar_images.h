#pragma once
// The 16 × 16 images of the viewer's tool-bar buttons, drawn once per
// command: print, printer setup, find, the four paging arrows and the
// three fit buttons.

#include <QPixmap>

namespace fv {

// The image of a command (transparent where nothing is drawn); an empty
// image for a command without one.
QPixmap ToolBarImage(int command);

}  // namespace fv
