#include "platform/db/page_prints.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/db/file_sync.h"

namespace platform::db {

namespace fs = std::filesystem;

namespace {

// What a file is read back in at once: a whole number of pages of any
// size SQLite makes, aligned as reading past the cache needs it.
constexpr std::size_t Chunk = 1 << 20;

std::uint64_t word_at(const char* bytes, std::size_t count) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, count);
    return word;
}

void mix(std::uint64_t& print, std::uint64_t word) {
    print = (print ^ word) * 0x9e3779b97f4a7c15;
    print ^= print >> 29;
}

// A file read from its start in chunks, from its disk itself: past the
// cache where the file system allows it (O_DIRECT), else with its pages
// dropped from the cache first. A failure names `for_errors`.
class Disk_Reader {
public:
    Disk_Reader(const fs::path& file, const fs::path& for_errors) : file_(file), for_errors_(for_errors) {
        fd_ = ::open(file.c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC);
        if (fd_ < 0) reopen();
    }
    ~Disk_Reader() { ::close(fd_); }
    Disk_Reader(const Disk_Reader&) = delete;
    Disk_Reader& operator=(const Disk_Reader&) = delete;

    // Up to `bytes` into `into` (aligned); fewer only at the end.
    std::size_t read(char* into, std::size_t bytes) {
        std::size_t got = 0;
        while (got < bytes) {
            const ssize_t n = ::read(fd_, into + got, bytes - got);
            if (n < 0 && errno == EINTR) continue;
            // A file system that takes O_DIRECT at the open but not for
            // this read: read it through the cache, dropped first.
            if (n < 0 && errno == EINVAL && done_ == 0 && got == 0) {
                reopen();
                continue;
            }
            if (n < 0) throw file_error("cannot read back a copy", for_errors_, {errno, std::generic_category()});
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        done_ += got;
        return got;
    }

private:
    void reopen() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) throw file_error("cannot read back a copy", for_errors_, {errno, std::generic_category()});
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
    }

    fs::path file_;
    const fs::path& for_errors_;
    int fd_ = -1;
    std::uintmax_t done_ = 0;
};

}  // namespace

std::uint64_t PagePrints::of(const char* bytes, std::size_t count) {
    std::uint64_t lanes[4] = {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1};
    std::size_t at = 0;
    for (; at + 32 <= count; at += 32)
        for (std::size_t lane = 0; lane < 4; ++lane) mix(lanes[lane], word_at(bytes + at + 8 * lane, 8));
    for (std::size_t lane = 0; at < count; at += 8, ++lane)
        mix(lanes[lane % 4], word_at(bytes + at, std::min<std::size_t>(8, count - at)));
    std::uint64_t print = count;
    for (std::uint64_t lane : lanes) mix(print, lane);
    return print;
}

void PagePrints::set(std::uintmax_t index, std::uint64_t print, std::size_t count) {
    if (index >= prints_.size()) prints_.resize(index + 1, 0);
    prints_[index] = print;
    size_ = std::max<std::uintmax_t>(size_, index * page_ + count);
}

bool PagePrints::holds(std::uintmax_t index, std::uint64_t print) const {
    return index < prints_.size() && prints_[index] == print && print != 0;
}

void PagePrints::resize(std::uintmax_t bytes) {
    prints_.resize((bytes + page_ - 1) / page_, 0);
    // A page cut short is no longer the page fingerprinted.
    if (bytes % page_ != 0 && !prints_.empty()) prints_.back() = 0;
    size_ = bytes;
}

bool PagePrints::match_on_disk(const fs::path& file, const fs::path& for_errors) const {
    Disk_Reader reader(file, for_errors);
    void* memory = nullptr;
    if (::posix_memalign(&memory, 4096, Chunk) != 0) throw std::bad_alloc();
    const std::unique_ptr<char, decltype(&std::free)> chunk(static_cast<char*>(memory), &std::free);
    std::uintmax_t at = 0;
    for (;;) {
        const std::size_t got = reader.read(chunk.get(), Chunk);
        for (std::size_t in = 0; in < got; in += page_) {
            const std::size_t count = std::min(page_, got - in);
            if (!holds((at + in) / page_, of(chunk.get() + in, count))) return false;
        }
        at += got;
        if (got < Chunk) return at == size_;
    }
}

}  // namespace platform::db
