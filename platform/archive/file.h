#pragma once
// The seekable byte file under an archive: an interface with a file on disk
// and a file in memory behind it (compound-file streams add their own).

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform::archive {

// A failed file operation. `error` is the errno value behind it (0 if none).
class FileException : public std::runtime_error {
public:
    enum class Cause { generic, not_found, access_denied, disk_full, bad_seek };
    FileException(Cause cause, int error, const std::string& file, const std::string& what);
    Cause cause() const { return cause_; }
    int error() const { return error_; }
    const std::string& file() const { return file_; }

private:
    Cause cause_;
    int error_;
    std::string file_;
};

class File {
public:
    enum class Origin { begin, current, end };

    virtual ~File() = default;
    // Reads up to `size` bytes; fewer only at the end of the file.
    virtual std::size_t read(void* buffer, std::size_t size) = 0;
    virtual void write(const void* data, std::size_t size) = 0;
    // Moves the position and answers the new one. A position before the
    // start raises FileException(bad_seek); one past the end is allowed (a
    // write there fills the gap with zeros).
    virtual std::uint64_t seek(std::int64_t offset, Origin origin) = 0;
    virtual std::uint64_t position() const = 0;
    virtual std::uint64_t length() const = 0;
    virtual void flush() {}
    // The name used in error messages ("" for a file without one).
    virtual std::string name() const { return {}; }
};

}  // namespace platform::archive
