#pragma once
// The fourteen print switches of the pre-printed three-part slip: the one
// row of M_SYSTEM_NOHINSHO in DATA.mdb, stored inverted (0 the block is
// printed, 1 it is left blank). The screen shows them as ticks (1 prints);
// Flag_Invert converts both ways, so a stored value other than 0 and 1
// shows as ticked and is saved back as 0.

#include <array>
#include <optional>
#include <string>

#include "app/core/data/shown_rows.h"
#include "app/core/messages/changed_since.h"

namespace platform::db {
class Database;
}

namespace orvane {

// The switches in column order: copy 1 (invoice) TD, CN, TM, KZ, KN; copy 2
// (delivery note) the same; copy 3 (goods receipt, no amounts) TD, CN, TM, KZ.
inline constexpr int Preprinted_Switch_Count = 14;
inline constexpr std::array<const char*, Preprinted_Switch_Count> Preprinted_Switch_Columns{
    "TD_PRINT1", "CN_PRINT1", "TM_PRINT1", "KZ_PRINT1", "KN_PRINT1", "TD_PRINT2", "CN_PRINT2",
    "TM_PRINT2", "KZ_PRINT2", "KN_PRINT2", "TD_PRINT3", "CN_PRINT3", "TM_PRINT3", "KZ_PRINT3",
};

// The switches as the screen shows them: 1 the block is printed, 0 not.
using Preprinted_Switches = std::array<int, Preprinted_Switch_Count>;

// The stored row as ticks; nothing when the table has no row.
std::optional<Preprinted_Switches> Preprinted_Switches_Load(platform::db::Database& db);
// The stored row as the screen shows it (none when the table is empty).
Shown_Rows Preprinted_Switches_As_Shown_Read(platform::db::Database& db);

inline const std::string Preprinted_Switches_Changed_Message = Changed_Since_Message("納品書レイアウト", "登録");

// Writes the ticks inverted into the first row, or adds the row when the
// table is empty (one transaction). `as_shown`, when given, is the row as
// the screen showed it: a row another terminal saved since is refused with
// nothing written (Settings_Refused); afterwards it holds the row as this
// save left it.
void Preprinted_Switches_Save(platform::db::Database& db, const Preprinted_Switches& shown,
                              Shown_Rows* as_shown = nullptr);

}  // namespace orvane
