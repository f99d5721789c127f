#pragma once
// Which of the slips chosen for a send go, decided at the moment the send
// records them and under the same write lock, so that what another
// terminal did since the slips were chosen counts and two sends at the
// same moment cannot both take a slip:
//
// - a slip deleted since it was chosen, or no longer a relay slip (URKBN
//   0), does not go;
// - a slip that has received a result since it was chosen (a relay number
//   or a day sent other than when chosen) does not go: another send took
//   it, and the site holds its order;
// - a slip recorded by a send whose outcome is not known (still running,
//   or ended without an answer) goes only when the shop, asked about those
//   very sends, said so, and is left out when it said no; a slip not asked
//   about yet, or recorded again by a send that came after the question,
//   stops the decision, with nothing written, so that the shop can be
//   asked;
// - every other slip goes, its order made from the slip as it is now (a
//   correction made since it was chosen goes with it), and is recorded as
//   sent with an outcome not known yet before the transaction ends.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/relay/hachu_request.h"
#include "app/relay/hachu_unconfirmed.h"
#include "app/slip_entry/relay_slip_state.h"
#include "platform/db/database.h"

namespace orvane {

// A slip chosen for a send, with its relay number and day sent as they
// were when it was chosen (Null when it had not been sent).
using Hachu_Chosen = Relay_Slip_State;

// What the shop answered about slips recorded by other sends: for each
// slip, the record rows it was shown when it was asked.
struct Hachu_Resend_Answers {
    std::map<std::int64_t, std::set<std::int64_t>> resend;     // send them again
    std::map<std::int64_t, std::set<std::int64_t>> kept_back;  // leave them out
};

// A slip recorded by another send that the shop is to be asked about.
struct Hachu_Held {
    std::int64_t dno = 0;
    Hachu_Record record;
};

struct Hachu_Send_Decision {
    std::set<std::int64_t> going;         // recorded now, to be posted
    std::vector<Hachu_Members> orders;    // their orders, from the slips as they are, in the order chosen
    Hachu_Send_Marks marks;               // the rows written for them
    std::vector<std::int64_t> withdrawn;  // deleted, or turned own-shop, since chosen: not posted
    std::vector<std::int64_t> answered;   // a result came since they were chosen: not posted
    std::vector<Hachu_Held> held;         // recorded by another send, not asked about: nothing written
    std::vector<std::int64_t> kept_back;  // recorded by another send, the shop said no
};

// One transaction (BEGIN IMMEDIATE); the orders are made on `today`
// (yyyy-mm-dd). When `held` is not empty nothing was written and nothing
// may be posted. DbError when the transaction fails: then nothing was
// written either.
Hachu_Send_Decision Hachu_Send_Decide(platform::db::Database& data, const std::vector<Hachu_Chosen>& chosen,
                                      const Hachu_Resend_Answers& answers, const std::string& today);

}  // namespace orvane
