#pragma once
// The postal-code file a shop downloaded from the post office (KEN_ALL.CSV,
// or the ken_all.lzh or zip it comes in) imported into the postal
// dictionary of a program folder, with the conversion of the dictionary
// update: a working copy is rebuilt, checked and compacted, and replaces
// DataBase/Zip.mdb only when all of that succeeded.

#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "platform/clock/clock.h"

namespace orvane::install {

class Postal_Import_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The kind of a postal-code file, told by its first bytes (a download may
// be renamed): a zip, an LHA archive, or else the CSV itself.
enum class Postal_File_Kind { Csv, Zip, Lha };
Postal_File_Kind postal_file_kind(const std::filesystem::path& file);

// The edition the dictionary is stamped with: the file's modification
// time, which is the day the shop downloaded it (or the date the archive
// gave the CSV when it was unpacked by hand). A later live update offers
// every dictionary newer than that.
platform::clock::DateTime postal_file_edition(const std::filesystem::path& file);

// Imports `file` into `program_folder`/DataBase/Zip.mdb, working in the
// folder's Temp; returns the number of postal codes. Throws
// Postal_Import_Error (the dictionary is then as it was).
std::int64_t import_postal_codes(const std::filesystem::path& program_folder, const std::filesystem::path& file);

}  // namespace orvane::install
