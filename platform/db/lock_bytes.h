#pragma once
// Where SQLite locks a database file (the pending byte, the reserved byte
// its one writer holds, then the readers' range, which an exclusive lock
// takes whole), and a request for a lock on a range of bytes.

#include <fcntl.h>

namespace platform::db {

inline constexpr off_t kPendingByte = 0x40000000;
inline constexpr off_t kReservedByte = kPendingByte + 1;
inline constexpr off_t kSharedFirst = kPendingByte + 2;
inline constexpr off_t kSharedSize = 510;

// A lock of `type` (F_RDLCK, F_WRLCK, F_UNLCK) on `length` bytes from
// `start`, to set or to probe with fcntl.
inline struct flock byte_range(short type, off_t start, off_t length) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = length;
    return range;
}

}  // namespace platform::db
