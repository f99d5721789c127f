// The two address blocks of the slip: the delivery destination and the
// orderer (the billed customer). The shared address block does the postal
// codes, addresses and the postal-code browser, the shared telephone search
// the phone numbers; here a code fills its block from the master, and the
// small buttons clear a block, copy the other block into it, or pick from
// the master's picker. Nothing here shows a
// message: whether a block agrees with its master is decided when the slip
// is saved.

#include <QPushButton>

#include "app/core/messages/ignore_failure.h"
#include "app/core/records/customer_records.h"
#include "app/core/screens/disabled_while.h"
#include "app/core/values/value_routines.h"
#include "app/masters/address_block.h"
#include "app/masters/tel_search.h"
#include "app/masters/todoke_load.h"
#include "app/masters/tokuisaki_load.h"
#include "app/slip_entry/b_slip_main.h"
#include "app/slip_entry/b_slip_todoke.h"
#include "app/slip_entry/b_slip_tokuisaki.h"
#include "app/slip_entry/found_address.h"

namespace orvane {

void B_Slip_Main::connect_address_blocks() {
    Address_Blocks_Make({});

    connect(Tclr, &QPushButton::clicked, this, Guarded(Tclr, [this] { Tclr_Click(); }));
    connect(Cclr, &QPushButton::clicked, this, Guarded(Cclr, [this] { Cclr_Click(); }));
    connect(Tcpy, &QPushButton::clicked, this, Guarded(Tcpy, [this] { Tcpy_Click(); }));
    connect(Ccpy, &QPushButton::clicked, this, Guarded(Ccpy, [this] { Ccpy_Click(); }));
    connect(Tsrc, &QPushButton::clicked, this, Guarded(Tsrc, [this] { Tsrc_Click(); }));
    connect(CNsrc, &QPushButton::clicked, this, Guarded(CNsrc, [this] { CNsrc_Click(); }));
}

void B_Slip_Main::connect_tel_search() {
    // The candidate frame stands under the blocks, at the left for the
    // destination and further right for the orderer.
    tel_search_ = new Tel_Search(this);
    tel_search_->Add_Block({destination_, Tel_Master::Todoke, 60, 4080, [this] { Todoke_Fill(); }});
    tel_search_->Add_Block({orderer_, Tel_Master::Tokuisaki, 1860, 4080, [this] {
                                Tokuisaki_Fill();
                                Tokuisaki_Item_Visible();
                            }});
}

void B_Slip_Main::Tcpy_Click() {
    // The remarks stay.
    destination_->Copy_From(*orderer_);
    In_TDCD->setFocus();
}

void B_Slip_Main::Ccpy_Click() {
    // The terms and their visibility stay.
    orderer_->Copy_From(*destination_);
    In_CNCD->setFocus();
}

void B_Slip_Main::CNsrc_Click() {
    In_CNCD->setFocus();
    Disabled_While busy(CNsrc);
    if (B_Slip_Tokuisaki::Pick() && Tokuisaki_Rec.Found) Tokuisaki_Fill();
    Tokuisaki_Item_Visible();
    Kingaku_Calc();
}

}  // namespace orvane
