#pragma once
// A customer as the detail screen showed it, for its save and its delete.
//
// The screen's columns are those it shows and writes back. The balance ZAN
// is not one of them: every slip and payment of the customer recomputes it
// on whichever terminal they are saved, and the save recomputes it too. Nor
// is SMDATE, which only the invoice run writes, nor INITZANFLG, the note a
// month-end close writes as it takes the opening balance over: a save
// after such a close is refused only when it changes the opening balance
// (Tokuisaki_Initzan_Refuse_Taken_Over), its other edits are stored. The
// delete also holds the customer's slips in DATA.mdb as they were: it takes
// them with it, and a slip another terminal entered meanwhile is not to go
// unseen.

#include <cstdint>
#include <string>

#include "app/core/data/shown_rows.h"
#include "app/core/messages/changed_since.h"

namespace platform::db {
class Database;
}

namespace orvane {

struct Tokuisaki_As_Shown {
    Shown_Rows customer;
    Shown_Rows slips;
};

// Customer `code` of `data` as it is now. DbError when it cannot be read.
Tokuisaki_As_Shown Tokuisaki_As_Shown_Read(platform::db::Database& data, std::int64_t code);

inline const std::string Tokuisaki_Changed_Message = Changed_Since_Message("この得意先", "登録");
inline const std::string Tokuisaki_Gone_Message = Gone_Since_Message("この得意先", "登録");
inline const std::string Tokuisaki_Delete_Changed_Message = Changed_Since_Message("この得意先または伝票", "削除");
inline const std::string Tokuisaki_Delete_Gone_Message = Deleted_Since_Message("この得意先");
// A credit customer that has credit slips or a balance since the screen
// let its collection method be changed.
inline constexpr const char* Kshoho_Locked_Message = "掛売上または売掛残があるため、回収方法は変更できません。";

}  // namespace orvane
