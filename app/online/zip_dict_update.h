#pragma once
// The postal-code dictionary update: the national postal-code archive
// fetched from the update server, unpacked, converted into a working copy
// of the dictionary, which is checked, compacted and put in place of the
// live Zip.mdb only when all of that succeeded.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock/clock.h"

class QWidget;

namespace orvane {

// Runs the update from the settings screen `screen`, which is disabled
// meanwhile and shows its progress notice; messages appear beside its S5
// button. `zip_version` is the listing date of the archive, stamped into
// VER (the clock's time instead when it lies ahead of the clock). The
// archive, the unpacked KEN_ALL.CSV and the working copy lie in the
// program's Temp folder while they are used.
//
// A live dictionary that is not of its schema (a damaged file, one whose
// VER cannot be read) is not carried on: the rows go into a new dictionary,
// with the large offices of the old one where they can be read.
//
// True when the live dictionary was replaced. Every failure has been
// reported (unpacking and conversion with their own headings, the rest as
// FTP failures) and leaves the live dictionary as it was; what the update
// fetched or made is removed with it.
bool Zip_Dict_Update(QWidget& screen, const platform::clock::DateTime& zip_version);

// At start-up: the working copy of an update cut off by a crash, with its
// journal and the copies of its compaction, removed from `temp_folder`
// unless a running program has it open; so is KEN_ALL.CSV unless a running
// update holds it, and the copy it was being unpacked into when the
// process that unpacked it has ended. Each removal logged. Returns the
// files removed.
std::vector<std::filesystem::path> Zip_Update_Leftovers_Remove(const std::string& temp_folder);

// The files the update works with, in `temp_folder`.
struct Zip_Update_Files {
    std::string archive;       // ken_all.lzh
    std::string csv;           // KEN_ALL.CSV
    std::string working_copy;  // Zip.mdb
};
Zip_Update_Files Zip_Update_Files_In(const std::string& temp_folder);

}  // namespace orvane
