#pragma once
// Tagged chunks: [class tag: 4][body length L: 4][body: L bytes], all
// little-endian. The body is a class's record and may hold further chunks.
// A writer patches the length once the body is written; a reader ends up
// right after the chunk however much of the body it read.

#include <cstdint>

#include "engine/model/serial/archive_types.h"

namespace fv {

class CTaggedChunk {
public:
    explicit CTaggedChunk(std::uint32_t tag) : tag_(tag) {}
    virtual ~CTaggedChunk() = default;

    // Storing: writes the tag and a placeholder length. Loading: reads the
    // length (whoever chose the class read the tag); a length beyond the end
    // of the stream raises CAppException.
    void Begin(CArchive& ar);
    // Storing: patches the length. Loading: moves to the end of the body,
    // forward (a newer writer's extra fields) or back (a reader that read
    // too far).
    void End(CArchive& ar);

    std::uint32_t GetTag() const { return tag_; }
    std::uint32_t GetLength() const { return length_; }

protected:
    void PatchLength(CArchive& ar, std::uint32_t length, std::uint64_t length_position, std::uint64_t end_position);

private:
    std::uint32_t tag_;
    std::uint64_t length_position_ = 0;
    std::uint64_t body_start_ = 0;
    std::uint64_t body_end_ = 0;
    std::uint32_t length_ = 0;
};

// The position of the archive in its file, buffered bytes accounted for.
std::uint64_t GetArchivePosition(const CArchive& ar);
// Loading: moves the read position by `n` bytes (negative: back); a target
// outside the stream raises CAppException. Nothing is read.
void SkipArchiveBytes(CArchive& ar, std::int32_t n);
// Loading: moves past a chunk body of `length` bytes; CAppException when the
// stream is shorter.
void SkipChunkBody(CArchive& ar, std::uint32_t length);
// A DWORD element count, checked against what remains when every element
// takes at least `min_element_bytes`; CAppException otherwise.
std::uint32_t ReadElementCount(CArchive& ar, std::uint32_t min_element_bytes);

}  // namespace fv
