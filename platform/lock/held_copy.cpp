#include "platform/lock/held_copy.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/lock/process_tag.h"

namespace platform::lock {
namespace fs = std::filesystem;

namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

[[noreturn]] void fail(const char* what, const fs::path& file, std::error_code code) {
    throw fs::filesystem_error(what, file, code);
}

// Copies `in` to its end into `fd` inside the kernel, without going
// through this process's memory; a copy of blocks of its own, never blocks
// shared with the original (which one bad spot on a disk would spoil both
// of). False when the files do not allow it, before anything was copied.
bool copied_in_kernel(int in, int fd, const fs::path& from, const fs::path& copy) {
    for (bool first = true;; first = false) {
        const ssize_t n = ::sendfile(fd, in, nullptr, std::size_t{1} << 30);
        if (n == 0) return true;
        if (n > 0) continue;
        if (errno == EINTR) continue;
        const std::error_code error = last_error();
        if (first && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) return false;
        ::close(in);
        // Which side failed, the call does not say: a disk that is full or
        // failed to write is the copy's.
        fail("cannot copy", error == std::errc::io_error || error == std::errc::no_space_on_device ? copy : from,
             error);
    }
}

// Reads `from` to its end into `fd`.
void copy_bytes(const fs::path& from, int fd, const fs::path& copy) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) fail("cannot open", from, last_error());
    if (copied_in_kernel(in, fd, from, copy)) {
        ::close(in);
        return;
    }
    std::vector<char> buffer(1 << 18);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const std::error_code error = last_error();
            ::close(in);
            fail("cannot read", from, error);
        }
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(fd, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                const std::error_code error = put < 0 ? last_error() : std::error_code(EIO, std::generic_category());
                ::close(in);
                fail("cannot write", copy, error);
            }
            done += put;
        }
    }
    ::close(in);
}

}  // namespace

fs::path hidden_copy_path(const fs::path& target) {
    return target.parent_path() / ("." + target.filename().string() + ".new" + held_copy_tag());
}

HeldFile write_held_copy(const fs::path& from, const fs::path& copy, fs::perms permissions) {
    const auto fill = [&](int fd) {
        copy_bytes(from, fd, copy);
        if (::fchmod(fd, static_cast<mode_t>(permissions)) != 0) fail("cannot set permissions", copy, last_error());
        if (::fsync(fd) != 0) fail("cannot sync", copy, last_error());
    };
    try {
        return HeldFile(copy, fill);
    } catch (const fs::filesystem_error&) {
        throw;
    } catch (const std::system_error& e) {
        fail("cannot make", copy, e.code());
    }
}

void put_in_place(HeldFile& copy, const fs::path& target) {
    copy.rename_over(target);
    // The rename is done; making the folder entry durable at once is best effort.
    const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void replace_file(const fs::path& from, const fs::path& target, fs::perms permissions) {
    HeldFile copy = write_held_copy(from, hidden_copy_path(target), permissions);
    put_in_place(copy, target);
}

}  // namespace platform::lock
