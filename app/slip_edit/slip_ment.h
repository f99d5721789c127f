#pragma once
// The three ways a stored sales slip is reopened: shown read-only in a slip
// view, opened for correction on B_Slip_Ment, and (slip_update.h) written
// back. The slip list opens every slip through the first two; the relay
// screens and the customer detail open slip views by number.

#include <cstdint>
#include <functional>

namespace orvane {

// The menu bar's entry of the slip list.
inline constexpr int Menu_Slip_List = 2;

// Shows slip n read-only: Slip_Brows_Rec is filled from DATA.mdb, else from
// OldDATA.mdb (Archived 1), and the relay view (a relay slip) or the
// own-shop view is shown anew. A relay slip may be sent from its view only
// while the relay upload screen J_Hachu_Upload is open. n = 0, or a number
// in neither file, shows nothing. Database failures raise
// platform::db::DbError.
void Slip_Brows_Open(std::int64_t n);

// Opens slip n of DATA.mdb on the correction screen: Slip_Save_Rec is
// cleared and gets the slip's number, kind and relay group (its parent
// number, or its own when it has none). A screen still holding another slip
// is closed and opened anew for n; one holding n is brought to the front.
// n = 0 opens nothing. A slip that may no longer change by now (moved into
// the archive, or a credit slip of a month closed since, as another
// terminal may have done after the list showed it) opens read-only through
// Slip_Brows_Open; a number in neither file is told as deleted
// (Slip_Deleted_Message). A database that cannot be read is told in a
// message box.
void Slip_Ment_Open(std::int64_t n);

// A slip picked for correction that no file holds any more.
inline constexpr const char* Slip_Deleted_Message = "この伝票は削除されています。";

// Another show of the read-only views in place of B_Slip_Brows_JFTD (a relay
// slip) and B_Slip_Brows_Jiten; empty: those two again.
void Set_Slip_Brows_View(std::function<void(bool relay)> show);

// Hooks the slip correction into the program: the menu's slip list (entry
// 2), refreshed after a correction or a delete; the slip entry's copy
// picker; the relay screens' slip views open through Slip_Brows_Open.
void Slip_Edit_Install();

}  // namespace orvane
