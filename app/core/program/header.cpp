#include "app/core/program/header.h"

#include <QLineEdit>
#include <QPushButton>
#include <exception>

#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/program/f_exit.h"
#include "app/core/program/program_services.h"
#include "app/core/records/print_records.h"
#include "app/core/records/screen_state.h"
#include "app/core/screens/main_frame.h"
#include "app/core/screens/menu_entries.h"
#include "platform/forms/colors.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture_button.h"
#include "platform/log/log.h"

namespace orvane {
namespace pf = platform::forms;

namespace {

QString qtext(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

constexpr int Button_Top = 30;
constexpr int Button_Width = 1125;
constexpr int Button_Height = 435;
constexpr int Button_Step = 1155;

}  // namespace

Header::Header() : Screen("Header", nullptr, Qt::FramelessWindowHint) {
    set_mdi_child(true);
    setAutoFillBackground(true);
    pf::set_background(this, Bar_Color);

    const QFont font = pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9.75, true);
    for (int i = 0; i < Menu_Count; ++i) {
        auto* button = new QPushButton(qtext(Menu_Entry_At(i).caption), this);
        pf::name_control(button, "Command1", i);
        pf::set_geometry_twips(button, 30 + i * Button_Step, Button_Top, Button_Width, Button_Height);
        button->setFont(font);
        button->setFocusPolicy(Qt::NoFocus);
        button->setEnabled(i != Menu_Unused);
        connect(button, &QPushButton::clicked, this, [this, i] { Main_Menu_Click(i); });
        buttons_[static_cast<std::size_t>(i)] = button;
        mark_button(i, Button_Color, false);
    }
    mark_button(Menu_Slip_Entry, Start_Active_Color, true);

    // The picture of the exit button is its caption.
    exit_ = new pf::PictureButton(QStringLiteral("終了"), this);
    pf::name_control(exit_, "Exit");
    pf::set_geometry_twips(exit_, 14070, Button_Top, 1095, Button_Height);
    exit_->setFont(font);
    exit_->setFocusPolicy(Qt::NoFocus);
    connect(exit_, &QPushButton::clicked, this, [this] { Exit_Click(); });

    // Below the visible height of the bar: it only takes the focus, so that
    // no button keeps a focus frame.
    dum_ = new QLineEdit(this);
    pf::name_control(dum_, "Dum");
    pf::set_geometry_twips(dum_, 4350, 720, 285, 195);
    dum_->setReadOnly(true);
    dum_->setFrame(false);
}

Header* Header::Loaded() { return qobject_cast<Header*>(Screen::find_screen("Header")); }

void Header::Form_Load() {
    set_window_twips(0, 0, 15175, 490);
    Report_Draw = Report_Draw_Create(*this);
}

void Header::Form_Unload(int& /*cancel*/) { Report_Draw.reset(); }

void Header::mark_button(int index, unsigned color, bool active) {
    QPushButton* button = Menu_Button(index);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, pf::to_qcolor(color));
    button->setPalette(palette);
    QFont font = button->font();
    font.setUnderline(active);
    button->setFont(font);
}

void Header::Main_Menu_Click(int index) {
    dum_->setFocus();
    if (index == Menu_Index) return;
    // The click is one action (the forms runtime's): another terminal's lock
    // is waited for once in a switch, and going back to the old entry after
    // it does not wait for the same lock again.
    const int previous = Menu_Index;
    try {
        setEnabled(false);  // the hourglass lets clicks through; the bar must not
        Hourglass(-1);
        Menu_Screens_Close(previous);
        Menu_Screen_Open(index);
    } catch (...) {
        // A screen's own failures are its own; what escapes it ends the
        // program, but for another terminal's lock, which is only a message.
        if (!Data_Busy_Told("Main_Menu_Click")) Fatal_Error("Main_Menu_Click");
        Menu_Switch_Back(previous, index);
        setEnabled(true);
        return;
    }
    if (previous != Menu_None) mark_button(previous, Button_Color, false);
    mark_button(index, Active_Color, true);
    Menu_Index = index;
    Hourglass(0);
    setEnabled(true);
}

// The entry `failed` could not be opened and the user was told: what of it
// did open is closed, and the entry `previous`, whose screens are closed
// already, is opened again, so that the bar names the screen shown. When
// it cannot be opened either, no entry is open and none is marked: every
// button, its own too, then opens its entry.
void Header::Menu_Switch_Back(int previous, int failed) {
    try {
        Menu_Screens_Close(failed);
        if (previous != Menu_None) Menu_Screen_Open(previous);
    } catch (const std::exception& e) {
        platform::log::write("menu", "menu entry " + std::to_string(previous) +
                                         " could not be opened again, no entry is open: " + e.what());
        Ignore_Failure([&] { Menu_Screens_Close(previous); });  // what of it did open
        if (previous != Menu_None) mark_button(previous, Button_Color, false);
        Menu_Index = Menu_None;
    }
    Hourglass(0);
}

void Header::Exit_Click() {
    dum_->setFocus();
    F_Exit_Show();
}

Header& Header_Show() {
    Main_Frame_Show();
    Header* header = Header::Loaded();
    if (!header) header = new Header;
    header->show_modeless();
    return *header;
}

}  // namespace orvane
