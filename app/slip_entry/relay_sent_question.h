#pragma once
// The question before a send takes slips the relay site already holds an
// order for: each named with the site's relay number, those that received
// their result after the screen showed them said so. はい sends them too;
// いいえ leaves them out, and the other slips of the send still go; Escape
// stops the whole send. はい makes a second order at the site, so the
// focus starts on いいえ: Enter never sends them again.

#include <cstdint>
#include <string>
#include <vector>

#include "app/slip_entry/relay_slip_state.h"

class QWidget;

namespace orvane {

// A slip named with the site's relay number: "3001（JFTD伝票番号 J-3001）",
// "なし" in place of a blank number.
std::string Relay_Slip_Named(std::int64_t dno, const std::string& site_number);

// The question about `held`, the slips of a send that the site holds an
// order for, as the send found them; of those, `since` received their result
// after the screen showed them. `others`: the send holds other slips too.
std::string Relay_Sent_Question(const std::vector<Relay_Slip_State>& held, const std::vector<std::int64_t>& since,
                                bool others);

// What the shop answered.
struct Relay_Sent_Answer {
    bool stopped = false;                // nothing of the send goes
    std::vector<std::int64_t> left_out;  // these stay out, the others go
};

// Asks (above `target`) before the slips of `chosen` that the site holds an
// order for (Relay_Site_Holds) go again; `shown` is the group as the screen
// showed it (none: the send's own list, as the batch screen shows it).
// Nothing stopped or left out when nothing was asked or the shop said はい.
Relay_Sent_Answer Relay_Ask_Before_Sending_Again(const std::vector<Relay_Slip_State>& chosen,
                                                 const std::vector<Relay_Slip_State>* shown, QWidget* target);

}  // namespace orvane
