// The correction screen's save and delete: the check, the save options,
// the update and then print, send or close; the delete after a question.

#include <QScrollBar>

#include "app/core/dialogs.h"
#include "app/core/slip_records.h"
#include "app/slip_edit/b_slip_ment.h"
#include "app/slip_edit/slip_ment_check.h"
#include "app/slip_edit/slip_update.h"
#include "app/slip_entry/b_slip_popup.h"
#include "app/slip_entry/slip_services.h"
#include "platform/db/database.h"
#include "platform/forms/application.h"
#include "platform/forms/picture_button.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

constexpr int kYes = 1;

}  // namespace

bool B_Slip_Ment::Slip_Check() {
    Slip_Check_Result r;
    try {
        r = Slip_Ment_Check_Run(Slip_Fields::From_Form(this), meisai_lines_, VScroll->value());
    } catch (const platform::db::DbError& e) {
        // The slip or a master could not be read: nothing is saved, the user
        // sees why and stays on the screen.
        r.passed = false;
        r.message = e.what();
        r.focus = "In_TDCD";
    }
    if (r.passed) return true;
    // The scroll bar's change refills the rows from the lines.
    if (r.scroll_to >= 0) VScroll->setValue(r.scroll_to);
    Err_Dialog_Show(r.message, B1, Place_Above_Left_Aligned);
    if (QWidget* focus = r.focus_index < 0 ? control(r.focus) : control(r.focus, r.focus_index)) focus->setFocus();
    return false;
}

void B_Slip_Ment::B1_Click() {
    // Leaving the field being edited finishes its lookups and sums first.
    In_TDCD->setFocus();
    pf::do_events();
    // The slip this screen holds, whatever another screen left in the record.
    Slip_Save_Rec.DNO = dno_;
    Slip_Save_Rec.URKBN = urkbn_;
    Slip_Save_Rec.Send_Dno = send_dno_;
    if (!Slip_Check()) return;

    Slip_Save_Rec.Print_Kind = 1;
    Slip_Save_Rec.Uchiwake_Mode = 0;
    setEnabled(false);
    B_Slip_Popup_Show(this);
    if (Slip_Save_Rec.Confirmed == 0) {
        setEnabled(true);
        return;
    }

    if (B_Slip_Ment_Update(this, meisai_lines_)) {
        Slip_Save_Rec.Archived = 0;
        switch (Slip_Save_Rec.Print_Kind) {
        case 0:
        case 1: {
            std::string error = Print_Slip();
            if (error.empty()) {
                unload();
                return;
            }
            // The slip is saved; the screen stays for another try.
            Err_Dialog_Show(error, B1, Place_Above_Left_Aligned);
            break;
        }
        case 2: unload(); return;
        case 3: Relay_Send(Slip_Save_Rec.Send_Dno, B1); break;
        default: break;
        }
    }
    setEnabled(true);
}

void B_Slip_Ment::B2_Click() {
    In_TDCD->setFocus();
    pf::do_events();
    Slip_Save_Rec.DNO = dno_;
    // Only a plain yes deletes; closing the question deletes nothing.
    if (Msg_Dialog_Show("削除確認", "削除します。\nよろしいですか？", B2, Place_Above_Left_Aligned, "はい", "いいえ") !=
        kYes)
        return;
    Hourglass(-1);
    setEnabled(false);
    try {
        Slip_Delete(dno_);
    } catch (...) {
        Fatal_Error("B_Slip_Ment_Delete");
    }
    Slip_List_Refresh();
    Hourglass(0);
    setEnabled(true);
    unload();
}

}  // namespace orvane
