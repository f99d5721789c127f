#pragma once
// The writes of the delivery-destination master screen: a new destination,
// the correction of one, and its delete with the unlinking of its slips.
// Every text is stored trimmed, a blank one as the empty text. Each write
// is one transaction; database errors (DbError) go to the caller with
// nothing written.

#include <cstdint>
#include <string>

#include "app/core/data/shown_rows.h"
#include "app/core/messages/changed_since.h"

namespace orvane {

// The texts of one destination as typed on the screen.
struct Todoke_Entry {
    std::string TDNAME;
    std::string TDZIP;
    std::string TDADDR;
    std::string TDTEL1;
    std::string TDTEL2;
    std::string TDTEL3;
    std::string TDBIKO;
};

// Adds a destination under `code`, or under the next code (the largest
// plus one, 1 in an empty master) when `code` is 0; returns its code. A
// typed code that exists by then (another terminal registered it after the
// screen's check) is refused with nothing written (Master_Refused,
// Code_Taken_Message).
std::int64_t Todoke_Insert(std::int64_t code, const Todoke_Entry& entry);

// Destination `code` of `data` as the master screen shows it (its texts),
// compared as a slip's save writes them back (Text_As_Saved).
Shown_Rows Todoke_As_Shown_Read(platform::db::Database& data, std::int64_t code);

inline const std::string Todoke_Changed_Message = Changed_Since_Message("この届け先", "登録");
inline const std::string Todoke_Gone_Message = Gone_Since_Message("この届け先", "登録");
inline const std::string Todoke_Delete_Changed_Message = Changed_Since_Message("この届け先", "削除");
inline const std::string Todoke_Delete_Gone_Message = Deleted_Since_Message("この届け先");

// Writes the texts over destination `code` (the code itself stays); false,
// with nothing written, when the destination no longer exists. `shown`,
// when given, is the destination as the screen showed it: one another
// terminal changed or deleted since is refused with nothing written
// (Master_Refused, Todoke_Changed_Message or Todoke_Gone_Message).
bool Todoke_Update(std::int64_t code, const Todoke_Entry& entry, const Shown_Rows* shown = nullptr);

// Deletes the destination and sets the destination code of its slips to 0
// in DATA.mdb and OldDATA.mdb, all or nothing. The slips keep their own
// copies of the destination's name, postal code, address and phone. Code 0
// (slips without a registered destination) deletes nothing. `shown`, when
// given, is the destination as the screen showed it: one changed since is
// refused with nothing written (Master_Refused,
// Todoke_Delete_Changed_Message), one deleted since is told
// (Todoke_Delete_Gone_Message).
void Todoke_Delete(std::int64_t code, const Shown_Rows* shown = nullptr);

}  // namespace orvane
