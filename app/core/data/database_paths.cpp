/*
 * Defines the path and connection-text globals and keeps one connection per database file, opened
 * on first request. The five accessors each pass their own path global to a kept slot, so a
 * connection follows its path. If a path global changes, the next call closes the old connection
 * and opens the file at the new path. Close_Databases empties every slot, so the next accessor
 * call opens the file again.
 */
#include "app/core/data/database_paths.h"

#include <optional>

namespace orvane {

std::string Db_Folder;
std::string Data_Mdb_Path;
std::string OldData_Mdb_Path;
std::string Jftd_Mdb_Path;
std::string Temp_Mdb_Path;
std::string Zip_Mdb_Path;
std::string Format_Folder;
std::string Report_Data_Folder;
std::string Jftd_Folder;
std::string Temp_Folder;

std::string Ado_Conn_Data;
std::string Ado_Conn_OldData;
std::string Ado_Conn_Temp;
std::string Ado_Conn_Jftd;
std::string Ado_Conn_Zip;

namespace {

// One kept connection and the path it was opened for.
struct Open_File {
    std::optional<platform::db::Database> db;
    std::string path;

    // The old connection is closed before the new one opens. If opening throws, db stays empty and
    // the next call tries again.
    platform::db::Database& at(const std::string& wanted) {
        if (!db || path != wanted) {
            db.reset();
            db.emplace(wanted);
            path = wanted;
        }
        return *db;
    }
};

Open_File g_data, g_old_data, g_temp, g_zip, g_jftd;

}  // namespace

platform::db::Database& Data_Db() { return g_data.at(Data_Mdb_Path); }
platform::db::Database& OldData_Db() { return g_old_data.at(OldData_Mdb_Path); }
platform::db::Database& Temp_Db() { return g_temp.at(Temp_Mdb_Path); }
platform::db::Database& Zip_Db() { return g_zip.at(Zip_Mdb_Path); }
platform::db::Database& Jftd_Db() { return g_jftd.at(Jftd_Mdb_Path); }

void Close_Databases() {
    // The path is cleared as well, so a slot never pairs an empty db with a remembered path.
    for (Open_File* f : {&g_data, &g_old_data, &g_temp, &g_zip, &g_jftd}) {
        f->db.reset();
        f->path.clear();
    }
}

}  // namespace orvane
