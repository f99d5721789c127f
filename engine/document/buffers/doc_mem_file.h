#pragma once
// CDocMemFile: the data stream of an output document while it is written or
// read. A short document stays in memory, so that appending a page costs no
// file I/O and pages are read by seeking in memory. Past `spill_at` bytes the
// stream moves to an anonymous temporary file (gone with the process, even
// after a crash), so that a run of tens of thousands of invoices holds a
// bounded amount of memory instead of every page it wrote.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/archive/memory_file.h"

namespace fv {

class CDocMemFile : public platform::archive::File {
public:
    static constexpr std::uint64_t kSpillAt = 32u << 20;

    explicit CDocMemFile(std::uint64_t spill_at = kSpillAt) : spill_at_(spill_at) {}
    ~CDocMemFile() override;
    CDocMemFile(const CDocMemFile&) = delete;
    CDocMemFile& operator=(const CDocMemFile&) = delete;

    std::size_t read(void* buffer, std::size_t size) override;
    void write(const void* data, std::size_t size) override;
    std::uint64_t seek(std::int64_t offset, Origin origin) override;
    std::uint64_t position() const override { return position_; }
    std::uint64_t length() const override { return length_; }

    // Frees the bytes; the stream is empty and at position 0.
    void Release();
    // Hands the whole stream to `sink` in blocks, from the start; the
    // stream's position is kept.
    void CopyTo(const std::function<void(const char*, std::size_t)>& sink) const;
    // The whole stream as one string (for checks; a long stream is large).
    std::string Bytes() const;
    // Whether the bytes live in the temporary file.
    bool Spilled() const { return fd_ >= 0; }

private:
    void Spill();
    [[noreturn]] void Undo_Failed_Write();

    std::uint64_t spill_at_;
    platform::archive::MemoryFile memory_;
    int fd_ = -1;
    std::uint64_t position_ = 0, length_ = 0;
};

}  // namespace fv
