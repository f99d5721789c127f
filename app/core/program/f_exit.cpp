#include "app/core/program/f_exit.h"

#include <QLabel>
#include <QPushButton>

#include "app/core/program/shutdown.h"
#include "app/core/screens/main_frame.h"
#include "platform/forms/colors.h"
#include "platform/forms/fonts.h"
#include "platform/forms/twips.h"

namespace orvane {
namespace pf = platform::forms;

// A dialog of the frame (not in the task bar) with a title and no buttons
// in it: it is answered with its own two buttons.
F_Exit::F_Exit() : Screen("F_Exit", Main_Frame::Loaded(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral(" 終了確認"));
    setAutoFillBackground(true);
    pf::set_background(this, 16777152);  // red 192, green 255, blue 255
    resize(pf::twips_to_pixels(4200), pf::twips_to_pixels(2250));
    setFixedSize(size());

    const QFont font = pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 11.25, true);
    auto* thanks = new QLabel(QStringLiteral("本日もお疲れさまでした。"), this);
    pf::name_control(thanks, "Label1");
    pf::set_geometry_twips(thanks, 240, 240, 3720, 360);
    auto* ending = new QLabel(QStringLiteral("オルバを終了します。"), this);
    pf::name_control(ending, "Label2");
    pf::set_geometry_twips(ending, 240, 720, 3720, 360);
    for (QLabel* label : {thanks, ending}) label->setFont(font);

    auto* yes = new QPushButton(QStringLiteral("はい"), this);
    pf::name_control(yes, "Command1");
    pf::set_geometry_twips(yes, 600, 1380, 1335, 495);
    auto* no = new QPushButton(QStringLiteral("いいえ"), this);
    pf::name_control(no, "Command2");
    pf::set_geometry_twips(no, 2265, 1380, 1335, 495);
    connect(yes, &QPushButton::clicked, this, [this] { Yes_Click(); });
    connect(no, &QPushButton::clicked, this, [this] { No_Click(); });
}

void F_Exit::Form_Load() {
    // Near the exit button, at the frame's top right.
    if (const Main_Frame* frame = Main_Frame::Loaded()) {
        move(frame->x() + pf::twips_to_pixels(10500), frame->y() + pf::twips_to_pixels(900));
    }
}

void F_Exit::Yes_Click() {
    unload();
    App_End();
}

void F_Exit::No_Click() { unload(); }

void F_Exit_Show() { (new F_Exit)->show_modal(); }

}  // namespace orvane
