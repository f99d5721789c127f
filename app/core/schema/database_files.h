#pragma once
// The five database files of an installation and their creation.

#include <array>
#include <filesystem>
#include <string_view>

namespace orvane::schema {

enum class DatabaseFile { Data, OldData, Temp, Zip, Jftd };

constexpr std::array<DatabaseFile, 5> kAllDatabaseFiles = {DatabaseFile::Data, DatabaseFile::OldData,
                                                           DatabaseFile::Temp, DatabaseFile::Zip, DatabaseFile::Jftd};

// The file name of a database in the database folder ("DATA.mdb" ...).
std::string_view file_name(DatabaseFile which);

// Creates a new database file with the whole schema and the installation's
// default rows. The file must not exist yet.
void create_database_file(DatabaseFile which, const std::filesystem::path& file);

}  // namespace orvane::schema
