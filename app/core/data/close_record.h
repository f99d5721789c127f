#pragma once
// The record of the month-end closes (T_TUKISIME of DATA.mdb) names the
// cash-sale slips each close moved into OldDATA.mdb, so that the close's
// cancel gives back exactly those, and a received pair whose archive lacks
// them is known for files of two moments. A routine that deletes archived
// slips (the purge of old data, a customer's delete) keeps the record to
// the slips still there, inside its own transaction.

namespace platform::db {
class Database;
}

namespace orvane {

// Forgets the recorded slips the archive (attached through
// Attached_Archive) no longer holds; the rows that mark the closes stay.
void Close_Record_Keep_Archived(platform::db::Database& live);

}  // namespace orvane
