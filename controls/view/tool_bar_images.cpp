/*
 * Paints the tool-bar button images with QPainter into 16 × 16 transparent pixmaps and keeps each
 * one in a function-local map keyed by command, so each command is painted once and later calls
 * return the stored copy. Draw dispatches on the command id to small shape helpers. A command with
 * no case in Draw is stored and returned as a fully transparent 16 × 16 image.
 */
#include "controls/view/tool_bar_images.h"

#include <QPainter>
#include <QPolygon>
#include <map>

#include "controls/view/view_ids.h"

namespace fv {
namespace {

const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);
const QColor kBlue(0, 0, 128);

// A triangle pointing left (or right) with its tip at x, 7 pixels high.
void Arrow(QPainter& p, int x, bool left) {
    // The base sits 4 pixels behind the tip. Arrow(p, 6, true) gives points (6, 8), (10, 4) and
    // (10, 12), and Arrow(p, 10, false) puts the base at x 6.
    const int d = left ? 4 : -4;
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPolygon(QPolygon({QPoint(x, 8), QPoint(x + d, 4), QPoint(x + d, 12)}));
}

// Later shapes cover earlier ones: the body hides the lower part of the incoming sheet, and the
// outgoing sheet lies over the body's bottom.
void Printer(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawRect(4, 1, 8, 5);  // the sheet going in
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(1, 6, 14, 6);  // the body
    p.setBrush(kPaper);
    p.drawRect(4, 10, 8, 5);  // the sheet coming out
}

void Draw(QPainter& p, int command) {
    switch (command) {
    case kCmdPrint: Printer(p); break;
    case kCmdPrinterSetup:
        Printer(p);
        p.setPen(kBlue);
        p.setBrush(kBlue);
        // A blue dot at the top right marks the setup image apart from plain Print.
        p.drawEllipse(QPoint(12, 3), 2, 2);
        break;
    case kCmdFind:
        // The 2-pixel pen draws both the lens outline and the handle.
        p.setPen(QPen(kInk, 2));
        p.setBrush(kPaper);
        p.drawEllipse(QPoint(6, 6), 4, 4);
        p.drawLine(9, 9, 14, 14);
        break;
    case kCmdFirstPage:
        // This is a bar at x 3 to 4 before two left arrows with tips at 6 and 10.
        p.fillRect(3, 4, 2, 9, kInk);
        Arrow(p, 6, true);
        Arrow(p, 10, true);
        break;
    case kCmdPreviousPage: Arrow(p, 6, true); break;
    case kCmdNextPage: Arrow(p, 10, false); break;
    case kCmdLastPage:
        Arrow(p, 6, false);
        Arrow(p, 10, false);
        // The last-page image mirrors the first-page one: arrows with bases at 2 and 6, then a bar
        // at x 11 to 12.
        p.fillRect(11, 4, 2, 9, kInk);
        break;
    case kCmdFitHeight:
        p.setPen(kInk);
        p.drawRect(4, 1, 7, 13);
        p.drawLine(7, 3, 7, 12);
        p.drawLine(5, 5, 7, 3);
        p.drawLine(9, 5, 7, 3);
        p.drawLine(5, 10, 7, 12);
        p.drawLine(9, 10, 7, 12);
        break;
    case kCmdFitWidth:
        p.setPen(kInk);
        p.drawRect(1, 4, 13, 7);
        p.drawLine(3, 7, 12, 7);
        p.drawLine(5, 5, 3, 7);
        p.drawLine(5, 9, 3, 7);
        p.drawLine(10, 5, 12, 7);
        p.drawLine(10, 9, 12, 7);
        break;
    case kCmdFitWindow:
        p.setPen(kInk);
        p.drawRect(1, 1, 13, 13);
        p.setBrush(kPaper);
        p.drawRect(4, 4, 7, 7);
        break;
    // Commands such as kCmdFindNext and kCmdFindPrevious have no case here, so their images stay
    // blank.
    default: break;
    }
}

}  // namespace

QPixmap ToolBarImage(int command) {
    // The cached images live until the program ends.
    static std::map<int, QPixmap> made;
    auto found = made.find(command);
    if (found != made.end()) return found->second;
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    {
        // The painter is scoped so it finishes before the pixmap is stored and returned.
        QPainter p(&image);
        Draw(p, command);
    }
    made.emplace(command, image);
    return image;
}

}  // namespace fv
