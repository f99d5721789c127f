#pragma once
// A file held in memory: the data streams of documents, and tests.
//
// The bytes grow geometrically and are never zero-filled before they are
// written (only a gap left by a seek past the end is), so that writing a
// document into memory costs no more than writing it into a file. A writer
// that knows roughly how much it will write can reserve it up front.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive/file.h"

namespace platform::archive {

class MemoryFile : public File {
public:
    MemoryFile() = default;
    explicit MemoryFile(const std::vector<std::uint8_t>& bytes) : bytes_(bytes.begin(), bytes.end()) {}
    explicit MemoryFile(std::string_view bytes) : bytes_(bytes) {}
    explicit MemoryFile(std::string&& bytes) : bytes_(std::move(bytes)) {}

    std::size_t read(void* buffer, std::size_t size) override;
    void write(const void* data, std::size_t size) override;
    std::uint64_t seek(std::int64_t offset, Origin origin) override;
    std::uint64_t position() const override { return position_; }
    std::uint64_t length() const override { return bytes_.size(); }

    // Room for `size` bytes in all, so that writing up to there never moves
    // the bytes.
    void reserve(std::size_t size) { bytes_.reserve(size); }

    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(bytes_.data()), bytes_.size()};
    }
    std::string_view view() const { return bytes_; }
    // Hands the bytes over without copying them; the file is empty after.
    std::string release();

private:
    std::string bytes_;
    std::uint64_t position_ = 0;
};

}  // namespace platform::archive
