// JPEG files whose decoding costs what their header or their scans claim,
// not what they hold: refused before the cost, or decoded within their box.
// The files are written by libjpeg's own encoder (jpeg_fixtures.h).

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "platform/picture/jpeg_reader.h"
#include "platform/picture/picture_error.h"
#include "platform/picture/tests/jpeg_fixtures.h"
#include "testsupport/testsupport.h"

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

// Decodes in this (child) process with room for 256 MB more than it holds
// now, into a box of 200 x 100, and exits with 0 for a picture of the box,
// 1 for a picture refused (PictureError kFormat), 2 for memory that could
// not be had, 3 for anything else.
[[noreturn]] void ReadUnderMemoryCap(const std::vector<std::uint8_t>& file) {
    testsupport::limit_memory_to_current_plus(std::size_t{256} << 20);
    try {
        const Dib dib = ReadJpeg(file, {200, 100});
        std::_Exit(dib.Width == 200 && dib.Height == 100 ? 0 : 3);
    } catch (const PictureError& e) {
        std::_Exit(e.Failure() == PictureFailure::kFormat ? 1 : 2);
    } catch (const std::bad_alloc&) {
        std::_Exit(2);
    } catch (...) {
        std::_Exit(3);
    }
}

// An arithmetic decoder reads zeros past the data: a header of a hundred
// bytes describes a page of 2^28 pixels, which is refused for its size
// against its bytes; a small picture so described is drawn.
TEST(JpegCosts, ArithmeticPicturesClaimingFarMoreThanTheirBytesAreRefused) {
    const std::vector<std::uint8_t> page =
        picturetest::WriteFlatJpeg({.width = 26400, .height = 10168, .arithmetic = true, .without_data = true});
    ASSERT_LT(page.size(), 120u);
    EXPECT_EXIT(ReadUnderMemoryCap(page), testing::ExitedWithCode(1), "");
    const std::vector<std::uint8_t> small =
        picturetest::WriteFlatJpeg({.width = 800, .height = 400, .arithmetic = true, .without_data = true});
    EXPECT_EXIT(ReadUnderMemoryCap(small), testing::ExitedWithCode(0), "");
}

}  // namespace
