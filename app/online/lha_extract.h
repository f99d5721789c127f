#pragma once
// Unpacking one file of an LHA archive (liblhasa), in place of the archive
// library the postal-code update called.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/lock/held_file.h"

namespace orvane {

class Lha_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the archive's file named `member` (any letter case, wherever the
// archive keeps it) to `target`, checked against its checksum: first under
// a temporary name beside the target, which replaces the target only when
// the whole file came out right. Other files of the archive are not
// unpacked, so that no name in an archive can reach beyond `target`. Throws
// Lha_Error saying why it could not.
//
// The file is held (platform/lock/held_file.h) from before it takes its
// name until the returned hold is let go, so that a start elsewhere
// removing what a crashed update left leaves it alone while it is used.
// The temporary name carries the process tag (platform/lock/process_tag.h).
platform::lock::FileHold Lha_Extract(const std::filesystem::path& archive, const std::string& member,
                                     const std::filesystem::path& target);

}  // namespace orvane
