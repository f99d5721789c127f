/*
 * The program's MDI frame, sized from twips to fit the primary screen and centred on it;
 * Main_Frame_Show reuses the loaded frame or makes one.
 */
#include "app/core/screens/main_frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "platform/forms/twips.h"

namespace orvane {
namespace pf = platform::forms;

Main_Frame::Main_Frame() : MdiFrame("Main_Frame") {
    setWindowTitle(QStringLiteral("　オルバ"));
    set_client_background(14737632);  // red, green and blue 224
}

// qobject_cast gives nullptr both when no frame is current and when the current frame is not a
// Main_Frame.
Main_Frame* Main_Frame::Loaded() { return qobject_cast<Main_Frame*>(MdiFrame::current()); }

void Main_Frame::Form_Load() {
    remove_close_command();
    // Without a primary screen, a 1024×768 area stands in for the available geometry.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    const int width = pf::twips_to_pixels(Width_Twips);
    // Only the height is limited to the available area; the width is always the full Width_Twips.
    const int height = std::min(pf::twips_to_pixels(Height_Twips), screen.height());
    resize(width, height);
    // In the centre of the screen, but never with the title bar off it.
    move(std::max(screen.left(), screen.center().x() - width / 2),
         std::max(screen.top(), screen.center().y() - height / 2));
}

Main_Frame& Main_Frame_Show() {
    Main_Frame* frame = Main_Frame::Loaded();
    // Only the first call creates the frame; later calls show the same one again.
    if (!frame) frame = new Main_Frame;
    frame->show_modeless();
    return *frame;
}

}  // namespace orvane
