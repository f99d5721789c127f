#include "platform/picture/jpeg_original.h"

#include <cstddef>

namespace platform::picture {
namespace {

constexpr std::uint8_t kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA, kApp1 = 0xE1, kApp13 = 0xED, kApp15 = 0xEF,
                       kComment = 0xFE;

bool Standalone(std::uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

// Segments that say nothing of how the samples are coded: applications'
// data (Exif, XMP, colour profiles, Photoshop's, ...) and comments. The
// JFIF segment (APP0) and Adobe's (APP14) say which colours are coded.
bool Metadata(std::uint8_t marker) {
    return (marker >= kApp1 && marker <= kApp13) || marker == kApp15 || marker == kComment;
}

}  // namespace

std::vector<std::uint8_t> JpegWithoutMetadata(std::span<const std::uint8_t> file) {
    const std::size_t n = file.size();
    if (n < 4 || file[0] != 0xFF || file[1] != kSoi) return {};
    std::vector<std::uint8_t> out(file.begin(), file.begin() + 2);
    out.reserve(n);
    bool scanned = false;
    std::size_t at = 2;
    for (;;) {
        if (at >= n || file[at] != 0xFF) return {};
        while (at < n && file[at] == 0xFF) ++at;  // fill bytes
        if (at >= n) return {};
        const std::uint8_t marker = file[at++];
        if (marker == kEoi) {
            out.push_back(0xFF);
            out.push_back(kEoi);
            return out;
        }
        if (Standalone(marker)) {
            out.push_back(0xFF);
            out.push_back(marker);
            continue;
        }
        if (at + 2 > n) return {};
        const std::size_t length = std::size_t{file[at]} << 8 | file[at + 1];
        if (length < 2 || at + length > n) return {};
        if (scanned || !Metadata(marker)) {
            out.push_back(0xFF);
            out.push_back(marker);
            out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(at),
                       file.begin() + static_cast<std::ptrdiff_t>(at + length));
        }
        at += length;
        if (marker != kSos) continue;
        scanned = true;
        // The scan's coded data, to the next marker: a 0xFF in it is
        // followed by a stuffed zero or a restart marker.
        const std::size_t start = at;
        while (at + 1 < n &&
               !(file[at] == 0xFF && file[at + 1] != 0x00 && !(file[at + 1] >= 0xD0 && file[at + 1] <= 0xD7)))
            ++at;
        if (at + 1 >= n) return {};
        out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(start),
                   file.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

}  // namespace platform::picture
