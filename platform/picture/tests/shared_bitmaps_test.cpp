// The bitmaps a document shares: found again for any drawing they serve,
// and, in a document of many pictures, only those drawn last kept.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/picture/shared_bitmaps.h"

namespace {

using platform::picture::Dib;
using platform::picture::kPicturePng;
using platform::picture::SharedBitmaps;

// A bitmap as a file of that size decodes into (its pixels are not needed
// to keep or find it).
SharedBitmaps::Bitmap Decoded(std::int32_t side) {
    Dib dib;
    dib.Width = dib.Height = dib.FileWidth = dib.FileHeight = side;
    return std::make_shared<const Dib>(std::move(dib));
}

// Forty pictures of 4 Mpx drawn one after the other, the first drawn
// again between each: sixteen fit the bound. The first and the last stay;
// those drawn longest ago are let go and would be decoded again.
TEST(SharedBitmaps, ADocumentOfManyPicturesKeepsThoseDrawnLastWithinTheBound) {
    SharedBitmaps shared;
    constexpr std::int32_t kSide = 2048;
    const auto file = [](int n) { return "picture-" + std::to_string(n); };
    for (int n = 0; n < 40; ++n) {
        shared.Keep(file(n), kPicturePng, 1, Decoded(kSide));
        ASSERT_NE(shared.Find(file(0), kPicturePng, 1, {kSide, kSide}), nullptr) << n;
    }
    int kept = 0;
    for (int n = 0; n < 40; ++n) kept += shared.Find(file(n), kPicturePng, 1, {kSide, kSide}) != nullptr;
    EXPECT_EQ(kept, int(SharedBitmaps::kMostPixels / (kSide * kSide)));
    EXPECT_EQ(shared.Find(file(1), kPicturePng, 1, {kSide, kSide}), nullptr);
    EXPECT_NE(shared.Find(file(39), kPicturePng, 1, {kSide, kSide}), nullptr);
    // Another turn of a file is another bitmap.
    EXPECT_EQ(shared.Find(file(39), kPicturePng, 2, {kSide, kSide}), nullptr);
}

}  // namespace
