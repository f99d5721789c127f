// The relay order screen's entry check: the ordered rules over the
// screen's texts, their messages in the error box above the register
// button, the two questions above it, and the focus on the failing field.
// The check stores nothing; it only writes the two quiet adjustments (the
// quantity, an empty to-date) back onto the screen.

#include <QLabel>

#include "app/core/messages/dialogs.h"
#include "app/core/messages/yes_no_question.h"
#include "app/core/screens/in_text.h"
#include "app/core/values/date_routines.h"
#include "app/relay/j_slip_check_lookups.h"
#include "app/relay/j_slip_main.h"
#include "platform/forms/control_text.h"
#include "platform/forms/picture_button.h"
#include "platform/log/log.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// Said when a database the check reads cannot be read; the entry stays.
constexpr const char* Lookup_Failed = "データベースを読めないため確認できませんでした。";

}  // namespace

bool J_Slip_Main::J_Slip_Check() {
    relay::J_Slip_Entry entry = Entry();
    // What a rule adjusted reaches the screen before any message or question.
    const auto adjust = [&] {
        for (const char* name : {"In_JSU", "In_HTDATET"})
            if (QWidget* field = control(name); field && pf::control_text(field) != entry.get(name))
                pf::set_control_text(field, entry.get(name));
    };
    const auto ask = [&](const std::string& question) {
        adjust();
        return Msg_Dialog_Yes("確認", question, B1, Yes_Is::Safe);
    };

    relay::J_Slip_Outcome outcome;
    try {
        outcome = relay::J_Slip_Rules(entry, relay::J_Slip_Db_Lookups(ask), Today());
    } catch (const std::exception& e) {
        adjust();
        platform::log::write("relay", std::string("J_Slip_Check: ") + e.what());
        std::string message = Lookup_Failed;
        Err_Dialog_Show(message, B1, Place_Above_Left_Aligned);
        return false;
    }
    adjust();
    if (!outcome.message.empty()) {
        std::string message = outcome.message;
        Err_Dialog_Show(message, B1, Place_Above_Left_Aligned);
    }
    if (!outcome.focus.empty()) Focus_Field(outcome.focus);
    return outcome.passed;
}

void J_Slip_Main::Focus_Field(const std::string& name) {
    QWidget* field = control(name);
    if (!field) return;
    // The purpose's own name is typed where the label stands.
    if (field == In_Yotonm && In_Yotonm->isHidden()) Purpose_Name_Show(true);
    field->setFocus();
}

}  // namespace orvane
