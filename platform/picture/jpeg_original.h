#pragma once
// JpegOriginal: a JPEG file's own compressed picture, kept with the bitmap
// decoded from it, so that a document (a PDF page) can hold the file's
// bytes in place of the pixels: a photograph of a few hundred kilobytes
// instead of megabytes of pixels at the box's resolution.
//
// Only a file that any PDF reader shows exactly as the decoder draws it
// keeps one (jpeg_reader.h decides): 8-bit Huffman-coded grey or YCbCr
// colour, baseline or progressive. Adobe CMYK (stored inverted), RGB
// without colour transform, arithmetic coding and a file the decoder
// warned about are drawn from their pixels; so is a file larger than the
// samples of the bitmap drawn (a camera's photograph in a small box).
//
// The bytes are the file's frame, tables and scans up to the end of its
// picture; the metadata segments before its first scan (Exif, colour
// profiles, comments, ...) are left out: the decoder draws the stored
// samples upright and as they are, and a reader honouring an Exif
// orientation or an embedded profile would show them turned or tinted. A
// JFIF or Adobe segment, which says how the colours are coded, stays.

#include <cstdint>
#include <span>
#include <vector>

namespace platform::picture {

struct JpegOriginal {
    std::vector<std::uint8_t> Bytes;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool Grey = false;  // one component; else three, coded as YCbCr
};

// The file's bytes without the metadata segments before its first scan
// and without anything after its end marker. The file is one the decoder
// read without a warning, so its segments are in order; a file whose
// markers do not read so gives nothing (empty).
std::vector<std::uint8_t> JpegWithoutMetadata(std::span<const std::uint8_t> file);

}  // namespace platform::picture
