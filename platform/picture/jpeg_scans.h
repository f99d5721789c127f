#pragma once
// The scans a JPEG file holds, read from its markers before the library
// decodes anything. The library walks every block of a scan's components
// whatever the scan codes, so what a file's scans cost is known from the
// scan headers alone: an empty scan of a few bytes costs as much as a full
// one.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>

namespace platform::picture {

// The blocks the file's scans visit together, each scan counting
// `blocks_of(component id)` for every component it codes; the walk stops
// as soon as the sum passes `most` (a file beyond it need not be read to
// its end). The file is either the bytes or an open file, read from its
// start and left at the position it had. Markers are found as the decoder
// finds them: bytes between segments are passed over, as it passes over
// them and carries on. A damaged segment length ends the walk: the decoder
// refuses what follows on its own.
std::uint64_t JpegScanVisits(std::span<const std::uint8_t> bytes, std::FILE* file,
                             const std::function<std::uint64_t(int)>& blocks_of, std::uint64_t most);

}  // namespace platform::picture
