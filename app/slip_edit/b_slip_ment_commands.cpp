// The correction screen's buttons: the save (the check, the save options,
// the update and then print, send or close), the delete after a question,
// the prints of the slip as stored, the relay site's inquiry, and the small
// buttons of the blocks (pickers, clears, the customer's history, the
// partner-shop directory).

#include <QScrollBar>
#include <algorithm>

#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/messages/yes_no_question.h"
#include "app/core/records/customer_records.h"
#include "app/core/records/relay_records.h"
#include "app/core/records/slip_records.h"
#include "app/core/screens/disabled_while.h"
#include "app/core/values/value_routines.h"
#include "app/masters/address_block.h"
#include "app/masters/tokuisaki_ment_open.h"
#include "app/slip_edit/b_slip_ment.h"
#include "app/slip_edit/relay_inquiry.h"
#include "app/slip_edit/slip_ment_check.h"
#include "app/slip_edit/slip_update.h"
#include "app/slip_entry/b_slip_popup.h"
#include "app/slip_entry/b_slip_todoke.h"
#include "app/slip_entry/b_slip_tokuisaki.h"
#include "app/slip_entry/meibo_directory.h"
#include "app/slip_entry/slip_services.h"
#include "platform/db/database.h"
#include "platform/forms/application.h"
#include "platform/forms/picture_button.h"

namespace orvane {

namespace pf = platform::forms;

void B_Slip_Ment::connect_commands() {
    connect(B1, &QPushButton::clicked, this, Guarded(B1, [this] { B1_Click(); }));
    connect(B2, &QPushButton::clicked, this, Guarded(B2, [this] { B2_Click(); }));
    connect(B3, &QPushButton::clicked, this, Guarded(B3, [this] { Print_Click(0); }));
    connect(B4, &QPushButton::clicked, this, Guarded(B4, [this] { Print_Click(1); }));
    connect(B5, &QPushButton::clicked, this, Guarded(B5, [this] { B5_Click(); }));
    connect(EXIT, &QPushButton::clicked, this, [this] { unload(); });
    connect(Tsrc, &QPushButton::clicked, this, Guarded(Tsrc, [this] { Tsrc_Click(); }));
    connect(Csrc, &QPushButton::clicked, this, Guarded(Csrc, [this] { Csrc_Click(); }));
    connect(Tclr, &QPushButton::clicked, this, Guarded(Tclr, [this] { Tclr_Click(); }));
    connect(Cclr, &QPushButton::clicked, this, Guarded(Cclr, [this] { Cclr_Click(); }));
    connect(Crireki, &QPushButton::clicked, this, Guarded(Crireki, [this] { Crireki_Click(); }));
    connect(Jsrc, &QPushButton::clicked, this, Guarded(Jsrc, [this] { Jsrc_Click(); }));
}

bool B_Slip_Ment::Slip_Check() {
    Slip_Check_Result r;
    try {
        r = Slip_Ment_Check_Run(Slip_Fields::From_Form(this), meisai_lines_, VScroll->value());
    } catch (const platform::db::DbError& e) {
        // The slip or a master could not be read: nothing is saved, the user
        // sees why and stays on the screen.
        r.passed = false;
        r.message = Error_Description(e, "slip_check");
        r.focus = "In_TDCD";
    }
    if (r.passed) {
        checked_masters_ = r.masters;
        return true;
    }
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

    if (B_Slip_Ment_Update(this, meisai_lines_, shown_own(), &shown_slip_, &checked_masters_)) {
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
        case 3: Relay_Send(Slip_Save_Rec.Send_Dno, B1, Relay_Send_Shown{shown_group_}); break;
        default: break;
        }
    }
    setEnabled(true);
}

Relay_Slip_State* B_Slip_Ment::shown_own() {
    const auto own = std::find_if(shown_group_.begin(), shown_group_.end(),
                                  [this](const Relay_Slip_State& slip) { return slip.dno == dno_; });
    return own == shown_group_.end() ? nullptr : &*own;
}

std::optional<Relay_Slip_State> B_Slip_Ment::shown_relay() {
    const Relay_Slip_State* own = shown_own();
    return own ? std::optional<Relay_Slip_State>(*own) : std::nullopt;
}

void B_Slip_Ment::B2_Click() {
    In_TDCD->setFocus();
    pf::do_events();
    Slip_Save_Rec.DNO = dno_;
    if (!Msg_Dialog_Yes("削除確認", "削除します。\nよろしいですか？", B2, Yes_Is::Destructive)) return;
    Hourglass(-1);
    setEnabled(false);
    try {
        Slip_Delete(dno_, shown_relay(), &shown_slip_);
    } catch (const Slip_Refused& e) {
        // Sent (or unmarked), corrected or gone since the screen showed it:
        // nothing deleted.
        Hourglass(0);
        setEnabled(true);
        std::string message = e.what();
        Err_Dialog_Show(message, B2, Place_Above_Left_Aligned);
        return;
    } catch (...) {
        if (Data_Busy_Told("B_Slip_Ment_Delete")) {
            setEnabled(true);
            return;
        }
        Fatal_Error("B_Slip_Ment_Delete");
    }
    Slip_List_Refresh();
    Hourglass(0);
    setEnabled(true);
    unload();
}

void B_Slip_Ment::Print_Click(int kind) {
    // Leaving the field being edited finishes its handling; what was not
    // saved is not printed: the print reads the stored slip.
    EXIT->setFocus();
    pf::do_events();
    setEnabled(false);
    Slip_Save_Rec.DNO = dno_;
    Slip_Save_Rec.Archived = 0;
    Slip_Save_Rec.Print_Kind = kind;
    std::string error = Print_Slip();
    if (!error.empty()) Err_Dialog_Show(error, B3, Place_Above_Left_Aligned);
    setEnabled(true);
}

void B_Slip_Ment::B5_Click() {
    Browser_Rec_Clear();
    Browser_Rec.Mode = 4;
    Browser_Rec.Order_No = dno_;
    std::string cdno = In_Cdno->Text();
    cdno.erase(std::remove(cdno.begin(), cdno.end(), '-'), cdno.end());
    Browser_Rec.Relay_Order_No = cdno;
    Relay_Inquiry_Show(B5);
}

void B_Slip_Ment::Csrc_Click() {
    In_CNCD->setFocus();
    Disabled_While busy(Csrc);
    if (B_Slip_Tokuisaki::Pick() && Tokuisaki_Rec.Found) Tokuisaki_Fill();
    Tokuisaki_Item_Visible();
    Ignore_Failure([this] { Kingaku_Calc(); });
}

void B_Slip_Ment::Crireki_Click() {
    In_CNCD->setFocus();
    const std::int64_t code = To_Long(In_CNCD->Text());
    if (code >= 1) Tokuisaki_Ment_Open(code, 0);
}

}  // namespace orvane
