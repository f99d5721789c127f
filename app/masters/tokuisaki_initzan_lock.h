#pragma once
// The lock of a customer's opening balance (導入時残, InitZan) on the detail
// screen: once a close has taken it over (this program's close notes it in
// INITZANFLG; an older installation's left the customer's month rows), the
// month rows carry it on and it is no longer changed there. The screen
// decides it as it opens, and the save again as it writes.

#include <cstdint>
#include <string>

#include "app/core/messages/changed_since.h"

namespace platform::db {
class Database;
}

namespace orvane {

// Whether the opening balance of customer `code` is locked, read from
// DATA.mdb and OldDATA.mdb now. A file that cannot be read locks it (the
// log says why): a balance taken over is never changed unseen.
bool Tokuisaki_Initzan_Locked(std::int64_t code);

// Inside the save's transaction on `data` (the archive attached as
// Attached_Archive): refuses (Master_Refused, Initzan_Taken_Over_Message)
// an opening balance `initzan` other than the stored one for a customer a
// close has taken it over from meanwhile.
void Tokuisaki_Initzan_Refuse_Taken_Over(platform::db::Database& data, std::int64_t code, std::int64_t initzan);

inline const std::string Initzan_Taken_Over_Message =
    Gone_Since_Message("この得意先の導入時残", "変更", "月締めで繰り越された") + "登録していません。";

}  // namespace orvane
