#include "app/slip_edit/b_slip_ment.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>

#include "app/core/data/database_paths.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/records/slip_records.h"
#include "app/core/screens/code_list.h"
#include "app/core/screens/main_frame.h"
#include "app/core/values/value_routines.h"
#include "app/slip_edit/b_slip_list.h"
#include "app/slip_edit/ment_row_geometry.h"
#include "app/slip_entry/slip_controls.h"
#include "platform/forms/colors.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/picture_button.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// In OLE colour order the low byte is red.
constexpr pf::OleColor Red = 0x000000FF;

}  // namespace

B_Slip_Ment::B_Slip_Ment() : Slip_Screen_Form("B_Slip_Ment", ment_row::Layout) {
    set_window_twips(0, 0, Width_Twips, Height_Twips);

    build_slip_line();
    build_destination_block();
    build_orderer_block();
    build_goods_header();
    build_goods_frame();
    build_relay_frame();
    build_button_bar();
    build_side_panel();
    set_enter_order();
    // Both start hidden; the load shows the parent number of a one-case
    // relay slip.
    L_UCHINO->hide();
    In_UCHINO->hide();
    connect_fields();
}

B_Slip_Ment::~B_Slip_Ment() = default;

B_Slip_Ment* B_Slip_Ment::Loaded() { return qobject_cast<B_Slip_Ment*>(Screen::find_screen("B_Slip_Ment")); }

void B_Slip_Ment::connect_fields() {
    // Every write of another collection method, typed or by the program,
    // changes the terms at once.
    connect(In_KSHOHO, &In_Numeric::Change, this, Guarded(In_KSHOHO, [this] {
                // The field is marked changed before Kshoho_Change runs.
                changed_.set(In_KSHOHO);
                Kshoho_Change();
            }));
    connect(In_HINMEI, &InText::Change, this, [this] { hinmei_changed_ = true; });
    pf::on_got_focus(In_HINMEI, Guarded(In_HINMEI, [this] {
                         // Getting the focus hides the code list and clears the flag, so only
                         // changes made after this count.
                         code_list_->Hide();
                         hinmei_changed_ = false;
                     }));
    pf::on_lost_focus(In_HINMEI, Guarded(In_HINMEI, [this] { In_HINMEI_LostFocus(); }));
    connect_header_fields();
    connect_relay_fields();
    connect_goods_fields();
    connect_code_list();
    connect_commands();
}

void B_Slip_Ment::Form_Load() {
    // The screen stays disabled while the load fills its fields and runs their change handlers,
    // and is enabled again at the end.
    setEnabled(false);
    set_window_twips(0, 0, Width_Twips, Height_Twips);
    Ignore_Failure([this] { code_list_->Data()->Set_ConnectionString(Ado_Conn_Data); });
    // The slip the screen holds, whatever later opens or saves leave in
    // Slip_Save_Rec.
    dno_ = Slip_Save_Rec.DNO;
    urkbn_ = Slip_Save_Rec.URKBN;
    send_dno_ = Slip_Save_Rec.Send_Dno;
    scroll_refresh_on_ = true;
    slip_loaded_ = Slip_Load();
    Tokuisaki_Item_Visible();
    // Kind 0, an own-shop slip, disables B4 and B5. A relay slip keeps B5 only when both In_Kaiji
    // and In_Cdno hold text.
    if (urkbn_ != 0) {
        if (Is_Blank(In_Kaiji->Text()) || Is_Blank(In_Cdno->Text())) B5->setEnabled(false);
    } else {
        B4->setEnabled(false);
        B5->setEnabled(false);
    }
    setEnabled(true);
}

void B_Slip_Ment::Form_Activate() {
    static const char* const captions[] = {" 売上訂正（自店）", " 売上訂正（Ｊ注文）",
                                           " 売上訂正（Ｊ注文 - １件扱い）"};
    // A kind outside 0 to 2 leaves the caption and colours as they are and indexes no array.
    if (urkbn_ < 0 || urkbn_ > 2) return;
    if (Main_Frame* frame = Main_Frame::Loaded()) frame->setWindowTitle(QString::fromUtf8(captions[urkbn_]));
    // Relay kinds show the destination postal code and address captions in red and show In_SSchk.
    if (urkbn_ != 0) {
        pf::set_foreground(L_Tdzip, Red);
        pf::set_foreground(L_Tdaddr, Red);
        In_SSchk->show();
    }
}

// ---- goods rows ----------------------------------------------------------

void B_Slip_Ment::First_Line_Name(const std::string& name) {
    meisai_lines_.front().SHNAME = name;
    if (VScroll->value() == 0) In_SHNAME[0]->Set_Text(name);
}

void B_Slip_Ment::In_HINMEI_LostFocus() {
    // This applies only to an own-shop slip, and only after the name changed since it got the
    // focus.
    if (!hinmei_changed_ || urkbn_ != 0) return;
    First_Line_Name(Trim_Text(In_HINMEI->Text()));
}

void B_Slip_Ment_Show(std::int64_t dno) {
    B_Slip_Ment* screen = B_Slip_Ment::Loaded();
    // A screen already holding this loaded slip is just brought to the front.
    if (screen && screen->Slip_Dno() == dno && screen->Slip_Loaded()) {
        screen->show_modeless();
        screen->activate();
        return;
    }
    // Another slip is never shown under this one's number: the screen is
    // built anew for it.
    if (screen) screen->unload();
    screen = new B_Slip_Ment;
    // Once the screen closes, the list takes the front again.
    Slip_List_Front_When_Closed(screen);
    screen->load();
    // If the load finds no slip, the new screen is unloaded and nothing is shown.
    if (!screen->Slip_Loaded()) {
        screen->unload();
        return;
    }
    screen->show_modeless();
    screen->activate();
}

}  // namespace orvane
