#pragma once
// The DATA.mdb of the last start, kept in the registry: a start on another
// one (after DbPath was reset, or another folder was chosen or set) tells
// the user which file it opens, so that no start silently works on another
// shop's or an empty database.

#include <string>

namespace orvane {

// The registry value that keeps it: the full path of the file.
inline constexpr const char* Last_Data_Value = "LastDataMdb";

// The DATA.mdb of the last start. With none recorded yet, the one of this
// start (Data_Mdb_Path) is recorded at once and returned, so that a first
// start that fails is what the next start is compared with.
std::string Last_Data_File();

// When Data_Mdb_Path is another file than `last`, says so in a message box
// naming both and records Data_Mdb_Path as the last one.
void Tell_When_Another_Database(const std::string& last);

}  // namespace orvane
