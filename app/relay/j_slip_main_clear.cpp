// The relay order screen back to its presets: the whole screen, or only
// the destination or the orderer block.

#include <stdexcept>

#include "app/core/data/master_lookup.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/records/screen_state.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/values/value_routines.h"
#include "app/relay/j_slip_clear.h"
#include "app/relay/j_slip_main.h"
#include "platform/forms/control_text.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// The settings the presets take, with the name of kind 10 when the kinds
// of goods hold it.
relay::J_Clear_Settings clear_settings() {
    relay::J_Clear_Settings s{System_Rec.Kshoho, System_Rec.KshohoNm, System_Rec.JTESU, std::nullopt};
    Ignore_Failure([&] {
        if (Master_Get("HINSHU", std::string("10"))) s.Hinshu10 = Value_Text(Master_Result[0]);
    });
    return s;
}

}  // namespace

void J_Slip_Main::J_Slip_Clear(int mode) {
    if (mode < 0 || mode > 2) return;
    relay::J_Slip_Entry presets;
    relay::J_Slip_Clear(mode, presets, tables_, mode == 1 ? relay::J_Clear_Settings{} : clear_settings());
    for (const auto& [name, text] : presets.text)
        Ignore_Failure([&, &name = name, &text = text] {
            QWidget* control = this->control(name);
            if (!control) throw std::logic_error("no control " + name);
            pf::set_control_text(control, text);
        });
    if (mode == 1) In_TDCD->setFocus();
    if (mode == 2) In_CNCD->setFocus();
    if (mode != 0) return;
    // The purpose's name as the label shows it, not the field for another
    // purpose's name; then the single order with its choices, which ends in
    // the destination's code.
    Purpose_Name_Show(false);
    Ckeitai_Click(0);
}

}  // namespace orvane
