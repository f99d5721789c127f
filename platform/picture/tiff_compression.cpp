/*
 * Decides which TIFF compressions the reader accepts and checks that every strip or tile of a
 * JPEG-compressed picture begins as one baseline scan. TiffCompressionRead accepts a fixed list,
 * and only when libtiff has that codec configured; TiffJpegSegmentsSingleScan hands each strip's
 * bytes, clipped to the file, to SingleScan's marker walk.
 */
#include "platform/picture/tiff_compression.h"

#include <tiffio.h>

namespace platform::picture {
namespace {

// The first scan of one JPEG stream (or of the tables before it) covers
// every component of a sequential Huffman frame; false for anything else,
// a stream cut short included.
bool SingleScan(std::span<const std::uint8_t> s) {
    std::size_t at = 0;
    int components = -1;
    // A marker's length is read only when four bytes remain, so a stream that ends before any scan
    // header leaves the loop and fails.
    while (at + 4 <= s.size()) {
        if (s[at] != 0xFF) return false;
        const std::uint8_t marker = s[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // Start of image, restart markers and TEM carry no length field.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        // The big-endian length counts its own two bytes: length 17 at offset 0 puts the next
        // marker at 19.
        const std::size_t length = std::size_t{s[at + 2]} << 8 | s[at + 3];
        if (length < 2 || at + 2 + length > s.size()) return false;
        const std::uint8_t* body = s.data() + at + 4;
        if (marker == 0xC0 || marker == 0xC1) {
            if (length < 8) return false;
            // body[5] is the component count, after precision, height and width; length 8
            // guarantees those six bytes.
            components = body[5];
        } else if (marker >= 0xC2 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            return false;  // progressive, lossless, hierarchical or arithmetic
        } else if (marker == 0xDA) {
            // A scan header before any frame header leaves components at -1 and fails.
            return components > 0 && length >= 3 && body[0] == components;
        }
        at += 2 + length;
    }
    return false;
}

}  // namespace

bool TiffCompressionRead(std::uint16_t compression) {
    switch (compression) {
    case COMPRESSION_NONE:
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
    case COMPRESSION_LZW:
    case COMPRESSION_PACKBITS:
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
    case COMPRESSION_NEXT:
    case COMPRESSION_THUNDERSCAN:
    case COMPRESSION_JPEG: return TIFFIsCODECConfigured(compression) != 0;
    default: return false;
    }
}

bool TiffJpegSegmentsSingleScan(TIFF* tiff, std::span<const std::uint8_t> file) {
    const std::uint32_t pieces = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    for (std::uint32_t i = 0; i < pieces; ++i) {
        const std::uint64_t offset = TIFFGetStrileOffset(tiff, i), count = TIFFGetStrileByteCount(tiff, i);
        // A strip past the file's end fails; a byte count beyond it is cut to the bytes present.
        if (offset >= file.size()) return false;
        const std::uint64_t held = count < file.size() - offset ? count : file.size() - offset;
        if (!SingleScan(file.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(held)))) return false;
    }
    return true;
}

}  // namespace platform::picture
