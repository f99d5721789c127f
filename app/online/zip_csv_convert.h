#pragma once
// The conversion of KEN_ALL.CSV into the postal-code table M_ZIP of a
// working copy of the postal dictionary.

#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "platform/clock/clock.h"

namespace orvane {

// Why a conversion failed: the file, the line of the file or the database.
class Zip_Convert_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Rebuilds M_ZIP of the postal dictionary `dictionary` from `csv` (code
// page 932, one record a line): one row per record in file order, Id from 1;
// then stamps the first row of VER with `version` (adding the row when VER
// is empty). M_JIGYOSHO is not touched. Everything happens in one
// transaction, so a file that cannot be read or a record that is not one
// leaves the dictionary as it was. Returns the number of rows.
std::int64_t Zip_Csv_Convert(const std::filesystem::path& dictionary, const std::filesystem::path& csv,
                             const platform::clock::DateTime& version);

}  // namespace orvane
