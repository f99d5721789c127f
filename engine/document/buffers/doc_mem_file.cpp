#include "engine/document/buffers/doc_mem_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/log/log.h"

namespace fv {
namespace {

using platform::archive::FileException;

constexpr std::size_t kCopyBlock = 1u << 20;

[[noreturn]] void Fail(const char* what) {
    const int error = errno;
    throw FileException(error == ENOSPC ? FileException::Cause::disk_full : FileException::Cause::generic, error,
                        "document data", std::string(what) + ": " + std::generic_category().message(error));
}

// A file with no name in the system's temporary folder: nothing is left
// behind however the process ends.
int AnonymousFile() {
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ignored);
    return ::open(folder.empty() ? "/tmp" : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

}  // namespace

CDocMemFile::~CDocMemFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t CDocMemFile::read(void* buffer, std::size_t size) {
    if (fd_ < 0) {
        memory_.seek(static_cast<std::int64_t>(position_), Origin::begin);
        const std::size_t n = memory_.read(buffer, size);
        position_ += n;
        return n;
    }
    std::size_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < size && position_ < length_) {
        const ssize_t n = ::pread(fd_, out + done, size - done, static_cast<off_t>(position_));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("read");
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
        position_ += static_cast<std::uint64_t>(n);
    }
    return done;
}

void CDocMemFile::write(const void* data, std::size_t size) {
    if (size == 0) return;
    if (fd_ < 0) {
        memory_.seek(static_cast<std::int64_t>(position_), Origin::begin);
        memory_.write(data, size);
        position_ += size;
        length_ = memory_.length();
        if (length_ > spill_at_) Spill();
        return;
    }
    const auto* in = static_cast<const char*>(data);
    for (std::size_t done = 0; done < size;) {
        // A write past the end leaves a hole that reads as zeros, as in memory.
        const ssize_t n = ::pwrite(fd_, in + done, size - done, static_cast<off_t>(position_ + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Undo_Failed_Write();
        done += static_cast<std::size_t>(n);
    }
    position_ += size;
    if (position_ > length_) length_ = position_;
}

// A write the temporary file took only in part (a full disk, a file-size
// limit) is taken back whole: the bytes it put past the old end go, and the
// stream's length and position stay those before the write, which agree
// with its bytes. Bytes it overwrote inside the old length keep their new
// values; the caller, told of the failure, abandons the document.
void CDocMemFile::Undo_Failed_Write() {
    const int error = errno;
    while (::ftruncate(fd_, static_cast<off_t>(length_)) != 0 && errno == EINTR) {
    }
    errno = error;
    Fail("write");
}

std::uint64_t CDocMemFile::seek(std::int64_t offset, Origin origin) {
    const std::int64_t base = origin == Origin::begin     ? 0
                              : origin == Origin::current ? static_cast<std::int64_t>(position_)
                                                          : static_cast<std::int64_t>(length_);
    if (offset < 0 && base + offset < 0)
        throw FileException(FileException::Cause::bad_seek, 0, {}, "seek before the start of the document data");
    position_ = static_cast<std::uint64_t>(base + offset);
    return position_;
}

void CDocMemFile::Release() {
    memory_.release();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    position_ = length_ = 0;
}

void CDocMemFile::CopyTo(const std::function<void(const char*, std::size_t)>& sink) const {
    if (fd_ < 0) {
        const std::string_view bytes = memory_.view();
        for (std::size_t at = 0; at < bytes.size(); at += kCopyBlock)
            sink(bytes.data() + at, std::min(kCopyBlock, bytes.size() - at));
        return;
    }
    std::vector<char> block(kCopyBlock);
    for (std::uint64_t at = 0; at < length_;) {
        const ssize_t n = ::pread(fd_, block.data(), block.size(), static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("read");
        if (n == 0) {
            // The hole at the end of a stream that was sought past: zeros.
            std::fill(block.begin(), block.end(), '\0');
            const std::size_t rest = std::min<std::uint64_t>(block.size(), length_ - at);
            sink(block.data(), rest);
            at += rest;
            continue;
        }
        sink(block.data(), static_cast<std::size_t>(n));
        at += static_cast<std::uint64_t>(n);
    }
}

std::string CDocMemFile::Bytes() const {
    std::string out;
    out.reserve(static_cast<std::size_t>(length_));
    CopyTo([&](const char* block, std::size_t size) { out.append(block, size); });
    return out;
}

// Moves the bytes to the temporary file. Where none can be made the stream
// stays in memory, as before: slower to hold, never lost.
void CDocMemFile::Spill() {
    const int fd = AnonymousFile();
    if (fd < 0) {
        platform::log::write(
            "document", "document data stays in memory: no temporary file: " + std::generic_category().message(errno));
        spill_at_ = UINT64_MAX;
        return;
    }
    const std::string_view bytes = memory_.view();
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            platform::log::write("document", "document data stays in memory: temporary file not written: " +
                                                 std::generic_category().message(errno));
            ::close(fd);
            spill_at_ = UINT64_MAX;
            return;
        }
        done += static_cast<std::size_t>(n);
    }
    memory_.release();
    fd_ = fd;
}

}  // namespace fv
