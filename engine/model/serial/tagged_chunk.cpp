/*
 * Frames a chunk as a tag, a 32-bit length and the body. When storing, Begin writes the tag and a
 * placeholder length, and End measures the body and patches the length. When loading, Begin reads
 * only the length, because the caller has already read the tag (as SerializeBasePart does), and
 * End moves to the chunk's end. Begin and End must bracket the body.
 */
#include "engine/model/serial/tagged_chunk.h"

#include <limits>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"

namespace fv {

std::uint64_t GetArchivePosition(const CArchive& ar) { return ar.position(); }

void SkipArchiveBytes(CArchive& ar, std::int32_t n) {
    const auto at = static_cast<std::int64_t>(ar.position());
    // The target may lie behind the position, e.g. 10 - 4 = 6, but not before the start or past
    // the stream's end.
    const std::int64_t target = at + n;
    if (target < 0 || (n > 0 && static_cast<std::uint64_t>(n) > ar.remaining()))
        ThrowAppException(kMsgUnexpectedFileFormat);
    ar.skip(n);
}

void SkipChunkBody(CArchive& ar, std::uint32_t length) {
    if (length > ar.remaining()) ThrowAppException(kMsgUnexpectedFileFormat);
    ar.skip(length);
}

std::uint32_t ReadElementCount(CArchive& ar, std::uint32_t min_element_bytes) {
    const std::uint32_t count = ar.read_u32();
    // Example: 1000 elements of at least 4 bytes with 100 bytes left fail, since 1000 > 25; a
    // minimum of 0 skips the check.
    if (min_element_bytes > 0 && count > ar.remaining() / min_element_bytes)
        ThrowAppException(kMsgUnexpectedFileFormat);
    return count;
}

void CTaggedChunk::Begin(CArchive& ar) {
    if (ar.is_storing()) {
        ar.write_u32(tag_);
        length_position_ = GetArchivePosition(ar);
        ar.write_u32(length_);
        body_start_ = GetArchivePosition(ar);
        return;
    }
    length_ = ar.read_u32();
    body_start_ = GetArchivePosition(ar);
    if (length_ > ar.remaining()) ThrowAppException(kMsgUnexpectedFileFormat);
}

void CTaggedChunk::End(CArchive& ar) {
    body_end_ = GetArchivePosition(ar);
    if (ar.is_storing()) {
        const std::uint64_t length = body_end_ - body_start_;
        if (length > std::numeric_limits<std::uint32_t>::max()) ThrowAppException(kMsgUnexpectedFileFormat);
        length_ = static_cast<std::uint32_t>(length);
        PatchLength(ar, length_, length_position_, body_end_);
        return;
    }
    const std::uint64_t chunk_end = body_start_ + length_;
    if (body_end_ != chunk_end) ar.skip(static_cast<std::int64_t>(chunk_end) - static_cast<std::int64_t>(body_end_));
}

void CTaggedChunk::PatchLength(CArchive& ar, std::uint32_t length, std::uint64_t length_position,
                               std::uint64_t end_position) {
    ar.patch_u32(length_position, length);
    (void)end_position;  // patch_u32 comes back to the end it found: the end position
}

}  // namespace fv
