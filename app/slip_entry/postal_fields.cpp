// The postal codes and addresses of both blocks: a postal code fills the
// address (and, for a large office's own code, the name), an address fills
// the postal code, and the postal-code browser fills both. A code that is
// not found, or a choice that is cancelled, leaves the fields as they are.

#include <QPushButton>

#include "app/core/ignore_failure.h"
#include "app/core/value_routines.h"
#include "app/core/zip_records.h"
#include "app/masters/zip_lookup.h"
#include "app/slip_entry/b_slip_main.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/keys.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// The fields select their whole text on focus; the caret goes to its end
// instead, so that typing continues the address.
void caret_to_end() { pf::send_key(Qt::Key_Right); }

}  // namespace

void B_Slip_Main::connect_postal_fields() {
    pf::on_lost_focus(In_TDZIP, Guarded(In_TDZIP, [this] { Zip_LostFocus(In_TDZIP, In_TDADDR, In_TDNAME); }));
    pf::on_lost_focus(In_CNZIP, Guarded(In_CNZIP, [this] { Zip_LostFocus(In_CNZIP, In_CNADDR, In_CNNAME); }));
    pf::on_lost_focus(In_TDADDR, Guarded(In_TDADDR, [this] { Addr_LostFocus(In_TDADDR, In_TDZIP); }));
    pf::on_lost_focus(In_CNADDR, Guarded(In_CNADDR, [this] { Addr_LostFocus(In_CNADDR, In_CNZIP); }));
    connect(TZsrc, &QPushButton::clicked, this,
            Guarded(TZsrc, [this] { Zip_Search_Click(TZsrc, In_TDZIP, In_TDADDR); }));
    connect(CZsrc, &QPushButton::clicked, this,
            Guarded(CZsrc, [this] { Zip_Search_Click(CZsrc, In_CNZIP, In_CNADDR); }));
}

void B_Slip_Main::Zip_LostFocus(InText* zip, InText_Multi* addr, InText_Multi* name) {
    if (Is_Blank(zip->Text()) || !changed_.is_set(zip)) return;
    // A postal code the lookup does not take leaves the shared record as an
    // earlier lookup left it; its office name must not reach this block.
    Zip_Rec.Office_Name.clear();
    Ignore_Failure([&] { addr->Set_Text(Zip_To_Addr(zip->Text(), addr->Text())); });
    Ignore_Failure([&] {
        if (!Zip_Rec.Office_Name.empty()) name->Set_Text(Zip_Rec.Office_Name);
    });
    Ignore_Failure([] { caret_to_end(); });
}

void B_Slip_Main::Addr_LostFocus(InText_Multi* addr, InText* zip) {
    if (!changed_.is_set(addr)) return;
    Ignore_Failure([&] { zip->Set_Text(Addr_To_Zip(addr->Text(), zip->Text())); });
}

void B_Slip_Main::Zip_Search_Click(QPushButton* button, InText* zip, InText_Multi* addr) {
    zip->setFocus();
    button->setEnabled(false);
    try {
        Zip_List_Open();
    } catch (...) {
        button->setEnabled(true);
        throw;
    }
    // The picked entry is the last of the candidates; a count outside the
    // lists picks nothing.
    const std::int64_t at = Zip_Rec.Count - 1;
    if (Zip_Rec.Chosen && at >= 0 && at < static_cast<std::int64_t>(Zip_Rec.Zip_List.size())) {
        zip->Set_Text(Zip_Rec.Zip_List[static_cast<std::size_t>(at)]);
        addr->Set_Text(Zip_Rec.Addr_List[static_cast<std::size_t>(at)]);
        addr->setFocus();
        caret_to_end();
    }
    button->setEnabled(true);
}

}  // namespace orvane
