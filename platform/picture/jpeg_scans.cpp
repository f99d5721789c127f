#include "platform/picture/jpeg_scans.h"

#include <array>
#include <vector>

namespace platform::picture {
namespace {

// The file's bytes one at a time, from memory or from the file through a
// buffer; -1 at the end.
class ByteSource {
public:
    ByteSource(std::span<const std::uint8_t> bytes, std::FILE* file) : bytes_(bytes), file_(file) {
        if (file_ == nullptr) return;
        resume_ = std::ftell(file_);
        if (resume_ < 0 || std::fseek(file_, 0, SEEK_SET) != 0) file_ = nullptr, bytes_ = {};
    }
    ~ByteSource() {
        if (file_ != nullptr) std::fseek(file_, resume_, SEEK_SET);
    }
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    int Next() {
        if (at_ == bytes_.size() && !Refill()) return -1;
        return bytes_[at_++];
    }
    bool Skip(std::size_t count) {
        for (; count > 0; --count)
            if (Next() < 0) return false;
        return true;
    }

private:
    bool Refill() {
        if (file_ == nullptr) return false;
        const std::size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        bytes_ = std::span<const std::uint8_t>(buffer_.data(), got);
        at_ = 0;
        return got > 0;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    std::FILE* file_;
    long resume_ = 0;
    std::array<std::uint8_t, 64 * 1024> buffer_{};
};

constexpr int kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA;

bool Standalone(int marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

// The next marker's code, found as the decoder finds it: any byte before
// an 0xFF is passed over (the entropy data of a scan, or stray bytes between
// segments, which the decoder skips with a warning and carries on), as are
// fill bytes and stuffed zeros; restart markers are returned to be passed
// over too.
int NextMarker(ByteSource& in) {
    for (;;) {
        int b = in.Next();
        while (b >= 0 && b != 0xFF) b = in.Next();
        if (b < 0) return -1;
        do b = in.Next();
        while (b == 0xFF);
        if (b != 0x00) return b;
    }
}

}  // namespace

std::uint64_t JpegScanVisits(std::span<const std::uint8_t> bytes, std::FILE* file,
                             const std::function<std::uint64_t(int)>& blocks_of, std::uint64_t most) {
    ByteSource in(bytes, file);
    if (in.Next() != 0xFF || in.Next() != kSoi) return 0;
    std::uint64_t visits = 0;
    for (;;) {
        const int marker = NextMarker(in);
        if (marker < 0 || marker == kEoi) return visits;
        if (Standalone(marker) || marker == kSoi) continue;
        const int high = in.Next(), low = in.Next();
        if (low < 0 || (high << 8 | low) < 2) return visits;
        std::size_t left = static_cast<std::size_t>(high << 8 | low) - 2;
        if (marker == kSos) {
            const int components = in.Next();
            if (components < 0 || left < 1 + 2 * static_cast<std::size_t>(components)) return visits;
            for (int i = 0; i < components; ++i) {
                const int id = in.Next();
                if (id < 0 || in.Next() < 0) return visits;
                visits += blocks_of(id);
            }
            if (visits > most) return visits;
            left -= 1 + 2 * static_cast<std::size_t>(components);
        }
        if (!in.Skip(left)) return visits;
    }
}

}  // namespace platform::picture
