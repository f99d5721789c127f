/*
 * Copies a file by reading the source in 32 KiB blocks and writing each block out in 4 KiB pieces.
 */
#include "engine/model/core/file_copy.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/archive/disk_file.h"

namespace fv {

void CopyFileContents(const std::string& destination, const std::string& source) {
    using platform::archive::DiskFile;
    using platform::archive::FileException;

    // The source is opened before the destination, so an unreadable source throws before the
    // destination is created or truncated.
    DiskFile in(source, DiskFile::Mode::read);
    std::error_code ec;
    // With the error_code overload, a destination that does not exist yet gives false instead of
    // throwing, so the copy goes on.
    if (std::filesystem::equivalent(source, destination, ec))
        throw FileException(FileException::Cause::access_denied, 0, destination, "cannot copy a file onto itself");
    DiskFile out(destination, DiskFile::Mode::create);

    constexpr std::size_t kReadSize = 32768;
    constexpr std::size_t kWriteSize = 4096;
    std::vector<char> buffer(kReadSize);
    std::size_t got = 0;
    // A short read ends the loop. For example, 10000 bytes give writes of 4096, 4096 and 1808, and
    // a size that is a multiple of 32768 costs one final empty read.
    do {
        got = in.read(buffer.data(), kReadSize);
        for (std::size_t done = 0; done < got; done += kWriteSize)
            out.write(buffer.data() + done, std::min(kWriteSize, got - done));
    } while (got == kReadSize);
}

}  // namespace fv
