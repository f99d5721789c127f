/*
 * Implements the in-memory file over a std::string and a separate 64-bit position, which may lie
 * past the end after a seek. Reads clamp to the bytes held, writes overwrite and then append, and
 * release hands the string away and resets the file.
 */
#include "platform/archive/memory_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform::archive {

std::size_t MemoryFile::read(void* buffer, std::size_t size) {
    // A position at or past the end, as after a seek beyond it, reads nothing.
    if (position_ >= bytes_.size()) return 0;
    const std::size_t n = std::min<std::uint64_t>(size, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

// Overwrites what lies under the position and appends the rest: appending
// grows the string geometrically and copies only the new bytes.
void MemoryFile::write(const void* data, std::size_t size) {
    // Returning early means a zero-length write after a seek past the end leaves the gap unfilled.
    if (size == 0) return;
    if (position_ > bytes_.size()) bytes_.append(position_ - bytes_.size(), '\0');  // the gap of a seek past the end
    const auto at = static_cast<std::size_t>(position_);
    // Example: with 6 bytes held and the position at 4, a 4-byte write copies 2 bytes over the end
    // and appends 2, leaving 8.
    const std::size_t inside = std::min(size, bytes_.size() - at);
    const auto* in = static_cast<const char*>(data);
    std::memcpy(bytes_.data() + at, in, inside);
    bytes_.append(in + inside, size - inside);
    position_ = at + size;
}

std::uint64_t MemoryFile::seek(std::int64_t offset, Origin origin) {
    const std::int64_t base = origin == Origin::begin     ? 0
                              : origin == Origin::current ? static_cast<std::int64_t>(position_)
                                                          : static_cast<std::int64_t>(bytes_.size());
    // Only a result below zero is refused; for example, with 12 bytes held, -13 from the end gives
    // -1 and throws.
    if ((offset < 0 && base + offset < 0))
        throw FileException(FileException::Cause::bad_seek, 0, {}, "seek before the start of a memory file");
    position_ = static_cast<std::uint64_t>(base + offset);
    return position_;
}

std::string MemoryFile::release() {
    // The position is reset with the bytes, so the next write starts a fresh file at offset 0.
    position_ = 0;
    return std::exchange(bytes_, std::string());
}

}  // namespace platform::archive
