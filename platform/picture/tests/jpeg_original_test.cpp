// Which JPEG files keep their own picture for a PDF (those every PDF reader
// shows as the decoder draws them) and what is kept: the file's bytes, the
// metadata segments before its first scan left out, the same picture to
// Pillow. Files written by Pillow and by libjpeg's own encoder.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/picture/jpeg_original.h"
#include "platform/picture/jpeg_reader.h"
#include "platform/picture/picture_reader.h"
#include "platform/picture/tests/jpeg_fixtures.h"
#include "testsupport/testsupport.h"

namespace {

using namespace platform::picture;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A JFIF file that also carries Adobe's segment saying its colours are not
// transformed: the decoder takes JFIF's word (YCbCr), a PDF reader Adobe's.
std::vector<std::uint8_t> WithAdobeUntransformed(std::vector<std::uint8_t> file) {
    const std::vector<std::uint8_t> adobe = {0xFF, 0xEE, 0x00, 0x0E, 'A',  'd',  'o',  'b',
                                             'e',  0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00};
    const std::size_t after_jfif = 4 + (std::size_t{file[4]} << 8 | file[5]);
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(after_jfif), adobe.begin(), adobe.end());
    return file;
}

TEST(JpegOriginal, KeptOnlyWhereEveryPdfReaderShowsTheSamplesAsTheDecoderDraws) {
    testsupport::TempDir dir("jpeg-original");
    const testsupport::ProcessResult made = testsupport::run_python(R"(
import sys
from PIL import Image, ImageCms, ImageDraw
folder = sys.argv[1]
image = Image.new('RGB', (333, 211), (40, 160, 220))
ImageDraw.Draw(image).rectangle([0, 0, 80, 50], fill=(220, 30, 30))
image.save(f'{folder}/colour.jpg', quality=90)
image.save(f'{folder}/progressive.jpg', quality=90, progressive=True)
image.convert('L').save(f'{folder}/grey.jpg', quality=90)
exif = Image.Exif()
exif[0x0112] = 6
profile = ImageCms.ImageCmsProfile(ImageCms.createProfile('sRGB')).tobytes()
image.save(f'{folder}/metadata.jpg', quality=90, exif=exif.tobytes(), icc_profile=profile, comment=b'shop photo')
)",
                                                                    {dir.path().string()});
    ASSERT_EQ(made.exit_code, 0) << made.out;
    const auto file = [&](const char* name) { return Bytes(testsupport::read_file(dir / name)); };
    const std::vector<std::uint8_t> colour = file("colour.jpg");
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::optional<bool> kept_grey;  // nullopt: nothing kept
        bool kept_whole;                // the file's bytes as they are
    } cases[] = {
        {"baseline colour", colour, false, true},
        {"progressive colour", file("progressive.jpg"), false, true},
        {"grey", file("grey.jpg"), true, true},
        {"Exif, profile and comment", file("metadata.jpg"), false, false},
        {"RGB, not transformed",
         picturetest::WriteFlatJpeg({.width = 64, .height = 48, .components = 3, .untransformed = true}), std::nullopt,
         false},
        {"JFIF with Adobe's word against it", WithAdobeUntransformed(colour), std::nullopt, false},
        {"arithmetic coding",
         picturetest::WriteFlatJpeg({.width = 64, .height = 48, .components = 3, .arithmetic = true}), std::nullopt,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Dib dib = ReadJpegKeepingOriginal(c.bytes, {}, 2);
        EXPECT_EQ(ReadJpeg(c.bytes, {}, 2).Original, nullptr);
        EXPECT_EQ(dib.Original != nullptr, c.kept_grey.has_value());
        if (!dib.Original || !c.kept_grey) continue;
        EXPECT_EQ(dib.OriginalTurn, 2);
        EXPECT_EQ(dib.Original->Grey, *c.kept_grey);
        EXPECT_EQ(dib.Original->Width, dib.FileWidth);
        EXPECT_EQ(dib.Original->Height, dib.FileHeight);
        if (c.kept_whole) {
            EXPECT_EQ(dib.Original->Bytes, c.bytes);
            continue;
        }
        // Pillow reads the kept bytes as the same picture, without the
        // metadata.
        testsupport::write_file(dir / "kept.jpg", Text(dib.Original->Bytes));
        testsupport::write_file(dir / "file.jpg", Text(c.bytes));
        const testsupport::ProcessResult same =
            testsupport::run_python(R"(
import sys
from PIL import Image
kept, original = Image.open(sys.argv[1]), Image.open(sys.argv[2])
assert not {'exif', 'icc_profile', 'comment'} & set(kept.info), kept.info.keys()
assert {'exif', 'icc_profile', 'comment'} <= set(original.info), original.info.keys()
assert kept.tobytes() == original.tobytes()
print('ok')
)",
                                    {(dir / "kept.jpg").string(), (dir / "file.jpg").string()});
        EXPECT_EQ(same.exit_code, 0) << same.out;
        EXPECT_LT(dib.Original->Bytes.size(), c.bytes.size());
    }
}

// The file read whole from its path keeps its picture where the bitmap
// drawn has as many samples as its bytes at least; in a smaller box the
// pixels take less.
TEST(JpegOriginal, ReadFromAPathAndKeptOnlyWhereTheBitmapsSamplesTakeMore) {
    testsupport::TempDir dir("jpeg-original-path");
    const std::vector<std::uint8_t> grey = picturetest::WriteFlatJpeg({.width = 64, .height = 48});
    testsupport::write_file(dir / "grey.jpg", Text(grey));
    const std::string path = (dir / "grey.jpg").string();
    ASSERT_GT(grey.size(), 16u * 12u);
    ASSERT_LE(grey.size(), 32u * 24u);
    const Dib kept = ReadBitmapFileKeepingJpeg(path, kPictureJpeg, {32, 24});
    ASSERT_NE(kept.Original, nullptr);
    EXPECT_EQ(kept.Original->Bytes, grey);
    EXPECT_EQ(kept.Width, 32);
    const Dib small = ReadBitmapFileKeepingJpeg(path, kPictureJpeg, {16, 12});
    EXPECT_EQ(small.Original, nullptr);
    EXPECT_EQ(small.Width, 16);
}

// A file whose segments do not read as the decoder reads them gives
// nothing to keep: cut inside a segment, or inside its first scan.
TEST(JpegOriginal, MetadataIsLeftOutOnlyOfAWholeFile) {
    const std::vector<std::uint8_t> file = picturetest::WriteFlatJpeg({.width = 64, .height = 48});
    EXPECT_EQ(JpegWithoutMetadata(file), file);
    for (const std::size_t cut : {std::size_t{1}, std::size_t{5}, file.size() - 2}) {
        SCOPED_TRACE(cut);
        EXPECT_TRUE(JpegWithoutMetadata(std::span(file).first(cut)).empty());
    }
}

}  // namespace
