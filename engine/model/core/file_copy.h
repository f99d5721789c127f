#pragma once
// The file copy with which the drawing control copies form files into its
// work files.

#include <string>

namespace fv {

// Copies `source` into `destination` (created, or truncated when it exists).
// Raises platform::archive::FileException when the source cannot be read,
// the destination cannot be written, or both name the same file (which the
// truncation would destroy).
void CopyFileContents(const std::string& destination, const std::string& source);

}  // namespace fv
