#pragma once
// What a database install of the live update leaves in the Temp folder when
// it is killed or the disk fills: the fetched file ("JFTD.mdb", "Temp.Mdb",
// "Zip.mdb" in any letter case), the copy made of it in the program's
// schema ("<file>-copy"), either while it is made ("….new"), and what
// SQLite keeps beside each (journal, write-ahead log and its index, the
// in-use mark). The support download's copies of DATA.mdb and
// OldDATA.mdb, which the shop may still need, are no such leftover.

#include <filesystem>
#include <string>
#include <vector>

namespace orvane {

// At start-up: removes every such leftover in `temp_folder` that no running
// program has open (the in-use mark of its file taken exclusively), each
// removal and each file kept logged; a file of `live_files` (a database
// folder chosen inside Temp) is never touched. Returns the files removed.
std::vector<std::filesystem::path> Install_Leftovers_Remove(const std::string& temp_folder,
                                                            const std::vector<std::filesystem::path>& live_files);

}  // namespace orvane
