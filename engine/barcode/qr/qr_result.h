#pragma once
// What the QR encoder answers: done, or the reason it refused. The numeric
// codes exist only where a result leaves the encoder through its entry
// points (QRResultCode).

#include <cstdint>
#include <iosfwd>

namespace fv {

enum class [[nodiscard]] QRError : std::uint8_t{
    kNone = 0,
    kBadLength,      // the data length is not 1 to 7366
    kBadBlock,       // a parameter is out of range, the data are missing, or there is no device
    kNoMemory,       // working storage could not be had
    kStreamTooLong,  // the bit stream needs more than 3807 bytes
    kNoGenerator,    // no error-correction generator for the block size
    kNoVersion,      // no version holds the data, or the given one is too small
};

// The entry points' code: 0, 2, 4, 5, 6, 11 or 12.
std::int32_t QRResultCode(QRError error);

// For test messages: "done", "bad length" ...
std::ostream& operator<<(std::ostream& out, QRError error);

}  // namespace fv
