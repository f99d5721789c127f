// The bitmap readers against Pillow decoding the same files, the turns,
// and hostile headers refused before any pixel is read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/picture/bmp_reader.h"
#include "platform/picture/picture_error.h"
#include "platform/picture/picture_file.h"
#include "platform/picture/picture_reader.h"
#include "platform/picture/tests/jpeg_fixtures.h"
#include "testsupport/testsupport.h"

namespace {

using namespace platform::picture;

struct Reference {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

Reference ReadReference(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path.string());
    Reference r;
    r.width = static_cast<std::int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24);
    r.height = static_cast<std::int32_t>(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | bytes[7] << 24);
    r.rgb.assign(bytes.begin() + 8, bytes.end());
    return r;
}

// Pillow writes the fixtures and decodes them into references.
void MakePictures(const std::filesystem::path& dir) {
    const testsupport::ProcessResult r =
        testsupport::run({"/usr/bin/python3", ORVANE_TEST_DATA "/make_pictures.py", dir.string()});
    ASSERT_EQ(r.exit_code, 0) << r.out;
}

class PictureFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDir("pictures");
        MakePictures(dir_->path());
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static std::filesystem::path File(const std::string& name) { return *dir_ / name; }
    static testsupport::TempDir* dir_;
};
testsupport::TempDir* PictureFiles::dir_ = nullptr;

// Largest difference of one sample between the reader's pixels and Pillow's.
int LargestDifference(const Dib& dib, const Reference& ref) {
    int worst = 0;
    for (std::size_t i = 0; i < dib.Pixels.size(); ++i) {
        const std::uint32_t p = dib.Pixels[i];
        const int got[3] = {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(got[c] - ref.rgb[i * 3 + c]));
    }
    return worst;
}

TEST_F(PictureFiles, EveryFormatAndDepthDecodesAsPillowDoes) {
    struct Case {
        const char* name;
        int type;
        int tolerance;  // JPEG: decoders may round the colour transform differently
    };
    const Case cases[] = {
        {"bmp1.bmp", kPictureBmp, 0},         {"bmp1_core.bmp", kPictureBmp, 0}, {"bmp4.bmp", kPictureBmp, 0},
        {"bmp4_core.bmp", kPictureBmp, 0},    {"bmp8.bmp", kPictureBmp, 0},      {"bmp8grey.bmp", kPictureBmp, 0},
        {"bmp8_topdown.bmp", kPictureBmp, 0}, {"bmp16.bmp", kPictureBmp, 4},     {"bmp16_565.bmp", kPictureBmp, 4},
        {"bmp24.bmp", kPictureBmp, 0},        {"bmp32.bmp", kPictureBmp, 0},     {"bmp32_topdown.bmp", kPictureBmp, 0},
        {"bmp32_fields.bmp", kPictureBmp, 0}, {"colour.jpg", kPictureJpeg, 3},   {"grey.jpg", kPictureJpeg, 3},
        {"rgb.png", kPicturePng, 0},          {"palette.png", kPicturePng, 0},   {"grey.png", kPicturePng, 0},
        {"bilevel.png", kPicturePng, 0},      {"alpha.png", kPicturePng, 0},     {"background.png", kPicturePng, 1},
        {"gamma.png", kPicturePng, 1},        {"rgb.tif", kPictureTiff, 0},      {"lzw.tif", kPictureTiff, 0},
        {"grey.tif", kPictureTiff, 0},        {"packbits.tif", kPictureTiff, 0}, {"deflate.tif", kPictureTiff, 0},
        {"tiled.tif", kPictureTiff, 0},       {"bottomup.tif", kPictureTiff, 0}, {"interlaced.png", kPicturePng, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File(c.name).string();
        ASSERT_EQ(GetImageFileType(path), c.type);
        const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
        const Dib dib = ReadBitmap(bytes, c.type);
        EXPECT_EQ(ReadBitmapFile(path, c.type).Pixels, dib.Pixels) << "read from the file as it is decoded";
        const Reference ref = ReadReference(File(std::string(c.name) + ".rgb"));
        ASSERT_EQ(dib.Width, ref.width);
        ASSERT_EQ(dib.Height, ref.height);
        EXPECT_EQ(ReadBitmapSize(bytes, c.type), (PictureSize{ref.width, ref.height}));
        // 16-bit samples: Pillow widens 5 bits by shifting, the reader by scaling.
        EXPECT_LE(LargestDifference(dib, ref), c.tolerance);
    }
}

// Drawn smaller than it is, a picture is decoded into the drawn size, each
// pixel the file's pixel nearest its centre (Pillow's nearest resampling);
// a drawn size larger than the file keeps the file's.
TEST_F(PictureFiles, PicturesDrawnSmallerAreReducedToTheNearestPixels) {
    struct Case {
        const char* name;
        int tolerance;
    };
    const Case cases[] = {
        {"bmp1.bmp", 0}, {"bmp8_topdown.bmp", 0}, {"bmp24.bmp", 0},      {"colour.jpg", 3},   {"grey.jpg", 3},
        {"rgb.png", 0},  {"palette.png", 0},      {"interlaced.png", 0}, {"gamma.png", 1},    {"rgb.tif", 0},
        {"lzw.tif", 0},  {"deflate.tif", 0},      {"tiled.tif", 0},      {"bottomup.tif", 0}, {"packbits.tif", 0},
        {"rle8.bmp", 0}, {"rle4.bmp", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File(c.name).string();
        const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
        const int type = PictureTypeOfBytes(bytes.data(), bytes.size());
        const Dib dib = ReadBitmap(bytes, type, {13, 9});
        const Reference ref = ReadReference(File(std::string(c.name) + ".small.rgb"));
        ASSERT_EQ(dib.Width, ref.width);
        ASSERT_EQ(dib.Height, ref.height);
        EXPECT_EQ(dib.FileWidth, 37);
        EXPECT_EQ(dib.FileHeight, 23);
        EXPECT_LE(LargestDifference(dib, ref), c.tolerance);
        EXPECT_EQ(ReadBitmapFile(path, type, {13, 9}).Pixels, dib.Pixels) << "read from the file as it is decoded";
        // Reduced on one side only; never enlarged.
        EXPECT_EQ(ReadBitmap(bytes, type, {100, 9}).Width, 37);
        EXPECT_EQ(ReadBitmap(bytes, type, {100, 100}).Pixels, ReadBitmap(bytes, type).Pixels);
        // Turned as it is reduced: the reduced picture turned.
        for (const int direction : {2, 3, 4}) {
            const Dib turned = ReadBitmap(bytes, type, {13, 9}, direction);
            const Dib expected = TurnDib(dib, direction);
            EXPECT_EQ(turned.Width, expected.Width) << "direction " << direction;
            EXPECT_EQ(turned.Pixels, expected.Pixels) << "direction " << direction;
        }
    }
}

TEST(PictureTurn, QuarterTurnsMoveTheCornersAsTheDirectionSays) {
    // 3 × 2: A B C / D E F
    Dib dib{3, 2, {1, 2, 3, 4, 5, 6}};
    struct Case {
        int direction;
        std::int32_t w, h;
        std::vector<std::uint32_t> pixels;
    };
    const Case cases[] = {
        {1, 3, 2, {1, 2, 3, 4, 5, 6}},
        {2, 2, 3, {4, 1, 5, 2, 6, 3}},  // clockwise: D A / E B / F C
        {3, 3, 2, {6, 5, 4, 3, 2, 1}},
        {4, 2, 3, {3, 6, 2, 5, 1, 4}},  // counter-clockwise: C F / B E / A D
    };
    for (const Case& c : cases) {
        const Dib t = TurnDib(dib, c.direction);
        EXPECT_EQ(t.Width, c.w) << c.direction;
        EXPECT_EQ(t.Height, c.h) << c.direction;
        EXPECT_EQ(t.Pixels, c.pixels) << c.direction;
    }
}

TEST(PictureFileType, FirstBytesTellTheFormat) {
    auto type_of = [](std::vector<std::uint8_t> head) {
        head.resize(60, 0);
        return PictureTypeOfBytes(head.data(), head.size());
    };
    EXPECT_EQ(type_of({'B', 'M'}), kPictureBmp);
    EXPECT_EQ(type_of({'I', 'I'}), kPictureTiff);
    EXPECT_EQ(type_of({'M', 'M'}), kPictureTiff);
    EXPECT_EQ(type_of({0xFF, 0xD8, 0xFF}), kPictureJpeg);
    EXPECT_EQ(type_of({0x89, 'P', 'N', 'G'}), kPicturePng);
    EXPECT_EQ(type_of({0xD7, 0xCD, 0xC6, 0x9A}), kPictureWmf);
    EXPECT_EQ(type_of({1, 0, 9, 0}), kPictureWmf);
    std::vector<std::uint8_t> emf(60, 0);
    emf[0] = 1;
    emf[40] = ' ';
    emf[41] = 'E';
    emf[42] = 'M';
    emf[43] = 'F';
    EXPECT_EQ(type_of(emf), kPictureEmf);
    EXPECT_EQ(type_of({'X'}), kPictureUnknown);
    const std::uint8_t short_bmp[50] = {'B', 'M'};
    EXPECT_EQ(PictureTypeOfBytes(short_bmp, 50), kPictureUnknown);
    EXPECT_EQ(GetImageFileType(""), kPictureNoPath);
    EXPECT_EQ(GetImageFileType("/nonexistent/picture.bmp"), kPictureUnknown);
}

// A sound 8-bit 4 × 2 bitmap to break one field at a time.
std::vector<std::uint8_t> SmallBmp() {
    std::vector<std::uint8_t> b(14 + 40 + 256 * 4 + 8, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, 14 + 40 + 1024);
    put32(14, 40);
    put32(18, 4);
    put32(22, 2);
    b[26] = 1;
    b[28] = 8;
    return b;
}

void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(BmpReader, HostileHeadersAreRefusedBeforeThePixels) {
    ASSERT_EQ(ReadBmp(SmallBmp()).Width, 4);
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        bool wide;  // a 32-bit field, else 16
    };
    const Case cases[] = {
        {"header size 0", 14, 0, true},
        {"header size past the file", 14, 0x7FFFFFFF, true},
        {"width 0", 18, 0, true},
        {"negative width", 18, 0xFFFFFFF0u, true},
        {"height 0", 22, 0, true},
        {"height INT32_MIN", 22, 0x80000000u, true},
        {"huge size", 18, 0x10000000u, true},
        {"rows past the end", 22, 3, true},
        {"planes 2", 26, 2, false},
        {"depth 7", 28, 7, false},
        {"RLE4 on 8 bits", 30, 2, true},
        {"compression 4 (JPEG)", 30, 4, true},
        {"bit fields on 8 bits", 30, 3, true},
        {"more colours than 8 bits hold", 46, 257, true},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> b = SmallBmp();
        if (c.wide) {
            Put32(b, c.at, c.value);
        } else {
            b[c.at] = static_cast<std::uint8_t>(c.value);
            b[c.at + 1] = static_cast<std::uint8_t>(c.value >> 8);
        }
        EXPECT_THROW(ReadBmp(b), PictureError) << c.what;
    }
    // A colour table that runs past the end of the file.
    std::vector<std::uint8_t> cut = SmallBmp();
    cut.resize(14 + 40 + 100);
    EXPECT_THROW(ReadBmp(cut), PictureError);
    // Contents that end early, header intact.
    std::vector<std::uint8_t> early = SmallBmp();
    early.resize(early.size() - 5);
    EXPECT_THROW(ReadBmp(early), PictureError);
}

// Run-length bitmaps against Pillow's decoder (with its faults mended, see
// make_pictures.py): every run kind, skipped pixels transparent, and runs,
// deltas and data that go past the row, the picture or the file.
TEST_F(PictureFiles, RunLengthBitmapsDecodeAsPillowDoes) {
    for (const char* name :
         {"rle8-red-blue.bmp", "rle8.bmp", "rle4.bmp", "rle8-skips.bmp", "rle4-skips.bmp", "rle8-long-runs.bmp",
          "rle8-past-picture.bmp", "rle8-delta-out.bmp", "rle4-odd.bmp", "rle8-no-ends.bmp", "rle8-cut.bmp"}) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> bytes = ReadWholeFile(File(name).string());
        const Dib dib = ReadBmp(bytes);
        const std::vector<std::uint8_t> ref = ReadWholeFile(File(std::string(name) + ".rgba").string());
        ASSERT_EQ(dib.Width, static_cast<std::int32_t>(ref[0]));
        ASSERT_EQ(dib.Height, static_cast<std::int32_t>(ref[4]));
        bool skipped = false;
        for (std::size_t i = 0; i < dib.Pixels.size(); ++i) {
            const std::uint8_t* p = ref.data() + 8 + 4 * i;
            const std::uint32_t expected =
                p[3] == 0 ? 0u : 0xFF000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
            skipped = skipped || p[3] == 0;
            ASSERT_EQ(dib.Pixels[i], expected) << "pixel " << i % dib.Width << ", " << i / dib.Width;
        }
        EXPECT_EQ(dib.UsesAlpha, skipped);
        EXPECT_EQ(ReadBmpSize(bytes), (PictureSize{dib.Width, dib.Height}));
    }
}

TEST(BmpReader, RunLengthCodingOnlyBottomUpOnItsDepth) {
    std::vector<std::uint8_t> b = SmallBmp();
    Put32(b, 30, 1);  // RLE8
    std::fill(b.begin() + 14 + 40 + 1024, b.end(), 0);
    b[14 + 40 + 1024] = 4;  // four pixels of colour 0, then nothing
    EXPECT_EQ(ReadBmp(b).Width, 4);
    Put32(b, 22, static_cast<std::uint32_t>(-2));  // top-down
    EXPECT_THROW(ReadBmp(b), PictureError);
    Put32(b, 22, 2);
    b[28] = 4;  // RLE8 on a 4-bit bitmap
    EXPECT_THROW(ReadBmp(b), PictureError);
}

TEST(BmpReader, IndexPastTheColourTableIsBlack) {
    std::vector<std::uint8_t> b = SmallBmp();
    Put32(b, 46, 2);  // two colours in the table, rows right after it
    Put32(b, 10, 14 + 40 + 8);
    b.resize(14 + 40 + 8 + 8);
    b[14 + 40] = 0xFF;         // colour 0: blue
    b[14 + 40 + 8] = 0;        // bottom row: index 0
    b[14 + 40 + 8 + 1] = 200;  // index 200: not in the table
    const Dib dib = ReadBmp(b);
    EXPECT_EQ(dib.At(0, 1), 0xFF0000FFu);
    EXPECT_EQ(dib.At(1, 1), 0xFF000000u);
}

TEST(OtherReaders, TruncatedAndCorruptFilesAreRefused) {
    testsupport::TempDir dir("badpictures");
    MakePictures(dir.path());
    for (const char* name : {"colour.jpg", "rgb.png", "rgb.tif"}) {
        SCOPED_TRACE(name);
        std::vector<std::uint8_t> bytes = ReadWholeFile((dir / name).string());
        const int type = PictureTypeOfBytes(bytes.data(), bytes.size());
        std::vector<std::uint8_t> half(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
        EXPECT_THROW(ReadBitmap(half, type), PictureError);
        const std::string cut = (dir / (std::string("half-") + name)).string();
        std::fwrite(half.data(), 1, half.size(),
                    std::unique_ptr<std::FILE, int (*)(std::FILE*)>(std::fopen(cut.c_str(), "wb"), std::fclose).get());
        EXPECT_THROW(ReadBitmapFile(cut, type), PictureError);
        std::vector<std::uint8_t> head(bytes.begin(), bytes.begin() + 60);
        EXPECT_THROW(ReadBitmap(head, type), PictureError);
    }
}

// Reads the file in this (child) process with room for 256 MB more than it
// holds now, at the size it is drawn at (`most`, {} its own), and exits
// with 1 for a file refused (PictureError kFormat), 4 for another
// PictureError (memory that could not be had), 2 for bad_alloc, 3 for
// anything else, 0 for a decoded picture of the drawn size, all white when
// `white`, 5 for another.
[[noreturn]] void ReadUnderMemoryCap(const std::filesystem::path& file, bool streamed, PictureSize most = {},
                                     bool white = false) {
    testsupport::limit_memory_to_current_plus(std::size_t{256} << 20);
    try {
        const std::vector<std::uint8_t> bytes = ReadWholeFile(file.string());
        const int type = PictureTypeOfBytes(bytes.data(), bytes.size());
        const Dib dib = streamed ? ReadBitmapFile(file.string(), type, most) : ReadBitmap(bytes, type, most);
        bool sound = most.Width == 0 || (dib.Width == most.Width && dib.Height == most.Height);
        for (const std::uint32_t p : dib.Pixels) sound = sound && (!white || p == 0xFFFFFFFFu);
        std::_Exit(sound ? 0 : 5);
    } catch (const PictureError& e) {
        std::_Exit(e.Failure() == PictureFailure::kFormat ? 1 : 4);
    } catch (const std::bad_alloc&) {
        std::_Exit(2);
    } catch (...) {
        std::_Exit(3);
    }
}

// A few bytes claiming a picture larger than their data or than any form
// shows, or in a compression whose decoder takes what its own header asks
// for: refused for what the file is, before taking that memory (not for
// the memory missing), never std::bad_alloc, never the end of the process.
TEST(HostileHeaders, HugePicturesAreRefusedWithTheReadersError) {
    testsupport::TempDir dir("hugepictures");
    MakePictures(dir.path());
    // An arithmetic decoder reads zeros past the data: a hundred bytes of
    // headers describe a page of 2^28 pixels.
    const std::vector<std::uint8_t> page =
        picturetest::WriteFlatJpeg({.width = 26400, .height = 10168, .arithmetic = true, .without_data = true});
    ASSERT_LT(page.size(), 120u);
    testsupport::write_file(dir.path() / "arithmetic-page.jpg", std::string(page.begin(), page.end()));
    struct Case {
        const char* name;
        bool streamed;  // read from the open file, as JPEG and PNG are for forms
    };
    const Case cases[] = {
        {"huge.tif", false},              // 16384 x 16384 in 126 bytes: within the size, beyond the memory
        {"short.tif", false},             // 4096 x 24825 in 126 bytes: 407 MB
        {"unknown-codec.tif", false},     // 9216 x 24825 of a compression nothing decodes: 915 MB
        {"fax-without-data.tif", false},  // the same as a fax page whose data lies past the end
        {"wide.tif", false},              // 30000 pixels wide: longer than any sheet at 600 dpi
        {"huge.png", false},
        {"huge.png", true},  // 16384 x 16384 in 68 bytes
        {"huge.jpg", false},
        {"huge.jpg", true},           // 16384 x 16384 in 331 bytes
        {"jbig.tif", false},          // JBIG of 2^30 x 2^30: its library aborted
        {"one-byte-fax.tif", false},  // 16384 x 16384 of each in one byte of data
        {"one-byte-jpeg.tif", false},
        {"one-byte-lzma.tif", false},
        {"one-byte-zstd.tif", false},
        {"one-byte-webp.tif", false},
        {"arithmetic-page.jpg", false},
        {"arithmetic-page.jpg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.streamed ? " streamed" : ""));
        EXPECT_EXIT(ReadUnderMemoryCap(dir.path() / c.name, c.streamed), testing::ExitedWithCode(1), "");
    }
}

// Sound files of a few kilobytes that declare 16384 x 16384: decoded into
// the size they are drawn at, within the same memory, whatever they declare.
TEST(HostileHeaders, TinyFilesOfHugePicturesDecodeIntoTheDrawnSize) {
    testsupport::TempDir dir("tinyhuge");
    MakePictures(dir.path());
    for (const char* name : {"white-fax.tif", "shared-strips.tif"}) {
        SCOPED_TRACE(name);
        EXPECT_EXIT(ReadUnderMemoryCap(dir.path() / name, false, {200, 120}, true), testing::ExitedWithCode(0), "");
    }
    // A small picture of arithmetic coding without data is drawn.
    const std::vector<std::uint8_t> small =
        picturetest::WriteFlatJpeg({.width = 800, .height = 480, .arithmetic = true, .without_data = true});
    testsupport::write_file(dir.path() / "arithmetic-small.jpg", std::string(small.begin(), small.end()));
    EXPECT_EXIT(ReadUnderMemoryCap(dir.path() / "arithmetic-small.jpg", true, {200, 120}), testing::ExitedWithCode(0),
                "");
}

}  // namespace
