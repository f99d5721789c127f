#pragma once
// Which TIFF compressions are decoded, and what a JPEG-compressed TIFF must
// be for its decoder's memory to stay that of a row. A compression is read
// only when its decoder writes into the rows it is given and keeps no more
// than a row's state, or a fixed amount: none, CCITT (RLE, RLEW, group 3,
// group 4), LZW, PackBits, Deflate, NeXT, ThunderScan; JPEG with the bound
// below. The others size buffers from headers of their own that no check
// here can bound (JBIG, whose library ends the process when that fails;
// LZMA's dictionary; WebP, LERC and the wide-range formats' whole strips;
// old-style JPEG) or are not decoded by the library at all: those pictures
// are refused and drawn as the placeholder.

#include <cstdint>
#include <span>

typedef struct tiff TIFF;

namespace platform::picture {

bool TiffCompressionRead(std::uint16_t compression);

// Every strip or tile of a JPEG-compressed picture is one sequential,
// Huffman-coded scan of all its components: the decoder then keeps one row
// of blocks, never the whole strip's coefficients (a progressive or
// multi-scan strip would, sized by its own frame header).
bool TiffJpegSegmentsSingleScan(TIFF* tiff, std::span<const std::uint8_t> file);

}  // namespace platform::picture
