#pragma once
// A file on disk, read and written without a buffer of its own (the archive
// buffers).

#include <filesystem>

#include "platform/archive/file.h"

namespace platform::archive {

class DiskFile : public File {
public:
    enum class Mode {
        read,        // an existing file, read only
        read_write,  // an existing file
        create,      // created, or truncated when it exists; read and write
    };

    // Raises FileException when the file cannot be opened.
    DiskFile(const std::filesystem::path& path, Mode mode);
    ~DiskFile() override;
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;

    std::size_t read(void* buffer, std::size_t size) override;
    void write(const void* data, std::size_t size) override;
    std::uint64_t seek(std::int64_t offset, Origin origin) override;
    std::uint64_t position() const override;
    std::uint64_t length() const override;
    std::string name() const override { return path_.string(); }

    void close();

private:
    [[noreturn]] void fail(int error, const char* what) const;

    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace platform::archive
