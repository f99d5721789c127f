// The slip kind and what follows from it: the kind's name, the colours of
// the destination's postal-code and address captions, and which detail
// frame the screen shows.

#include <QFrame>
#include <QLabel>

#include "app/core/data/master_lookup.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/records/screen_state.h"
#include "app/core/values/value_routines.h"
#include "app/slip_entry/b_slip_main.h"
#include "app/slip_entry/code_list_queries.h"
#include "app/slip_entry/slip_controls.h"
#include "platform/forms/colors.h"
#include "platform/forms/focus_events.h"

namespace orvane {

namespace pf = platform::forms;

// Connects the kind field's change and focus handlers and the KSHOHO change handler, each wrapped
// in Guarded for its control.
void B_Slip_Main::connect_slip_kind() {
    connect(In_DENKBN, &In_Numeric::Change, this, Guarded(In_DENKBN, [this] { In_DENKBN_Change(); }));
    pf::on_got_focus(In_DENKBN, Guarded(In_DENKBN, [this] { In_DENKBN_GotFocus(); }));
    pf::on_lost_focus(In_DENKBN, Guarded(In_DENKBN, [this] { In_DENKBN_LostFocus(); }));
    connect(In_KSHOHO, &In_Numeric::Change, this, Guarded(In_KSHOHO, [this] { Kshoho_Change(); }));
}

// Clearing the changed flag on entry means LostFocus acts only on an edit made during this visit.
void B_Slip_Main::In_DENKBN_GotFocus() {
    Fr_TDCN->hide();
    changed_.clear(In_DENKBN);
    Code_Field_Focus(In_DENKBN, L_DENKBN, code_list_queries::Urkbn);
}

void B_Slip_Main::In_DENKBN_Change() {
    changed_.set(In_DENKBN);
    // Relay slips need the destination's postal code and address.
    const std::string kind = In_DENKBN->Text();
    // A kind other than "0", "1" or "2", such as "" or "3", leaves both captions in their present
    // colour.
    std::optional<pf::OleColor> color;
    if (kind == "0")
        color = pf::kSystemButtonText;
    else if (kind == "1" || kind == "2")
        color = slip_controls::Caption_Red;
    if (color) {
        pf::set_foreground(L_Tdzip, *color);
        pf::set_foreground(L_Tdaddr, *color);
    }
}

void B_Slip_Main::In_DENKBN_LostFocus() {
    // Leaving the field unedited skips both the normalising and the lookup.
    if (!changed_.is_set(In_DENKBN)) return;
    // The text is normalised through To_Long, so "01" becomes "1". A failure there is ignored and
    // the lookup still runs.
    Ignore_Failure([&] { In_DENKBN->Set_Text(std::to_string(To_Long(In_DENKBN->Text()))); });
    Ignore_Failure([&] {
        if (Master_Get("URKBN", In_DENKBN->Text())) {
            L_DENKBN->setText(QString::fromStdString(Value_Text(Master_Result[0])));
            // The frames switch only for a kind found in the URKBN master; an unknown kind only
            // clears the name.
            Meisai_Visible();
        } else {
            L_DENKBN->clear();
        }
    });
}

void B_Slip_Main::Meisai_Visible() {
    const std::int64_t kind = To_Long(In_DENKBN->Text());
    // A kind outside 0–2 leaves the frames as they are. Kind 0 shows P_Meisai and kinds 1 and 2
    // show J_Meisai; only kind 2 shows the UCHINO field.
    if (kind < 0 || kind > 2) return;
    P_Meisai->setVisible(kind == 0);
    J_Meisai->setVisible(kind != 0);
    L_UCHINO->setVisible(kind == 2);
    In_UCHINO->setVisible(kind == 2);
}

}  // namespace orvane
