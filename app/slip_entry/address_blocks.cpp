// The two address blocks of the slip: the delivery destination and the
// orderer (the billed customer). A code fills its block from the master,
// the small buttons clear a block, copy the other block into it, or pick
// from the master's picker. Nothing here shows a message: whether a block
// agrees with its master is decided when the slip is saved.

#include <QPushButton>

#include "app/core/customer_records.h"
#include "app/core/ignore_failure.h"
#include "app/core/value_routines.h"
#include "app/masters/todoke_load.h"
#include "app/masters/tokuisaki_load.h"
#include "app/slip_entry/b_slip_main.h"
#include "app/slip_entry/b_slip_todoke.h"
#include "app/slip_entry/b_slip_tokuisaki.h"
#include "platform/forms/focus_events.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

QString qstr(const std::string& text) { return QString::fromStdString(text); }

// A field's text trimmed, as a copy takes it.
std::string trimmed(const pf::BoxControl* field) { return Value_Text(Null_Conv(field->Text(), std::string())); }

// The button is disabled while its picker is open, and enabled again
// however the picker ends.
class Disabled_While {
public:
    explicit Disabled_While(QPushButton* button) : button_(button) { button_->setEnabled(false); }
    ~Disabled_While() { button_->setEnabled(true); }
    Disabled_While(const Disabled_While&) = delete;
    Disabled_While& operator=(const Disabled_While&) = delete;

private:
    QPushButton* button_;
};

}  // namespace

void B_Slip_Main::connect_address_blocks() {
    pf::on_lost_focus(In_TDCD, Guarded(In_TDCD, [this] { In_TDCD_LostFocus(); }));
    pf::on_lost_focus(In_CNCD, Guarded(In_CNCD, [this] { In_CNCD_LostFocus(); }));

    connect(Tclr, &QPushButton::clicked, this, Guarded(Tclr, [this] { Tclr_Click(); }));
    connect(Cclr, &QPushButton::clicked, this, Guarded(Cclr, [this] { Cclr_Click(); }));
    connect(Tcpy, &QPushButton::clicked, this, Guarded(Tcpy, [this] { Tcpy_Click(); }));
    connect(Ccpy, &QPushButton::clicked, this, Guarded(Ccpy, [this] { Ccpy_Click(); }));
    connect(Tsrc, &QPushButton::clicked, this, Guarded(Tsrc, [this] { Tsrc_Click(); }));
    connect(CNsrc, &QPushButton::clicked, this, Guarded(CNsrc, [this] { CNsrc_Click(); }));
    connect_postal_fields();
}

void B_Slip_Main::Todoke_Fill() {
    // The fills below run change handlers that may look up again; the
    // record as it was found is what fills the block.
    const Todoke_Record d = Todoke_Rec;
    In_TDCD->Set_Text(std::to_string(d.TDCD));
    In_TDNAME->Set_Text(d.TDNAME);
    In_TDZIP->Set_Text(d.TDZIP);
    In_TDADDR->Set_Text(d.TDADDR);
    In_TDTEL1->Set_Text(d.TDTEL1);
    In_TDTEL2->Set_Text(d.TDTEL2);
    In_TDTEL3->Set_Text(d.TDTEL3);
    In_TDBIKO->Set_Text(d.TDBIKO);
}

void B_Slip_Main::Tokuisaki_Fill() {
    const Tokuisaki_Record c = Tokuisaki_Rec;
    In_CNCD->Set_Text(std::to_string(c.TSCD));
    In_CNNAME->Set_Text(c.TSNAME);
    In_CNZIP->Set_Text(c.TSZIP);
    In_CNADDR->Set_Text(c.TSADDR);
    In_CNTEL1->Set_Text(c.TSTEL1);
    In_CNTEL2->Set_Text(c.TSTEL2);
    In_CNTEL3->Set_Text(c.TSTEL3);
    In_KSHOHO->Set_Text(std::to_string(c.KSHOHO));
    L_KSHOHO->setText(qstr(c.KSHOHONM));
    In_SKHOHO->Set_Text(std::to_string(c.SKHOHO));
    L_SKHOHO->setText(qstr(c.SKHOHONM));
    In_KZHOHO->Set_Text(std::to_string(c.KZHOHO));
    L_KZHOHO->setText(qstr(c.KZHOHONM));
    In_SIME->Set_Text(std::to_string(c.SIME));
    L_SIME->setText(qstr(c.SIME_BIKO));
}

void B_Slip_Main::In_TDCD_LostFocus() {
    if (!changed_.is_set(In_TDCD)) return;
    const std::int64_t code = To_Long(In_TDCD->Text());
    if (code == 0) return;
    // An unknown code keeps what was typed.
    Ignore_Failure([&] {
        Todoke_Load(code);
        if (Todoke_Rec.Found) Todoke_Fill();
    });
}

void B_Slip_Main::In_CNCD_LostFocus() {
    if (!changed_.is_set(In_CNCD)) return;
    const std::int64_t code = To_Long(In_CNCD->Text());
    if (code == 0) {
        Ignore_Failure([&] { Tokuisaki_Item_Visible(); });
        return;
    }
    Ignore_Failure([&] {
        Tokuisaki_Load(code);
        if (Tokuisaki_Rec.Found) Tokuisaki_Fill();
    });
    Ignore_Failure([&] { Tokuisaki_Item_Visible(); });
    Ignore_Failure([&] { Kingaku_Calc(); });
}

void B_Slip_Main::Tclr_Click() {
    // The remarks stay.
    for (pf::BoxControl* f : std::initializer_list<pf::BoxControl*>{In_TDCD, In_TDZIP, In_TDADDR, In_TDNAME, In_TDTEL1,
                                                                    In_TDTEL2, In_TDTEL3})
        f->Set_Text("");
    In_TDCD->setFocus();
}

void B_Slip_Main::Cclr_Click() {
    // The terms stay; their visibility follows the now empty code.
    for (pf::BoxControl* f : std::initializer_list<pf::BoxControl*>{In_CNCD, In_CNZIP, In_CNADDR, In_CNNAME, In_CNTEL1,
                                                                    In_CNTEL2, In_CNTEL3})
        f->Set_Text("");
    In_CNCD->setFocus();
    Tokuisaki_Item_Visible();
}

void B_Slip_Main::Tcpy_Click() {
    // A copied block is a new one: its code is emptied first.
    In_TDCD->Set_Text("");
    In_TDZIP->Set_Text(trimmed(In_CNZIP));
    In_TDADDR->Set_Text(trimmed(In_CNADDR));
    In_TDNAME->Set_Text(trimmed(In_CNNAME));
    In_TDTEL1->Set_Text(trimmed(In_CNTEL1));
    In_TDTEL2->Set_Text(trimmed(In_CNTEL2));
    In_TDTEL3->Set_Text(trimmed(In_CNTEL3));
    In_TDCD->setFocus();
}

void B_Slip_Main::Ccpy_Click() {
    In_CNCD->Set_Text("");
    In_CNZIP->Set_Text(trimmed(In_TDZIP));
    In_CNADDR->Set_Text(trimmed(In_TDADDR));
    In_CNNAME->Set_Text(trimmed(In_TDNAME));
    In_CNTEL1->Set_Text(trimmed(In_TDTEL1));
    In_CNTEL2->Set_Text(trimmed(In_TDTEL2));
    In_CNTEL3->Set_Text(trimmed(In_TDTEL3));
    In_CNCD->setFocus();
}

void B_Slip_Main::Tsrc_Click() {
    In_TDCD->setFocus();
    Disabled_While busy(Tsrc);
    // Only a pick fills the block: the shared record may still hold a
    // destination of an earlier lookup.
    if (B_Slip_Todoke::Pick() && Todoke_Rec.Found) Todoke_Fill();
}

void B_Slip_Main::CNsrc_Click() {
    In_CNCD->setFocus();
    Disabled_While busy(CNsrc);
    if (B_Slip_Tokuisaki::Pick() && Tokuisaki_Rec.Found) Tokuisaki_Fill();
    Tokuisaki_Item_Visible();
    Kingaku_Calc();
}

}  // namespace orvane
