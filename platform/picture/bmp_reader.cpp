/*
 * Reads Windows BMP files with core or info headers, at 1 to 32 bits per pixel, with bit fields or
 * RLE4/RLE8 runs, into a Dib through a RowReducer bounded by `most`. ReadHeader checks the whole
 * layout against the file size before any pixel is touched, which is why the later reads index the
 * span without further checks. ReadBmp then turns each uncompressed row into ARGB from the
 * palette, from 24-bit BGR, or through the channel masks. Run-length data goes to DecodeRunLength
 * with the same reducer. Bad content throws PictureError kFormat, and a truncated file throws
 * kRead.
 */
#include "platform/picture/bmp_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>

#include "platform/picture/bmp_run_length.h"
#include "platform/picture/picture_error.h"
#include "platform/picture/row_reducer.h"

namespace platform::picture {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

[[noreturn]] void Refuse(const std::string& why) { throw PictureError(PictureFailure::kFormat, "BMP: " + why); }
[[noreturn]] void Short(const std::string& why) { throw PictureError(PictureFailure::kRead, "BMP: " + why); }

// Little-endian reads, and the caller must have checked that the bytes exist.
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
           std::uint32_t{b[at + 3]} << 24;
}

// One channel of a bit-field mask scaled to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    // shift is the count of trailing zeros and bits the count of ones; a contiguous mask shifted
    // down is 2^bits-1, so adding 1 to it clears every bit: 0x7C00 gives 0x1F & 0x20 = 0, while
    // 0x0500 gives 0x5 & 0x6 = 4 and is refused. At most 16 bits keeps raw*255 in Get well inside
    // 32 bits.
    static Channel Of(std::uint32_t mask) {
        Channel c;
        c.mask = mask;
        if (mask == 0) return c;
        c.shift = std::countr_zero(mask);
        c.bits = std::popcount(mask >> c.shift);
        // A mask with gaps is not a channel.
        if (c.bits > 16 || ((mask >> c.shift) & ((mask >> c.shift) + 1)) != 0) Refuse("bit-field mask with gaps");
        return c;
    }
    std::uint32_t Get(std::uint32_t v) const {
        if (mask == 0) return 0;
        const std::uint32_t raw = (v & mask) >> shift;
        const std::uint32_t max = (std::uint32_t{1} << bits) - 1;
        // Rounds to the nearest 8-bit value: for 5 bits, raw 31 gives (7905+15)/31 = 255 and raw
        // 16 gives 4095/31 = 132.
        return (raw * 255 + max / 2) / max;
    }
};

struct Header {
    std::int32_t width = 0;
    std::int32_t height = 0;  // positive, the rows' order apart
    bool top_down = false;
    int bpp = 0;
    std::uint32_t compression = kBiRgb;
    std::size_t header_size = 0;
    std::size_t palette_entry = 4;  // RGBQUAD, or RGBTRIPLE for core headers
    std::size_t palette_count = 0;
    std::size_t palette_offset = 0;
    std::size_t bits_offset = 0;
    std::size_t bits_size = 0;  // of run-length data
    std::uint64_t row_size = 0;
    std::array<Channel, 3> rgb{};
};

void ReadMasks(std::span<const std::uint8_t> file, std::size_t at, Header& h) {
    if (at + 12 > file.size()) Short("bit-field masks past the end of the file");
    for (int i = 0; i < 3; ++i) h.rgb[i] = Channel::Of(U32(file, at + 4 * i));
}

bool IsRunLength(const Header& h) { return h.compression == kBiRle8 || h.compression == kBiRle4; }

Header ReadHeader(std::span<const std::uint8_t> file) {
    // Enough bytes for the header-size field at offset 14.
    if (file.size() < kFileHeaderSize + 4) Short("file shorter than its headers");
    if (file[0] != 'B' || file[1] != 'M') Refuse("no BM signature");
    Header h;
    const std::uint32_t size = U32(file, kFileHeaderSize);
    // 12 is the core header; every size from 40 up is read as the info layout with extensions
    // after it, and sizes in between are refused.
    if (size != kCoreHeaderSize && size < kInfoHeaderSize) Refuse("unknown header size " + std::to_string(size));
    if (size > file.size() - kFileHeaderSize) Short("header past the end of the file");
    h.header_size = size;
    const std::size_t at = kFileHeaderSize;
    int planes = 0;
    if (size == kCoreHeaderSize) {
        // Core headers hold unsigned 16-bit sizes, so they are never negative and always
        // bottom-up.
        h.width = U16(file, at + 4);
        h.height = U16(file, at + 6);
        planes = U16(file, at + 8);
        h.bpp = U16(file, at + 10);
        h.palette_entry = 3;
    } else {
        h.width = static_cast<std::int32_t>(U32(file, at + 4));
        const auto height = static_cast<std::int32_t>(U32(file, at + 8));
        planes = U16(file, at + 12);
        h.bpp = U16(file, at + 14);
        h.compression = U32(file, at + 16);
        // INT32_MIN has no positive counterpart.
        if (height == INT32_MIN) Refuse("height out of range");
        h.top_down = height < 0;
        h.height = height < 0 ? -height : height;
        h.bits_size = U32(file, at + 20);
        const std::uint32_t used = U32(file, at + 32);
        // For deeper pictures the table is never read as a palette, but its size still moves where
        // the rows may start.
        if (h.bpp <= 8 && used > (std::uint32_t{1} << h.bpp)) Refuse("more colours than the depth holds");
        if (h.bpp > 8 && used > 256) Refuse("colour table too large");
        h.palette_count = used;
    }
    if (planes != 1) Refuse("planes must be 1");
    if (h.bpp != 1 && h.bpp != 4 && h.bpp != 8 && h.bpp != 16 && h.bpp != 24 && h.bpp != 32)
        Refuse("unsupported depth " + std::to_string(h.bpp));
    if (h.width <= 0 || h.height <= 0) Refuse("empty or negative size");
    if (!DibSizeAllowed(static_cast<std::uint64_t>(h.width), static_cast<std::uint64_t>(h.height)))
        Refuse("picture too large");
    // Zero entries means a full table: 8 bits per pixel gives 256 entries.
    if (h.bpp <= 8 && h.palette_count == 0) h.palette_count = std::size_t{1} << h.bpp;

    // Where the colour table starts: after the header, and after the
    // masks that follow a plain info header with bit fields.
    h.palette_offset = kFileHeaderSize + h.header_size;
    if (h.compression == kBiBitfields || h.compression == kBiAlphaBitfields) {
        if (h.bpp != 16 && h.bpp != 32) Refuse("bit fields on a depth without them");
        // After a plain 40-byte header the masks follow it (16 bytes with an alpha mask) and push
        // the colour table back; larger headers hold them at offset 40 inside, and only the three
        // colour masks are read.
        if (h.header_size == kInfoHeaderSize) {
            ReadMasks(file, h.palette_offset, h);
            h.palette_offset += h.compression == kBiAlphaBitfields ? 16 : 12;
        } else {
            if (h.header_size < 52) Refuse("header too short for its masks");
            ReadMasks(file, kFileHeaderSize + 40, h);
        }
    } else if (IsRunLength(h)) {
        if (h.bpp != (h.compression == kBiRle8 ? 8 : 4)) Refuse("run-length coding on another depth");
        if (h.top_down) Refuse("run-length coded rows top-down");
    } else if (h.compression != kBiRgb) {
        Refuse("compression " + std::to_string(h.compression) + " not supported");
    } else if (h.bpp == 16) {
        // Uncompressed defaults: 5-5-5 for 16 bits, and the low three bytes of 32 with the top
        // byte ignored.
        h.rgb = {Channel::Of(0x7C00), Channel::Of(0x03E0), Channel::Of(0x001F)};
    } else if (h.bpp == 32) {
        h.rgb = {Channel::Of(0xFF0000), Channel::Of(0xFF00), Channel::Of(0xFF)};
    }
    // Computed in 64 bits so that count times entry size cannot wrap before the comparison.
    const std::uint64_t palette_end =
        static_cast<std::uint64_t>(h.palette_offset) + std::uint64_t{h.palette_count} * h.palette_entry;
    if (palette_end > file.size()) Short("colour table past the end of the file");

    // The rows start at the file header's offset when it points past the
    // colour table, else right after it (a packed bitmap).
    const std::uint32_t off_bits = U32(file, 10);
    // An offset pointing into the table or past the end of the file is ignored, and the rows then
    // begin right at palette_end.
    h.bits_offset =
        off_bits >= palette_end && off_bits < file.size() ? off_bits : static_cast<std::size_t>(palette_end);
    if (IsRunLength(h)) {
        // The runs end with the image size the header gives, or the file.
        const std::size_t rest = file.size() - h.bits_offset;
        // Zero or an oversized image size falls back to the rest of the file; rest cannot wrap,
        // since bits_offset is at most file.size().
        h.bits_size = h.bits_size > 0 && h.bits_size < rest ? h.bits_size : rest;
        return h;
    }
    // Rows pad to 4 bytes: 3 pixels at 24 bits are 72 bits, so (72+31)/32*4 = 12 bytes, with
    // last_row 9, so needed = 12*(height-1)+9.
    h.row_size = (static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(h.bpp) + 31) / 32 * 4;
    // The last row need not carry its padding.
    const std::uint64_t last_row = (static_cast<std::uint64_t>(h.width) * h.bpp + 7) / 8;
    const std::uint64_t needed = h.row_size * static_cast<std::uint64_t>(h.height - 1) + last_row;
    if (needed > file.size() - h.bits_offset) Short("rows past the end of the file");
    return h;
}

std::vector<std::uint32_t> ReadPalette(std::span<const std::uint8_t> file, const Header& h) {
    std::vector<std::uint32_t> palette(h.palette_count);
    for (std::size_t i = 0; i < h.palette_count; ++i) {
        const std::size_t at = h.palette_offset + i * h.palette_entry;
        // Entries are stored blue, green, red; a fourth reserved byte is skipped and alpha is
        // forced opaque.
        palette[i] = 0xFF000000u | std::uint32_t{file[at + 2]} << 16 | std::uint32_t{file[at + 1]} << 8 | file[at];
    }
    return palette;
}

Dib ReadRunLength(std::span<const std::uint8_t> file, const Header& h, const std::vector<std::uint32_t>& palette,
                  PictureSize most, int direction) {
    RowReducer reducer(h.width, h.height, most, direction, kSkippedPixel);
    DecodeRunLength(file.subspan(h.bits_offset, h.bits_size), h.bpp, h.width, h.height, palette, reducer);
    Dib dib = reducer.Take();
    // The picture is marked as using alpha only when some pixel still holds kSkippedPixel after
    // decoding.
    dib.UsesAlpha =
        std::any_of(dib.Pixels.begin(), dib.Pixels.end(), [](std::uint32_t p) { return p == kSkippedPixel; });
    return dib;
}

}  // namespace

PictureSize ReadBmpSize(std::span<const std::uint8_t> file) {
    const Header h = ReadHeader(file);
    return {h.width, h.height};
}

Dib ReadBmp(std::span<const std::uint8_t> file, PictureSize most, int direction) {
    const Header h = ReadHeader(file);
    const std::vector<std::uint32_t> palette = h.bpp <= 8 ? ReadPalette(file, h) : std::vector<std::uint32_t>{};
    if (IsRunLength(h)) return ReadRunLength(file, h, palette, most, direction);
    RowReducer reducer(h.width, h.height, most, direction);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(h.width));
    for (std::int32_t row = 0; row < h.height; ++row) {
        // row counts in file order and y in picture order: in a bottom-up file the first row
        // stored is y = height-1.
        const std::int32_t y = h.top_down ? row : h.height - 1 - row;
        // Rows the reducer does not need are never decoded.
        if (!reducer.Wants(y)) continue;
        // In bounds by the `needed` check in ReadHeader.
        const std::uint8_t* src = file.data() + h.bits_offset + h.row_size * static_cast<std::uint64_t>(row);
        for (std::int32_t x = 0; x < h.width; ++x) {
            std::uint32_t argb = 0xFF000000u;
            if (h.bpp <= 8) {
                const std::size_t bit = static_cast<std::size_t>(x) * h.bpp;
                // Pixels pack from the high bit: at 4 bits, x=3 gives bit 12, byte 1, shift 8-4-4
                // = 0, the low nibble; at 1 bit, x=0 shifts by 7.
                const unsigned index = (src[bit / 8] >> (8 - h.bpp - bit % 8)) & ((1u << h.bpp) - 1);
                // An index past the table paints black, as the device does.
                if (index < palette.size()) argb = palette[index];
            } else if (h.bpp == 24) {
                const std::uint8_t* p = src + 3 * static_cast<std::size_t>(x);
                argb |= std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
            } else {
                const std::uint32_t v = h.bpp == 16 ? U16(file, src - file.data() + 2 * static_cast<std::size_t>(x))
                                                    : U32(file, src - file.data() + 4 * static_cast<std::size_t>(x));
                // Each Get is at most 255, so the three channels never overlap in the shifted
                // result.
                argb |= h.rgb[0].Get(v) << 16 | h.rgb[1].Get(v) << 8 | h.rgb[2].Get(v);
            }
            pixels[static_cast<std::size_t>(x)] = argb;
        }
        reducer.Put(y, pixels.data());
    }
    return reducer.Take();
}

}  // namespace platform::picture
