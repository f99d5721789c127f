// Files whose decoding once cost what their header, their scans or what
// follows their picture claim, not what they show: refused before the
// cost, or decoded within their box. JPEG files are written by libjpeg's
// own encoder (jpeg_fixtures.h), PNG files here.

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/picture/jpeg_reader.h"
#include "platform/picture/jpeg_scans.h"
#include "platform/picture/picture_error.h"
#include "platform/picture/png_reader.h"
#include "platform/picture/tests/jpeg_fixtures.h"

namespace {

using namespace platform::picture;
using picturetest::JpegRecipe;

// Every scan of a progressive picture walks all blocks of its components,
// empty or not: a picture whose scans visit each block more than a sound
// progressive picture ever does is refused, whatever its coding.
TEST(JpegCosts, ScansVisitingTheBlocksMoreThanAPictureNeedsAreRefused) {
    struct Case {
        JpegRecipe recipe;
        bool refused;
    };
    const Case cases[] = {
        {{.width = 256, .height = 256, .progressive = true}, false},
        {{.width = 256, .height = 256, .progressive = true, .repeated_ac_scans = 14}, false},  // 16 visits
        {{.width = 256, .height = 256, .progressive = true, .repeated_ac_scans = 15}, true},
        {{.width = 256, .height = 256, .arithmetic = true, .progressive = true, .repeated_ac_scans = 14}, false},
        {{.width = 256, .height = 256, .arithmetic = true, .progressive = true, .repeated_ac_scans = 1000}, true},
        // Colour, luminance sampled twice each way: the DC scan visits all
        // 1,536 blocks, the luminance's AC scans 1,024, the others 256.
        {{.width = 256, .height = 256, .components = 3, .progressive = true, .repeated_ac_scans = 21}, false},
        {{.width = 256, .height = 256, .components = 3, .progressive = true, .repeated_ac_scans = 22}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.recipe.components << " components, arithmetic " << c.recipe.arithmetic
                                        << ", " << c.recipe.repeated_ac_scans << " repeats");
        const std::vector<std::uint8_t> file = picturetest::WriteFlatJpeg(c.recipe);
        if (c.refused) {
            EXPECT_THROW(ReadJpeg(file, {64, 64}), PictureError);
            continue;
        }
        const Dib dib = ReadJpeg(file, {64, 64});
        ASSERT_EQ(dib.Width, 64);
        for (const std::uint32_t p : dib.Pixels) ASSERT_EQ(p & 0xFF, c.recipe.level);
    }
}

// The scans are counted from their headers before anything is decoded:
// a picture whose coefficients the library could not even hold (a grey
// 11,600-pixel square keeps 269 MB of them) is refused for its thousand
// empty scans, not after allocating them and walking its blocks sixteen
// times; read from an open file, the count leaves the file where the
// decoder had it.
TEST(JpegCosts, ScansAreCountedBeforeThePictureIsDecoded) {
    const std::vector<std::uint8_t> file = picturetest::WriteFlatJpeg(
        {.width = 11600, .height = 11600, .arithmetic = true, .progressive = true, .repeated_ac_scans = 1000});
    ASSERT_LT(file.size(), 20000u);
    const auto refusal = [](auto&& read) {
        try {
            read();
        } catch (const PictureError& e) {
            return std::string(e.what());
        }
        return std::string("read");
    };
    EXPECT_EQ(refusal([&] { ReadJpeg(file, {100, 100}); }), "JPEG: more scans than a picture needs");
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> open(std::tmpfile(), std::fclose);
    ASSERT_EQ(std::fwrite(file.data(), 1, file.size(), open.get()), file.size());
    std::rewind(open.get());
    EXPECT_EQ(refusal([&] { ReadJpeg(open.get(), {100, 100}); }), "JPEG: more scans than a picture needs");

    // Within the bound, from an open file: the walk puts the file back.
    const std::vector<std::uint8_t> sound =
        picturetest::WriteFlatJpeg({.width = 256, .height = 256, .progressive = true, .repeated_ac_scans = 14});
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> sound_file(std::tmpfile(), std::fclose);
    ASSERT_EQ(std::fwrite(sound.data(), 1, sound.size(), sound_file.get()), sound.size());
    std::rewind(sound_file.get());
    const Dib dib = ReadJpeg(sound_file.get(), {64, 64});
    ASSERT_EQ(dib.Width, 64);
    for (const std::uint32_t p : dib.Pixels) ASSERT_EQ(p & 0xFF, 200u);
}

// The scans libjpeg itself reads in the file, decoding all of it and
// passing over what it warns about.
int ScansTheDecoderReads(const std::vector<std::uint8_t>& file) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.output_message = [](j_common_ptr) {};
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(info.output_width) * info.output_components);
    JSAMPROW rows[1] = {row.data()};
    while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, rows, 1);
    jpeg_finish_decompress(&info);
    const int scans = info.input_scan_number;
    jpeg_destroy_decompress(&info);
    return scans;
}

// Bytes between segments that the decoder passes over (with a warning) do
// not end the count of scans: it counts every scan the decoder reads.
TEST(JpegCosts, ScansAreCountedAsTheDecoderReadsThem) {
    const struct {
        const char* where;
        std::uint8_t code;  // the stray bytes go before the n-th segment of this marker
        int n;
        std::vector<std::uint8_t> stray;
    } cases[] = {
        {"nothing stray", 0xDA, 1, {}},
        {"a byte before the first scan", 0xDA, 1, {0x2A}},
        {"a byte after the tables of the repeated scans", 0xDA, 3, {0x2A}},
        {"bytes between two scans", 0xDA, 2, {0x00, 0x11, 0x22}},
        {"a stuffed zero between two scans", 0xDA, 4, {0xFF, 0x00}},
        {"a restart marker between two scans", 0xDA, 4, {0xFF, 0xD3}},
        {"a byte before the quantisation tables", 0xDB, 1, {0x2A}},
    };
    for (const bool arithmetic : {true, false}) {
        const std::vector<std::uint8_t> clean = picturetest::WriteFlatJpeg(
            {.width = 64, .height = 64, .arithmetic = arithmetic, .progressive = true, .repeated_ac_scans = 6});
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.where << (arithmetic ? ", arithmetic" : ", Huffman"));
            const std::vector<std::uint8_t> file = picturetest::WithStray(clean, c.code, c.n, c.stray);
            const int decoded = ScansTheDecoderReads(file);
            EXPECT_EQ(decoded, 8);  // the DC scan, the AC scan and its six repeats
            const std::uint64_t counted = JpegScanVisits(
                file, nullptr, [](int) { return 1; }, 1000);
            EXPECT_EQ(counted, static_cast<std::uint64_t>(decoded));
        }
    }

    // The costly file is refused for its scans before the decoder is
    // started, stray byte or not.
    const std::vector<std::uint8_t> costly = picturetest::WithStray(
        picturetest::WriteFlatJpeg(
            {.width = 11000, .height = 11000, .arithmetic = true, .progressive = true, .repeated_ac_scans = 1000}),
        0xDA, 3, {0x2A});
    try {
        ReadJpeg(costly, {100, 100});
        ADD_FAILURE() << "read";
    } catch (const PictureError& e) {
        EXPECT_STREQ(e.what(), "JPEG: more scans than a picture needs");
    }
}

std::string Chunk(const std::string& kind, const std::string& data) {
    std::string out;
    for (const std::uint32_t v : {static_cast<std::uint32_t>(data.size())})
        for (int i = 3; i >= 0; --i) out += static_cast<char>(v >> (8 * i));
    out += kind + data;
    const std::string body = kind + data;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    for (int i = 3; i >= 0; --i) out += static_cast<char>(crc >> (8 * i));
    return out;
}

// A file read through a stream that counts the bytes asked of it.
struct CountedFile {
    std::string bytes;
    std::size_t at = 0;
    std::size_t read = 0;
    static ssize_t Read(void* cookie, char* out, std::size_t size) {
        auto* f = static_cast<CountedFile*>(cookie);
        const std::size_t n = std::min(size, f->bytes.size() - f->at);
        std::copy_n(f->bytes.data() + f->at, n, out);
        f->at += n;
        f->read += n;
        return static_cast<ssize_t>(n);
    }
};

// A picture of one pixel whose compressed data goes on for 256 MB of zeros
// past its only row, then a megabyte of text chunks:
// the reader stops once it has the row, without inflating or reading what
// follows.
TEST(PngCosts, NothingPastThePictureIsReadOrInflated) {
    z_stream z{};
    ASSERT_EQ(deflateInit(&z, 1), Z_OK);
    std::string compressed(4 << 20, '\0');
    z.next_out = reinterpret_cast<Bytef*>(compressed.data());
    z.avail_out = static_cast<uInt>(compressed.size());
    const std::string row("\0\x10\x20\x30", 4), zeros(1 << 20, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
    z.avail_in = static_cast<uInt>(row.size());
    ASSERT_EQ(deflate(&z, Z_NO_FLUSH), Z_OK);
    for (int i = 0; i < 256; ++i) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(zeros.size());
        ASSERT_EQ(deflate(&z, Z_NO_FLUSH), Z_OK);
    }
    ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    compressed.resize(z.total_out);
    deflateEnd(&z);
    const std::string header("\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0", 13);  // 1 x 1, 8-bit RGB
    std::string text;
    while (text.size() < (1 << 20)) text += Chunk("tEXt", "Comment" + std::string(1, '\0') + std::string(1000, 'x'));
    CountedFile file{"\x89PNG\r\n\x1a\n" + Chunk("IHDR", header) + Chunk("IDAT", compressed) + text +
                     Chunk("IEND", "")};
    ASSERT_GT(file.bytes.size(), std::size_t{1} << 20);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(
        fopencookie(&file, "r", cookie_io_functions_t{CountedFile::Read, nullptr, nullptr, nullptr}), std::fclose);
    const Dib dib = ReadPng(stream.get());
    ASSERT_EQ(dib.Width, 1);
    EXPECT_EQ(dib.Pixels[0], 0xFF102030u);
    EXPECT_LE(file.read, std::size_t{128} << 10) << "read " << file.read << " of " << file.bytes.size() << " bytes";
}

}  // namespace
