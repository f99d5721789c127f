#pragma once
// The relay state of a slip as a screen showed it: its relay number (CDNO)
// and the day it was sent (SSDATE, Null while unsent). A screen that shows
// relay slips and later sends them hands the send this state, so that a
// slip another terminal or screen sent meanwhile is told apart from one
// the shop chose to send again.

#include <cstdint>
#include <vector>

#include "platform/db/database.h"

namespace orvane {

struct Relay_Slip_State {
    std::int64_t dno = 0;
    platform::db::Value cdno;
    platform::db::Value ssdate;
};

// Whether the slip had been sent (SSDATE holds a date).
bool Relay_Slip_Sent(const Relay_Slip_State& slip);

// Whether the site holds an order for the slip: it has the site's relay
// number or a day sent. A slip turned back to unsent keeps its number, and
// the site its order.
bool Relay_Site_Holds(const Relay_Slip_State& slip);

// Whether `now` carries a result of the site that `shown` did not: a relay
// number, or a day sent, other than the one shown.
bool Relay_Result_Since(const Relay_Slip_State& now, const Relay_Slip_State& shown);

// Whether two states hold the same relay number and day sent.
bool Relay_Same_State(const Relay_Slip_State& a, const Relay_Slip_State& b);

// The slips a send of group n takes, as they are now in DATA.mdb: those of
// the one-case group (UCHINO = n) and slip n itself, in number order.
// Database failures raise platform::db::DbError.
std::vector<Relay_Slip_State> Relay_Group_State(platform::db::Database& data, std::int64_t n);

// The slips of `now` that carry a result `shown` did not show
// (Relay_Result_Since): sent since (another send took them), or the site
// holds them and they were not shown at all. In number order.
std::vector<std::int64_t> Relay_Sent_Since(const std::vector<Relay_Slip_State>& now,
                                           const std::vector<Relay_Slip_State>& shown);

}  // namespace orvane
