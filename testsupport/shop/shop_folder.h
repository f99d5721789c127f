#pragma once
// A shop's files for a test or a benchmark: the installation's database
// files as a new installation has them, alone in a folder or in a program
// folder laid out as the installation lays it out. Header only: every test
// and benchmark that uses it links the app's core already.

#include <filesystem>
#include <initializer_list>
#include <string>

#include "app/core/database_paths.h"
#include "app/core/schema/database_files.h"

namespace testsupport {

using orvane::schema::DatabaseFile;

// The file of `which` in `folder`, under its installation name (DATA.mdb,
// OldDATA.mdb, Temp.Mdb, Zip.mdb, JFTD.mdb).
inline std::filesystem::path database_file(const std::filesystem::path& folder, DatabaseFile which) {
    return folder / std::string(orvane::schema::file_name(which));
}

// The database files `which` made new in `folder` (made when missing).
inline void make_databases(const std::filesystem::path& folder,
                           std::initializer_list<DatabaseFile> which = {DatabaseFile::Data, DatabaseFile::OldData,
                                                                        DatabaseFile::Temp, DatabaseFile::Zip,
                                                                        DatabaseFile::Jftd}) {
    std::filesystem::create_directories(folder);
    for (DatabaseFile f : which) orvane::schema::create_database_file(f, database_file(folder, f));
}

// The database files `which` made new in `folder`, and the program's paths
// of those files pointed at them (the rest left as they are): the store of a
// test that runs the program's routines without a program folder.
inline void use_new_databases(const std::filesystem::path& folder, std::initializer_list<DatabaseFile> which) {
    make_databases(folder, which);
    for (DatabaseFile f : which) {
        const std::string file = database_file(folder, f).string();
        switch (f) {
        case DatabaseFile::Data: orvane::Data_Mdb_Path = file; break;
        case DatabaseFile::OldData: orvane::OldData_Mdb_Path = file; break;
        case DatabaseFile::Temp: orvane::Temp_Mdb_Path = file; break;
        case DatabaseFile::Zip: orvane::Zip_Mdb_Path = file; break;
        case DatabaseFile::Jftd: orvane::Jftd_Mdb_Path = file; break;
        }
    }
}

// The database folder of a program folder.
inline std::filesystem::path database_folder(const std::filesystem::path& program_folder) {
    return program_folder / "DataBase";
}

// A program folder at `folder`: DataBase/ with the five database files, and
// Folivra/Format for the report forms.
inline void lay_out_program_folder(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "Folivra" / "Format");
    make_databases(database_folder(folder));
}

}  // namespace testsupport
