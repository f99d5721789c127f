#pragma once
// The schema upgrade that start-up runs at every start, after the test open
// of the database files and before the settings are loaded.

namespace orvane {

// Brings DATA.mdb, OldDATA.mdb and Temp.Mdb (at Data_Mdb_Path,
// OldData_Mdb_Path and Temp_Mdb_Path) up to the current schema: the later
// columns, the layout-pattern table with its two standard patterns and the
// tax-class rows, with their Nulls filled. Each file is upgraded in one
// transaction; a failure raises platform::db::DbError and leaves that file
// as it was. The opening balances an older installation took over are then
// kept as the month rows of DATA.mdb and OldDATA.mdb show them (the changes
// logged once committed), once a file. A second run changes nothing.
// The relay sends without a known
// outcome that an earlier run listed in the JFTD folder are carried into
// DATA.mdb (a failure raises DbError). Zip.mdb (at Zip_Mdb_Path) gets
// the indexes of its lookups that it lacks; a failure there is passed over.
void DB_Upgrade();

}  // namespace orvane
