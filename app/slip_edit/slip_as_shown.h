#pragma once
// A slip as the correction screen showed it, and whether it may still be
// corrected or deleted at the moment the screen writes.
//
// The screen reads the slip's header and lines when it loads the slip; the
// update and the delete read them again inside their transaction, before
// they write anything. The relay send's own columns (relay number, open key
// and day sent) are left out: the slip's relay state (relay_slip_state.h)
// holds them for the sent-state switch, the delete and the sends, and a
// result another send wrote is no correction of the slip.
//
// Either write is refused (Slip_Refused, nothing written) when, since the
// screen showed the slip:
// - another terminal corrected it (header or lines);
// - it left DATA.mdb: deleted, or moved into the archive by an invoice or a
//   month-end close;
// - a month-end close took its month while it is a credit slip: such a
//   slip may no longer change (the slip list opens it read-only).

#include <cstdint>
#include <string>

#include "app/core/data/shown_rows.h"
#include "app/core/messages/changed_since.h"

namespace platform::db {
class Database;
}

namespace orvane {

struct Slip_As_Shown {
    Shown_Rows header;
    Shown_Rows lines;
};

// Slip `dno` of `data` as it is now. DbError when it cannot be read.
Slip_As_Shown Slip_As_Shown_Read(platform::db::Database& data, std::int64_t dno);

// The messages of a slip corrected since it was shown.
inline const std::string Slip_Corrected_Since_Message = Changed_Since_Message("この伝票", "訂正", "訂正");
inline const std::string Slip_Delete_Corrected_Since_Message = Changed_Since_Message("この伝票", "削除", "訂正");
// A slip no longer in DATA.mdb that the archive holds now.
inline constexpr const char* Slip_Archived_Since_Message =
    "この伝票は、画面に表示した後に請求または月締めで確定したため、訂正も削除もできません。";
// A credit slip whose month was closed since it was shown.
inline constexpr const char* Slip_Month_Closed_Message = "この伝票は月締処理済の掛売上のため、訂正も削除もできません。";

// Whether slip `dno` of `data` is a credit slip of the month closed last,
// as the settings row holds it now.
bool Slip_In_Closed_Month_Now(platform::db::Database& data, std::int64_t dno);

// Inside the write's transaction on `data`, before anything is written:
// raises Slip_Refused when slip `dno` is no longer as `shown` showed it
// (`corrected` is the message of a correction made since; a slip gone from
// DATA.mdb is named archived or, with `gone`, deleted) or when it is a
// credit slip of the month closed last (read from the settings row now).
void Slip_Refuse_Changed_Since(platform::db::Database& data, std::int64_t dno, const Slip_As_Shown& shown,
                               const std::string& corrected, const std::string& gone);

}  // namespace orvane
