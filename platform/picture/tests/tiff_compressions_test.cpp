// Every compression libtiff knows, written into a small sound picture (by
// libtiff where it can encode it, by hand for the decode-only ones): those
// whose decoding stays within a row are read and match what was written;
// the others are refused, so none of their decoders ever runs (the renderer
// draws its placeholder).

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/picture/picture_error.h"
#include "platform/picture/picture_file.h"
#include "platform/picture/tiff_reader.h"
#include "testsupport/testsupport.h"

namespace {

using namespace platform::picture;

constexpr std::uint32_t kWidth = 16, kHeight = 8;

// The grey of pixel (x, y): stripes a bilevel picture shows as well.
std::uint8_t Grey(std::uint32_t x, std::uint32_t y) { return ((x / 4 + y / 2) % 2) != 0 ? 255 : 0; }

int Silent(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// The picture through libtiff's encoder; false when it has none for that
// compression (or refuses the layout).
bool WriteWithLibrary(const std::string& path, std::uint16_t compression, std::uint16_t bits) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, Silent, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Silent, nullptr);
    TIFF* tiff = TIFFOpenExt(path.c_str(), "w", options);
    TIFFOpenOptionsFree(options);
    if (tiff == nullptr) return false;
    bool ok = TIFFIsCODECConfigured(compression) != 0 && TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth) &&
              TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight) && TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits) &&
              TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1) &&
              TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK) &&
              TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, kHeight) && TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    std::vector<std::uint8_t> row((kWidth * bits + 7) / 8);
    for (std::uint32_t y = 0; ok && y < kHeight; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            if (bits == 8) row[x] = Grey(x, y);
            if (bits == 1 && Grey(x, y) != 0) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        ok = TIFFWriteScanline(tiff, row.data(), y, 0) >= 0;
    }
    TIFFClose(tiff);
    return ok;
}

// One strip of `data` in a picture of `bits` per sample, written by hand.
std::string HandMade(std::uint16_t compression, std::uint16_t bits, const std::string& data) {
    const std::uint32_t entries[][3] = {
        {256, 4, kWidth},      {257, 4, kHeight}, {258, 3, bits},
        {259, 3, compression}, {262, 3, 1},       {273, 4, 0},
        {277, 3, 1},           {278, 4, kHeight}, {279, 4, static_cast<std::uint32_t>(data.size())}};
    const std::uint32_t data_at = 8 + 2 + 12 * 9 + 4;
    std::string file = std::string("II*\0", 4);
    const auto put = [&file](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) file += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    put(8, 4);
    put(9, 2);
    for (const auto& e : entries) {
        put(e[0], 2);
        put(e[1], 2);
        put(1, 4);
        put(e[0] == 273 ? data_at : e[2], e[1] == 3 ? 2 : 4);
        if (e[1] == 3) put(0, 2);
    }
    put(0, 4);
    return file + data;
}

// Hand-made sound data of the compressions read that libtiff cannot write
// (NeXT's literal rows of 2-bit samples, ThunderScan's raw 4-bit pixels) or
// writes so that it cannot read them back (its word-aligned CCITT RLE: here
// every row one white run of 16, code 101010, padded to its word).
bool HandMadeOnly(std::uint16_t compression) {
    return compression == COMPRESSION_NEXT || compression == COMPRESSION_THUNDERSCAN ||
           compression == COMPRESSION_CCITTRLEW;
}
std::uint16_t HandMadeBits(std::uint16_t compression) {
    return compression == COMPRESSION_NEXT ? 2 : compression == COMPRESSION_THUNDERSCAN ? 4 : 1;
}
// What a hand-made picture shows: the stripes, or black for the fax rows of
// white (a fax's white is the 0 bit, black in a MinIsBlack picture).
int Expected(std::uint16_t compression, std::uint32_t x, std::uint32_t y) {
    return compression == COMPRESSION_CCITTRLEW ? 0 : Grey(x, y);
}
std::string HandMadeData(std::uint16_t compression) {
    std::string data;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        if (compression == COMPRESSION_CCITTRLEW) {
            data += std::string("\xA8\x00", 2);
        } else if (compression == COMPRESSION_NEXT) {
            data += '\0';  // a literal row follows
            for (std::uint32_t x = 0; x < kWidth; x += 4) {
                int byte = 0;
                for (std::uint32_t i = 0; i < 4; ++i) byte = byte << 2 | (Grey(x + i, y) != 0 ? 3 : 0);
                data += static_cast<char>(byte);
            }
        } else {
            for (std::uint32_t x = 0; x < kWidth; ++x) data += static_cast<char>(0xC0 | (Grey(x, y) != 0 ? 15 : 0));
        }
    }
    return data;
}

TEST(TiffCompressions, OnlyThoseWhoseDecodingIsBoundedAreRead) {
    struct Case {
        std::uint16_t compression;
        bool read;
    };
    const Case cases[] = {
        {COMPRESSION_NONE, true},        {COMPRESSION_CCITTRLE, true},  {COMPRESSION_CCITTFAX3, true},
        {COMPRESSION_CCITTFAX4, true},   {COMPRESSION_LZW, true},       {COMPRESSION_OJPEG, false},
        {COMPRESSION_JPEG, true},        {COMPRESSION_T85, false},      {COMPRESSION_T43, false},
        {COMPRESSION_NEXT, true},        {COMPRESSION_CCITTRLEW, true}, {COMPRESSION_PACKBITS, true},
        {COMPRESSION_THUNDERSCAN, true}, {COMPRESSION_IT8CTPAD, false}, {COMPRESSION_IT8LW, false},
        {COMPRESSION_IT8MP, false},      {COMPRESSION_IT8BL, false},    {COMPRESSION_PIXARFILM, false},
        {COMPRESSION_PIXARLOG, false},   {COMPRESSION_DEFLATE, true},   {COMPRESSION_ADOBE_DEFLATE, true},
        {COMPRESSION_DCS, false},        {COMPRESSION_JBIG, false},     {COMPRESSION_SGILOG, false},
        {COMPRESSION_SGILOG24, false},   {COMPRESSION_JP2000, false},   {COMPRESSION_LERC, false},
        {COMPRESSION_LZMA, false},       {COMPRESSION_ZSTD, false},     {COMPRESSION_WEBP, false},
        {COMPRESSION_JXL, false},
    };
    testsupport::TempDir dir("tiffcompressions");
    for (const Case& c : cases) {
        SCOPED_TRACE("compression " + std::to_string(c.compression));
        const bool fax = c.compression == COMPRESSION_CCITTRLE || c.compression == COMPRESSION_CCITTRLEW ||
                         c.compression == COMPRESSION_CCITTFAX3 || c.compression == COMPRESSION_CCITTFAX4 ||
                         c.compression == COMPRESSION_JBIG;
        const std::string path = (dir.path() / (std::to_string(c.compression) + ".tif")).string();
        std::vector<std::uint8_t> bytes;
        if (!HandMadeOnly(c.compression) && WriteWithLibrary(path, c.compression, fax ? 1 : 8)) {
            bytes = ReadWholeFile(path);
        } else {
            ASSERT_TRUE(!c.read || HandMadeOnly(c.compression)) << "a compression read here that libtiff cannot write";
            const std::string file = HandMadeOnly(c.compression) ? HandMade(c.compression, HandMadeBits(c.compression),
                                                                            HandMadeData(c.compression))
                                                                 : HandMade(c.compression, 8, "data");
            bytes.assign(file.begin(), file.end());
        }
        if (!c.read) {
            EXPECT_THROW(ReadTiff(bytes), PictureError);
            continue;
        }
        Dib dib;
        try {
            dib = ReadTiff(bytes);
        } catch (const PictureError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        ASSERT_EQ(dib.Width, static_cast<std::int32_t>(kWidth));
        ASSERT_EQ(dib.Height, static_cast<std::int32_t>(kHeight));
        int worst = 0;
        for (std::uint32_t y = 0; y < kHeight; ++y) {
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                const int got =
                    static_cast<int>(dib.At(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)) & 0xFF);
                worst = std::max(worst, std::abs(got - Expected(c.compression, x, y)));
            }
        }
        // JPEG blurs the stripes' edges a little.
        EXPECT_LE(worst, c.compression == COMPRESSION_JPEG ? 48 : 0);
    }
}

}  // namespace
