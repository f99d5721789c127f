#pragma once
// Whole files moved between disk and memory: the embedded files (pictures
// and the like) that page values of type 7 carry inside a document.
// Neither routine raises: a failed read leaves an empty image, a failed
// write an empty path.

#include <cstdint>
#include <memory>
#include <string>

namespace fv {

class CFileImage {
public:
    // Reads the whole file. An empty file gives length 0 and an allocated,
    // empty buffer; a file that cannot be read (missing, unreadable, or too
    // long for the 32-bit length of a value record) gives length 0 and no
    // buffer.
    explicit CFileImage(const std::string& path);
    virtual ~CFileImage() { Free(); }
    CFileImage(const CFileImage&) = delete;
    CFileImage& operator=(const CFileImage&) = delete;

    void Free();
    std::uint32_t GetLength() const { return length_; }
    const std::uint8_t* GetData() const { return data_.get(); }

private:
    std::uint32_t length_ = 0;
    std::unique_ptr<std::uint8_t[]> data_;
};

// Creates the file at `path` and writes the bytes into it; when that
// fails, `path` is emptied, which tells the caller that no file exists.
void WriteFileImage(std::string& path, const std::uint8_t* data, std::uint32_t length);

}  // namespace fv
