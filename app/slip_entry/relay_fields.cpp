// The relay detail of a relay order: quantity, unit, the goods amount with
// its tax, the relay fee, the expenses and the total. Amounts are edited as
// plain digits and shown with separators otherwise; leaving a changed
// amount recalculates the others, or is refused when it would take an
// amount beyond the money range. The directory button opens the relay
// member directory with the destination's area as a hint.

#include <QLabel>
#include <QPushButton>

#include "app/core/data/master_lookup.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/records/relay_records.h"
#include "app/core/records/screen_state.h"
#include "app/core/values/value_routines.h"
#include "app/slip_entry/b_slip_main.h"
#include "app/slip_entry/meibo_directory.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// The unit field is a sliver beside its name label until it has the focus;
// then it opens over the label's left part so that the code can be seen
// while typing.
constexpr int Unit_Open_Width = 615;
constexpr int Unit_Sliver_Width = 15;

void format_amount(In_Numeric* field) { field->Set_Text(Kingaku_Format(To_Currency(field->Text()))); }

}  // namespace

void B_Slip_Main::connect_relay_fields() {
    struct Amount {
        In_Numeric* field;
        bool from_total;
    };
    for (const Amount a :
         {Amount{In_JKIN, false}, Amount{In_JTESU, false}, Amount{In_JSHOKEIHI, false}, Amount{In_JTOTAL, true}}) {
        // The plain digits are not a change of the user's.
        pf::on_got_focus(a.field, Guarded(a.field, [this, a] {
                             Show_Plain_Amount(a.field);
                             changed_.clear(a.field);
                             relay_amount_before_ = a.field->Text();
                         }));
        pf::on_lost_focus(a.field, Guarded(a.field, [this, a] { Relay_Amount_LostFocus(a.field, a.from_total); }));
    }
    // The quantity recalculates nothing when left.
    pf::on_got_focus(In_JSU, Guarded(In_JSU, [this] { Show_Plain_Amount(In_JSU); }));
    pf::on_lost_focus(In_JSU, Guarded(In_JSU, [this] { format_amount(In_JSU); }));

    pf::on_got_focus(In_JTANI, Guarded(In_JTANI, [this] { In_JTANI_Geometry(true); }));
    pf::on_lost_focus(In_JTANI, Guarded(In_JTANI, [this] { In_JTANI_LostFocus(); }));

    connect(Jsrc, &QPushButton::clicked, this, [this] { Jsrc_Click(); });
}

void B_Slip_Main::Relay_Amount_LostFocus(In_Numeric* field, bool from_total) {
    if (changed_.is_set(field))
        Ignore_Failure([&] {
            // An amount beyond the money range, typed or resulting, leaves
            // every field as it was.
            if (JTotal_Calc(from_total)) return;
            field->Set_Text(relay_amount_before_);
            Money_Refused(field);
        });
    Ignore_Failure([&] { format_amount(field); });
}

void B_Slip_Main::In_JTANI_Geometry(bool focused) {
    const pf::TwipsRect label = pf::geometry_twips(L_JTANI);
    if (focused) {
        pf::set_geometry_twips(In_JTANI, label.left, label.top, Unit_Open_Width, label.height);
        In_JTANI->raise();
    } else {
        pf::set_geometry_twips(In_JTANI, label.left - Unit_Sliver_Width, label.top, Unit_Sliver_Width, label.height);
    }
}

void B_Slip_Main::In_JTANI_LostFocus() {
    Ignore_Failure([&] { In_JTANI_Geometry(false); });
    if (!changed_.is_set(In_JTANI)) return;
    Ignore_Failure([&] {
        Master_Get("TANI", To_Long(In_JTANI->Text()));
        L_JTANI->setText(QString::fromStdString(Value_Text(Master_Result[0])));
    });
}

}  // namespace orvane
