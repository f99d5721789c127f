#pragma once
// A message window's text made to fit the screen it is shown on, whatever
// the text, so that the window and its buttons always lie on the screen.
//
// A line wider than the room is broken. A list line, a label ending in
// ": " (or "：") followed by items joined by "、" ("伝票番号: 3001、3002"),
// breaks only between items, as many to a line as fit; other text breaks
// where the line-breaking rules allow, and anywhere inside a name too long
// for a line. Where the lines are more than the room holds, the lists give
// way, the longest first, until they share the room left fairly: each
// keeps at least its label and first item and ends "ほか N 件", and every
// other line stays whole. Where even that is too tall, the blank lines
// between paragraphs go (and the lists take the lines they free);
// past that the text is cut in its middle ("…"), keeping its last
// paragraph whole (a question ends with it). A text that fits is left
// exactly as it is.

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QScreen;
class QWidget;

namespace platform::forms {

// The screen a message window opens on: that of the window `near` is in;
// without `near`, that of the window the shop works in (working_window.h),
// else of the program's modal window, else the screen under the mouse
// pointer, else the primary screen.
QScreen* message_screen(const QWidget* near);

// The room of that screen: its available geometry, in screen pixels.
QRect screen_room(const QWidget* near);

struct FittedText {
    QString text;
    bool shortened = false;  // items or lines were left out
};

// `text` (lines broken by LF) laid out in `font` in lines no wider than
// `room.width()` pixels, in no more lines than `room.height()` pixels hold.
FittedText fit_text(const QString& text, const QFont& font, QSize room);

// The top-left corner that puts `window` (screen pixels) wholly inside
// `room`, moving it no further than it must; a window larger than the room
// keeps its top-left corner on the room's.
QPoint keep_inside(const QRect& window, const QRect& room);

}  // namespace platform::forms
