#pragma once
// Unpacking one file of a zip archive (minizip), for the postal-code file
// that the post office hands out as a zip.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace orvane::install {

class Zip_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the archive's file named `member` (any letter case, in whatever
// folder of the archive) to `target`, checked against its CRC: first under
// a temporary name beside the target, which replaces the target only when
// the whole file came out right. Nothing else of the archive is unpacked.
// Throws Zip_Error saying why it could not.
void Zip_Extract(const std::filesystem::path& archive, const std::string& member, const std::filesystem::path& target);

}  // namespace orvane::install
