// The relay order screen's lookups: the destination and orderer blocks
// filled by code, by their pickers and by the phone list; postal code and
// address through the shared address block; and the delivering partner
// shop taken from the member directory, with the screen hidden meanwhile.
// Nothing here shows a message: an unknown code, postal code or address,
// or a picker closed without a pick changes nothing, and the entry check
// reports what is missing.

#include <QLabel>
#include <QPushButton>

#include "app/core/messages/ignore_failure.h"
#include "app/core/records/customer_records.h"
#include "app/core/records/relay_records.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/values/value_routines.h"
#include "app/masters/address_block.h"
#include "app/masters/todoke_load.h"
#include "app/masters/tokuisaki_load.h"
#include "app/relay/j_meibo.h"
#include "app/relay/j_slip_main.h"
#include "app/slip_entry/b_slip_todoke.h"
#include "app/slip_entry/b_slip_tokuisaki.h"
#include "app/slip_entry/name_label.h"
#include "platform/forms/focus_events.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

constexpr int Found = -1;
constexpr int Credit = 1;  // a customer on account

}  // namespace

void J_Slip_Main::connect_lookups() {
    // The postal code and the address of this screen: an office's name is
    // not taken, the caret goes to the end of the found address, a postal
    // code typed is never replaced, and the browser opens where the focus
    // is.
    const Address_Block_Options options{.browser_focus = Address_Block_Options::Browser_Focus::None,
                                        .office_name = false,
                                        .zip_moves_to_address = true,
                                        .keep_zip = true};
    destination_ = new Address_Block(this, Todoke_Block_Names(), options);
    orderer_ = new Address_Block(this, Tokuisaki_Block_Names(), options);
    destination_->On_Code_Left = [this] { Todoke_By_Code(); };
    orderer_->On_Code_Left = [this] { Tokuisaki_By_Code(); };

    for (QWidget* field : std::initializer_list<QWidget*>{In_TDCD, In_TDTEL2, In_TDTEL3, In_TDZIP, In_TDADDR, In_CNCD,
                                                          In_CNTEL2, In_CNTEL3, In_CNZIP, In_CNADDR})
        popup_on_focus(field);

    // The second and third phone parts list the side's entries that match.
    struct Side {
        int kind;
        In_Numeric* code;
        std::array<In_Numeric*, 2> parts;
    };
    for (const Side& s : {Side{1, In_TDCD, {In_TDTEL2, In_TDTEL3}}, Side{2, In_CNCD, {In_CNTEL2, In_CNTEL3}}}) {
        for (In_Numeric* part : s.parts) {
            connect(part, &In_Numeric::Change, this, Guarded(part, [this, s] { J_Tel_List_Show(s.kind); }));
            connect(part, &In_Numeric::KeyDown, this,
                    [this, s](int& key, int& shift) { Ignore_Failure([&] { J_Tel_List_Key(key, shift, s.code); }); });
        }
    }

    connect(Tsrc, &QPushButton::clicked, this, Guarded(Tsrc, [this] { Tsrc_Click(); }));
    connect(CNsrc, &QPushButton::clicked, this, Guarded(CNsrc, [this] { CNsrc_Click(); }));
    connect(Jsrc, &QPushButton::clicked, this, Guarded(Jsrc, [this] { Jsrc_Click(); }));
}

void J_Slip_Main::Todoke_Fill() {
    // The record as it was found fills the block (the fills run change
    // handlers of their own).
    const Todoke_Record d = Todoke_Rec;
    destination_->Fill({std::to_string(d.TDCD), d.TDNAME, d.TDZIP, d.TDADDR, {d.TDTEL1, d.TDTEL2, d.TDTEL3}});
}

void J_Slip_Main::Tokuisaki_Fill(bool method_always) {
    const Tokuisaki_Record c = Tokuisaki_Rec;
    orderer_->Fill({std::to_string(c.TSCD), c.TSNAME, c.TSZIP, c.TSADDR, {c.TSTEL1, c.TSTEL2, c.TSTEL3}});
    // A load by code takes the customer's collection method, whatever it
    // is; a pick sets only the method of a credit customer.
    if (!method_always && c.KSHOHO != Credit) return;
    Ignore_Failure([&] { In_KSHOHO->Set_Text(std::to_string(c.KSHOHO)); });
    Ignore_Failure([&] { L_KSHOHO->setText(QString::fromStdString(c.KSHOHONM)); });
}

void J_Slip_Main::Todoke_By_Code() {
    const std::int64_t code = To_Long(In_TDCD->Text());
    if (code == 0) return;
    Ignore_Failure([&] {
        Todoke_Load(code);
        if (Todoke_Rec.Found == Found) Todoke_Fill();
    });
}

void J_Slip_Main::Tokuisaki_By_Code() {
    const std::int64_t code = To_Long(In_CNCD->Text());
    if (code == 0) return;
    Ignore_Failure([&] {
        Tokuisaki_Load(code);
        if (Tokuisaki_Rec.Found == Found) Tokuisaki_Fill(true);
    });
}

void J_Slip_Main::Tsrc_Click() {
    In_TDCD->setFocus();
    // Only a pick fills the block: the record may still hold a destination
    // of an earlier lookup.
    if (B_Slip_Todoke::Pick() && Todoke_Rec.Found == Found) Todoke_Fill();
    In_TDCD->setFocus();
}

void J_Slip_Main::CNsrc_Click() {
    In_CNCD->setFocus();
    if (B_Slip_Tokuisaki::Pick() && Tokuisaki_Rec.Found == Found) Tokuisaki_Fill(false);
    In_CNCD->setFocus();
}

void J_Slip_Main::Jsrc_Click() {
    In_Youcd->setFocus();
    // The screen waits, hidden with its entries, until a shop is taken over
    // (the member detail writes it in by name and shows the screen again).
    hide();
    Meibo_Rec_Clear();
    Meibo_Rec.Caller_Form = this;
    Meibo_Rec.Todoke_Zip = Value_Text(Null_Conv(In_TDZIP->Text(), std::string()));
    Meibo_Rec.Todoke_Addr = Value_Text(Null_Conv(In_TDADDR->Text(), std::string()));
    J_MEIBO_Show();
}

}  // namespace orvane
