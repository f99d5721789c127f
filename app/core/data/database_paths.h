#pragma once
// Where the database files and working folders of the run lie, and the open
// database files themselves.
//
// The paths are empty until the database connection at start-up sets them
// and keep their values for the rest of the run. Each database file is
// opened on first use through the data layer and kept open; a routine that
// needs a file asks for it by name (Data_Db() ...) instead of opening it.

#include <string>

#include "platform/db/database.h"

namespace orvane {

extern std::string Db_Folder;           // the database folder, no trailing separator
extern std::string Data_Mdb_Path;       // Db_Folder + "/DATA.mdb"
extern std::string OldData_Mdb_Path;    // Db_Folder + "/OldDATA.mdb"
extern std::string Jftd_Mdb_Path;       // Db_Folder + "/JFTD.mdb"
extern std::string Temp_Mdb_Path;       // the work-database folder + "/Temp.Mdb"
extern std::string Zip_Mdb_Path;        // the work-database folder + "/Zip.mdb"
extern std::string Format_Folder;       // program folder + "/Folivra/Format/" (trailing separator)
extern std::string Report_Data_Folder;  // program folder + "/Folivra/Data"
extern std::string Jftd_Folder;         // program folder + "/JFTD"
extern std::string Temp_Folder;         // program folder + "/Temp"

// What the list grids bind to: the database file each list reads.
extern std::string Ado_Conn_Data;
extern std::string Ado_Conn_OldData;
extern std::string Ado_Conn_Temp;
extern std::string Ado_Conn_Jftd;
extern std::string Ado_Conn_Zip;

// The open database files. The first call opens the file at its path
// global (DbError when it cannot be opened); later calls return the same
// connection while the path stays the same.
platform::db::Database& Data_Db();
platform::db::Database& OldData_Db();
platform::db::Database& Temp_Db();
platform::db::Database& Zip_Db();
platform::db::Database& Jftd_Db();

// Closes every open database file, e.g. before the files are compacted or
// copied; the next use opens them again.
void Close_Databases();

}  // namespace orvane
