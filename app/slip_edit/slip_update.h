#pragma once
// Writing a corrected slip back, and deleting a slip, on DATA.mdb.
//
// The update keeps the slip's number and kind, rewrites all its lines,
// edits its header row in place, registers or changes the destination and
// customer masters as the save options chose, and recomputes the balance of
// the customer now on the slip and of the one it had before. The delete
// removes the header row and every line and recomputes the customer's
// balance. Each runs in one immediate transaction: a failure at any point,
// or the process dying, leaves the slip, its lines, the masters and the
// balances as they were.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/core/messages/changed_since.h"
#include "app/slip_edit/slip_as_shown.h"
#include "app/slip_entry/meisai_lines.h"
#include "app/slip_entry/relay_slip_state.h"
#include "app/slip_entry/slip_insert.h"
#include "app/slip_entry/slip_insert_fields.h"
#include "app/slip_entry/slip_masters_checked.h"

class QWidget;

namespace orvane {

// The message of a slip whose header row has gone (deleted at another
// station) by the time it is saved.
inline constexpr const char* Slip_Vanished_Message = "この伝票は削除されているため、更新できません。";
// The delete's, of a slip another terminal deleted after the screen showed it.
inline const std::string Slip_Deleted_Since_Message = Deleted_Since_Message("この伝票");

// Writes slip Slip_Save_Rec.DNO of kind Slip_Save_Rec.URKBN from the field
// texts (the correction screen's names; "In_SSchk" "1" when the sent-state
// box is ticked) and, for an own-shop slip, `lines`. Reads
// Slip_Save_Rec.Todoke_Mode and Tokuisaki_Mode (2: leave the master alone).
// `shown` is the slip's relay number and day sent as the screen showed
// them: the tick, which switches the sent state the screen showed, is
// refused when another send or screen changed that state since (the
// switch would act on a state the shop has not seen). Raises Slip_Refused,
// before anything is written, for amounts beyond the money range or a
// delivery date that is no real day, for such a tick
// (Slip_Sent_State_Changed_Message), and for a slip whose header row is
// gone (Slip_Vanished_Message; nothing is written then); database failures
// raise platform::db::DbError. Gives the slip's relay state as the update
// leaves it.
//
// `as_shown`, when given, is the slip as the screen showed it: the update
// is refused, before anything is written, when another terminal corrected
// the slip since, deleted it or moved it into the archive, or closed its
// month while it is a credit slip (slip_as_shown.h); afterwards it holds
// the slip as the update left it. Whatever the screen showed, a credit slip
// is never written into a month closed by then (Closed_Month_Message).
// `checked`, when given, is the slip's destination and customer as the check
// compared them: a master change the save options chose on a master another
// terminal changed or deleted since is refused too (slip_masters_checked.h).
Relay_Slip_State Slip_Update(const Slip_Fields& fields, const Meisai_Array& lines,
                             const std::optional<Relay_Slip_State>& shown = std::nullopt,
                             Slip_As_Shown* as_shown = nullptr, const Slip_Masters_Checked* checked = nullptr);

// The messages of a tick, and of a delete, refused since the sent state
// changed: the sent state stored now, "yy/mm/dd" or blank when unsent.
std::string Slip_Sent_State_Changed_Message(const std::string& sent_now);
std::string Slip_Delete_Sent_State_Changed_Message(const std::string& sent_now);

// The screen's save: Slip_Update on the fields of `form` with the hourglass.
// True when the slip was written. `relay`, when given, is the slip's relay
// state as the screen showed it, and the state the update left afterwards;
// `as_shown` likewise the slip itself; `checked` the masters as the check
// found them.
// A refused slip is told beside the form's B1 and answers false; any other
// failure ends the program through the fatal-error report
// ("B_Slip_Ment_Update").
bool B_Slip_Ment_Update(QWidget* form, const Meisai_Array& lines, Relay_Slip_State* relay = nullptr,
                        Slip_As_Shown* as_shown = nullptr, const Slip_Masters_Checked* checked = nullptr);

// Deletes slip `dno` with its lines and recomputes the balance of its
// customer; returns that customer's code (0 for a walk-in orderer or when
// the slip had gone already, which deletes nothing). `shown` is the slip's
// relay number and day sent as the screen showed them: a slip sent (or
// unmarked) since is not deleted unseen, Slip_Refused
// (Slip_Delete_Sent_State_Changed_Message) with nothing deleted. `as_shown`,
// when given, is the slip as the screen showed it: one corrected, deleted,
// archived or month-closed since is refused likewise
// (Slip_Delete_Corrected_Since_Message, Slip_Deleted_Since_Message, ...).
// Database failures raise platform::db::DbError.
std::int64_t Slip_Delete(std::int64_t dno, const std::optional<Relay_Slip_State>& shown = std::nullopt,
                         const Slip_As_Shown* as_shown = nullptr);

// The slip list's refresh after a slip was changed or deleted (installed by
// the slip list; until then nothing is refreshed).
void Set_Slip_List_Refresh(std::function<void()> refresh);
void Slip_List_Refresh();

}  // namespace orvane
