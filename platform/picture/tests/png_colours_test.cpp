// The PNG reader converts the stored samples of the pixels it keeps
// itself; here every colour type and depth, with and without gamma,
// background, transparency and sRGB chunks, is compared with libpng's own
// transforms of whole rows (expansion, 16-bit strip, grey to RGB,
// composition against the background with the file's gamma, a screen
// gamma of 2.2), pixel for pixel.

#include <gtest/gtest.h>

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/picture/picture_file.h"
#include "platform/picture/png_reader.h"
#include "testsupport/testsupport.h"

namespace {

using namespace platform::picture;

struct Memory {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

void ReadMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* m = static_cast<Memory*>(png_get_io_ptr(png));
    if (length > m->bytes->size() - m->at) png_error(png, "ends early");
    std::memcpy(out, m->bytes->data() + m->at, length);
    m->at += length;
}

// libpng transforming every row into blue, green, red and a fourth byte.
bool DecodeWithLibpng(const std::vector<std::uint8_t>& file, std::vector<std::uint32_t>& pixels) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Memory memory{&file};
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &memory, ReadMemory);
    png_read_info(png, info);
    const int colour = png_get_color_type(png, info);
    png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_color_16p background = nullptr;
    if (png_get_bKGD(png, info, &background)) png_set_background(png, background, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
    double gamma = 0;
    if (png_get_gAMA(png, info, &gamma)) png_set_gamma(png, 2.2, gamma);
    png_set_bgr(png);
    const bool alpha = png_get_valid(png, info, PNG_INFO_tRNS) != 0 || (colour & PNG_COLOR_MASK_ALPHA) != 0;
    if (!alpha || background != nullptr) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const std::uint32_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    pixels.assign(std::size_t{w} * h, 0);
    for (std::uint32_t y = 0; y < h; ++y)
        png_read_row(png, reinterpret_cast<png_bytep>(&pixels[std::size_t{y} * w]), nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// The matrix's stored samples (make_pictures.py): sample (x, y) of a grey
// picture, and the one its transparency chunk names, at (1, 1).
std::uint32_t GreySample(int x, int y, int depth) { return (x * 37 + y * 101) % (1 << depth); }

TEST(PngColours, EveryColourTypeAndChunkConvertsAsLibpngsTransforms) {
    testsupport::TempDir dir("png-colours");
    const testsupport::ProcessResult made =
        testsupport::run({"/usr/bin/python3", ORVANE_TEST_DATA "/make_pictures.py", dir.path().string()});
    ASSERT_EQ(made.exit_code, 0) << made.out;
    std::istringstream names(testsupport::read_file(dir.path() / "matrix.txt"));
    int files = 0;
    for (std::string name; names >> name; ++files) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> bytes = ReadWholeFile((dir.path() / name).string());
        std::vector<std::uint32_t> expected;
        ASSERT_TRUE(DecodeWithLibpng(bytes, expected));
        // libpng composes a grey picture of 2 or 4 bits with its background
        // as stored, not widened to 8 bits: its transparent pixels show the
        // background as the 8-bit picture with the same background (2/3 of
        // white) shows it, at its own transparent pixel (1, 1).
        for (const int depth : {2, 4}) {
            const std::string low = "matrix-0-" + std::to_string(depth) + "-bkgd-trns";
            if (name.rfind(low, 0) != 0) continue;
            std::string sibling = name;
            sibling.replace(0, low.size(), "matrix-0-8-bkgd-trns");
            std::vector<std::uint32_t> eight;
            ASSERT_TRUE(DecodeWithLibpng(ReadWholeFile((dir.path() / sibling).string()), eight));
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 9; ++x)
                    if (GreySample(x, y, depth) == GreySample(1, 1, depth)) expected[y * 9 + x] = eight[1 * 9 + 1];
        }
        const Dib dib = ReadPng(bytes);
        ASSERT_EQ(dib.Pixels.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(dib.Pixels[i] & 0xFFFFFF, expected[i] & 0xFFFFFF) << "pixel " << i % 9 << ", " << i / 9;
    }
    EXPECT_GT(files, 100);
}

}  // namespace
