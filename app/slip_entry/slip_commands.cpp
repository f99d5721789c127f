// The button bar's commands: save (check, save options, store, then print,
// send or neither), clear, copy from the slip list and copy the newest slip.

#include <QScrollBar>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/messages/yes_no_question.h"
#include "app/core/records/slip_records.h"
#include "app/core/screens/disabled_while.h"
#include "app/core/values/value_routines.h"
#include "app/slip_entry/b_slip_main.h"
#include "app/slip_entry/b_slip_popup.h"
#include "app/slip_entry/slip_check.h"
#include "app/slip_entry/slip_insert.h"
#include "app/slip_entry/slip_services.h"
#include "platform/forms/application.h"
#include "platform/forms/picture_button.h"

namespace orvane {

namespace pf = platform::forms;
namespace db = platform::db;

void B_Slip_Main::connect_commands() {
    connect(B1, &QPushButton::clicked, this, Guarded(B1, [this] { B1_Click(); }));
    connect(B2, &QPushButton::clicked, this, Guarded(B2, [this] { B2_Click(); }));
    connect(B3, &QPushButton::clicked, this, Guarded(B3, [this] { B3_Click(); }));
    connect(B4, &QPushButton::clicked, this, Guarded(B4, [this] { B4_Click(); }));
}

bool B_Slip_Main::Slip_Check(QWidget*& focus) {
    Slip_Check_Result r;
    try {
        r = Slip_Check_Run(Slip_Fields::From_Form(this), meisai_lines_, VScroll->value());
    } catch (const db::DbError& e) {
        // The masters could not be read: nothing is stored, the user sees why.
        r.passed = false;
        r.message = Error_Description(e, "slip_check");
        r.focus = "In_DENKBN";
    }
    if (r.passed) {
        checked_masters_ = r.masters;
        return true;
    }
    if (r.scroll_to >= 0) VScroll->setValue(r.scroll_to);
    Err_Dialog_Show(r.message, B1, Place_Above_Left_Aligned);
    focus = r.focus_index < 0 ? control(r.focus) : control(r.focus, r.focus_index);
    return false;
}

void B_Slip_Main::B1_Click() {
    // Leaving the field being edited finishes its lookups and sums first.
    money_refused_ = false;
    In_DENKBN->setFocus();
    pf::do_events();
    // It refused an amount beyond the money range: the user is told, and
    // the slip is not saved with the amount it kept instead.
    if (money_refused_) return;
    setEnabled(false);
    Slip_Save_Rec_Clear();

    QWidget* focus = nullptr;
    if (!Slip_Check(focus)) {
        setEnabled(true);
        pf::do_events();
        if (focus) focus->setFocus();
        return;
    }
    const int kind = static_cast<int>(To_Long(In_DENKBN->Text()));
    Slip_Save_Rec.URKBN = kind;
    Slip_Save_Rec.Uchiwake_Mode = kind == 2 ? (Trim_Text(In_UCHINO->Text()).empty() ? 1 : 2) : 0;

    B_Slip_Popup_Show(this);
    if (Slip_Save_Rec.Confirmed == 0) {
        setEnabled(true);
        return;
    }

    const std::int64_t n = B_Slip_Main_Update(this, meisai_lines_, &checked_masters_);
    if (n == 0) {  // not stored (another terminal held the data): the slip stays as typed
        setEnabled(true);
        return;
    }
    switch (Slip_Save_Rec.Print_Kind) {
    case 0:
    case 1: {
        Slip_Save_Rec.DNO = n;
        std::string error = Print_Slip();
        if (!error.empty()) Err_Dialog_Show(error, B1, Place_Above_Left_Aligned);
        break;
    }
    case 3:
        Slip_Save_Rec.DNO = In_UCHINO->Text().empty() ? n : To_Long(In_UCHINO->Text());
        // A group this screen went on with is held to its slips as they were
        // after the screen's last save; another group is taken as it is.
        if (Slip_Save_Rec.DNO == group_parent_)
            Relay_Send(Slip_Save_Rec.DNO, B1, Relay_Send_Shown{group_shown_});
        else
            Relay_Send(Slip_Save_Rec.DNO, B1);
        break;
    default: break;
    }

    L_Uchiwake->hide();
    group_parent_ = 0;
    group_shown_.clear();
    if (kind == 2 && Slip_Save_Rec.Uchiwake_Mode == 1) {
        // The group goes on: the slip just stored is the parent of the next.
        if (In_UCHINO->Text().empty()) In_UCHINO->Set_Text(std::to_string(n));
        Ignore_Failure([this] {
            const std::int64_t parent = To_Long(In_UCHINO->Text());
            group_shown_ = Relay_Group_State(Data_Db(), parent);
            group_parent_ = parent;
        });
        L_Uchiwake->show();
        In_UCHINO->show();
        L_UCHINO->show();
    } else {
        Slip_Clear();
    }
    setEnabled(true);
}

void B_Slip_Main::B2_Click() {
    B1->setFocus();
    Disabled_While busy(B2);
    // The typed slip, not saved yet, goes with はい.
    if (Msg_Dialog_Yes("初期化確認", "画面を初期化します。\nよろしいですか？", B2, Yes_Is::Destructive)) Slip_Clear();
}

void B_Slip_Main::B3_Click() {
    B1->setFocus();
    Disabled_While busy(B3);
    B_Copy_List_Show(B3);
    if (Copy_Dno != 0) {
        Slip_Copy(Copy_Dno);
        Tokuisaki_Item_Visible();
    }
}

void B_Slip_Main::B4_Click() {
    B1->setFocus();
    Disabled_While busy(B4);
    // The newest slip of the live file, whoever entered it.
    const std::optional<db::Value> newest = Data_Db().scalar("SELECT MAX(DNO) FROM T_URIAGE");
    const std::int64_t n = newest ? To_Long(From_Db(*newest)) : 0;
    if (n == 0) return;
    // The copy takes the place of the typed slip, not saved yet.
    if (!Msg_Dialog_Yes("複写確認", "直前の売上を複写します。\nよろしいですか？", B4, Yes_Is::Destructive)) return;
    Slip_Copy(n);
    Tokuisaki_Item_Visible();
}

}  // namespace orvane
