#include "platform/archive/memory_file.h"

#include <algorithm>
#include <cstring>

namespace platform::archive {

std::size_t MemoryFile::read(void* buffer, std::size_t size) {
    if (position_ >= bytes_.size()) return 0;
    const std::size_t n = std::min<std::uint64_t>(size, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

void MemoryFile::write(const void* data, std::size_t size) {
    if (size == 0) return;
    const std::uint64_t end = position_ + size;
    if (end > bytes_.size()) bytes_.resize(end);
    std::memcpy(bytes_.data() + position_, data, size);
    position_ = end;
}

std::uint64_t MemoryFile::seek(std::int64_t offset, Origin origin) {
    const std::int64_t base = origin == Origin::begin     ? 0
                              : origin == Origin::current ? static_cast<std::int64_t>(position_)
                                                          : static_cast<std::int64_t>(bytes_.size());
    if ((offset < 0 && base + offset < 0))
        throw FileException(FileException::Cause::bad_seek, 0, {}, "seek before the start of a memory file");
    position_ = static_cast<std::uint64_t>(base + offset);
    return position_;
}

}  // namespace platform::archive
