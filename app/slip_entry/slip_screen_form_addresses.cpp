// The slip screens' two address blocks: the delivery destination and the
// orderer (the billed customer). The shared address block does the postal
// codes, addresses and the postal-code browser; here a code fills its
// block from the master, and the small buttons clear a block or pick from
// the master's picker. Nothing here shows a message: whether a block
// agrees with its master is decided when the slip is saved.

#include <QPushButton>

#include "app/core/messages/ignore_failure.h"
#include "app/core/records/customer_records.h"
#include "app/core/records/relay_records.h"
#include "app/core/screens/disabled_while.h"
#include "app/core/values/value_routines.h"
#include "app/masters/address_block.h"
#include "app/masters/todoke_load.h"
#include "app/masters/tokuisaki_load.h"
#include "app/slip_entry/b_slip_todoke.h"
#include "app/slip_entry/found_address.h"
#include "app/slip_entry/meibo_directory.h"
#include "app/slip_entry/slip_screen_form.h"

namespace orvane {

void Slip_Screen_Form::Address_Blocks_Make(const Address_Block_Options& options) {
    destination_ = new Address_Block(this, Todoke_Block_Names(), options);
    orderer_ = new Address_Block(this, Tokuisaki_Block_Names(), options);
    destination_->On_Code_Left = [this] { Todoke_Code_Left(); };
    orderer_->On_Code_Left = [this] { Tokuisaki_Code_Left(); };
}

void Slip_Screen_Form::Todoke_Fill() { Todoke_Show(*destination_, In_TDBIKO, Todoke_Rec); }

void Slip_Screen_Form::Tokuisaki_Fill() { Tokuisaki_Show(*orderer_, Terms_Block(), Tokuisaki_Rec); }

void Slip_Screen_Form::Todoke_Code_Left() {
    const std::int64_t code = To_Long(In_TDCD->Text());
    if (code == 0) return;
    Ignore_Failure([&] {
        Todoke_Load(code);
        if (Todoke_Rec.Found) Todoke_Fill();
    });
}

void Slip_Screen_Form::Tokuisaki_Code_Left() {
    const std::int64_t code = To_Long(In_CNCD->Text());
    if (code != 0) {
        // An unknown code keeps the orderer and the terms as they are.
        Ignore_Failure([&] {
            Tokuisaki_Load(code);
            if (Tokuisaki_Rec.Found) Tokuisaki_Fill();
        });
    }
    Tokuisaki_Item_Visible();
    if (code != 0) Ignore_Failure([&] { Kingaku_Calc(); });
}

void Slip_Screen_Form::Tokuisaki_Item_Visible() {
    Ignore_Failure([&] { orvane::Tokuisaki_Item_Visible(Terms_Block()); });
}

void Slip_Screen_Form::Tclr_Click() {
    // The destination's remarks stay.
    destination_->Clear();
    In_TDCD->setFocus();
}

void Slip_Screen_Form::Cclr_Click() {
    // The terms stay; what of them shows follows the now empty code.
    orderer_->Clear();
    In_CNCD->setFocus();
    Tokuisaki_Item_Visible();
}

void Slip_Screen_Form::Tsrc_Click() {
    In_TDCD->setFocus();
    Disabled_While busy(Tsrc);
    // Only a pick fills the block: the shared record may still hold a
    // destination of an earlier lookup.
    if (B_Slip_Todoke::Pick() && Todoke_Rec.Found) Todoke_Fill();
}

void Slip_Screen_Form::Jsrc_Click() {
    In_Youcd->setFocus();
    Meibo_Rec_Clear();
    Meibo_Rec.Caller_Form = this;
    Meibo_Rec.Todoke_Zip = Value_Text(Null_Conv(In_TDZIP->Text(), std::string()));
    Meibo_Rec.Todoke_Addr = Value_Text(Null_Conv(In_TDADDR->Text(), std::string()));
    Meibo_Directory_Show();
}

}  // namespace orvane
