#pragma once
// Which of the slips chosen for a send go, decided at the moment the send
// records them and under the same write lock, so that what another
// terminal did since the slips were chosen counts and two sends at the
// same moment cannot both take a slip:
//
// - a slip that has received a result since it was chosen (SSDATE and
//   CDNO no longer as they were when chosen) does not go: another send
//   took it;
// - a slip recorded by a send whose outcome is not known (still running,
//   or ended without an answer) goes only when the shop, asked, said so,
//   and is left out when it said no; a slip not asked about yet stops the
//   decision, with nothing written, so that the shop can be asked;
// - every other slip goes, and is recorded as sent with an outcome not
//   known yet before the transaction ends.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/relay/hachu_unconfirmed.h"
#include "platform/db/database.h"

namespace orvane {

// A slip chosen for a send, with its relay number and day sent as they
// were when it was chosen (Null when it had not been sent).
struct Hachu_Chosen {
    std::int64_t dno = 0;
    platform::db::Value cdno;
    platform::db::Value ssdate;
};

// What the shop answered about slips recorded by another send.
struct Hachu_Resend_Answers {
    std::set<std::int64_t> resend;     // send them again
    std::set<std::int64_t> kept_back;  // leave them out
};

struct Hachu_Send_Decision {
    std::set<std::int64_t> going;         // recorded now, to be posted
    Hachu_Send_Marks marks;               // the rows written for them
    std::vector<std::int64_t> answered;   // a result came since they were chosen: not posted
    std::vector<std::int64_t> held;       // recorded by another send, not asked about: nothing written
    std::vector<std::int64_t> kept_back;  // recorded by another send, the shop said no
};

// One transaction (BEGIN IMMEDIATE). When `held` is not empty nothing was
// written and nothing may be posted. DbError when the transaction fails:
// then nothing was written either.
Hachu_Send_Decision Hachu_Send_Decide(platform::db::Database& data, const std::vector<Hachu_Chosen>& chosen,
                                      const Hachu_Resend_Answers& answers);

}  // namespace orvane
