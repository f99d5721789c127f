/*
 * Compares names as listing_name gives them. It tries the program's fixed paths first, skipping
 * any that are empty, and otherwise looks for a file of that name in Db_Folder.
 */
#include "app/online/database_location.h"

#include "app/core/data/database_paths.h"
#include "app/online/listing_rules.h"
#include "app/online/local_files.h"

namespace orvane {

std::filesystem::path Database_File_Path(const std::string& name) {
    const std::string lowered = listing_name(name);
    for (const std::string* path : {&Zip_Mdb_Path, &Temp_Mdb_Path, &Jftd_Mdb_Path, &Data_Mdb_Path, &OldData_Mdb_Path}) {
        const std::filesystem::path p(*path);
        if (!path->empty() && listing_name(p.filename().string()) == lowered) return p;
    }
    return Existing_File_Any_Case(Db_Folder, name);
}

}  // namespace orvane
