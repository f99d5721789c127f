#pragma once
// The postal-code dictionary update: the national postal-code archive
// fetched from the update server, unpacked, converted into a working copy
// of the dictionary, which is checked, compacted and put in place of the
// live Zip.mdb only when all of that succeeded.

#include <string>

#include "platform/clock/clock.h"

class QWidget;

namespace orvane {

// Runs the update from the settings screen `screen`, which is disabled
// meanwhile and shows its progress notice; messages appear beside its S5
// button. `zip_version` is the listing date of the archive, stamped into
// VER. The archive, the unpacked KEN_ALL.CSV and the working copy lie in
// the program's Temp folder while they are used.
//
// True when the live dictionary was replaced. Every failure has been
// reported (unpacking and conversion with their own headings, the rest as
// FTP failures) and leaves the live dictionary as it was.
bool Zip_Dict_Update(QWidget& screen, const platform::clock::DateTime& zip_version);

// The files the update works with, in `temp_folder`.
struct Zip_Update_Files {
    std::string archive;       // ken_all.lzh
    std::string csv;           // KEN_ALL.CSV
    std::string working_copy;  // Zip.mdb
};
Zip_Update_Files Zip_Update_Files_In(const std::string& temp_folder);

}  // namespace orvane
