#pragma once
// A file held in memory: the data streams of documents, and tests.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/archive/file.h"

namespace platform::archive {

class MemoryFile : public File {
public:
    MemoryFile() = default;
    explicit MemoryFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    explicit MemoryFile(std::string_view bytes) : bytes_(bytes.begin(), bytes.end()) {}

    std::size_t read(void* buffer, std::size_t size) override;
    void write(const void* data, std::size_t size) override;
    std::uint64_t seek(std::int64_t offset, Origin origin) override;
    std::uint64_t position() const override { return position_; }
    std::uint64_t length() const override { return bytes_.size(); }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::string_view view() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint64_t position_ = 0;
};

}  // namespace platform::archive
