// The picture-type test: real files written by zint (PNG, BMP, TIFF, EMF,
// GIF) and made-up heads for the types zint does not write.

#include <gtest/gtest.h>

#include "engine/model/objects/image_file_type.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

// Grows head with NUL bytes up to length (64 by default), so every made-up head is long enough for
// checks at fixed offsets; a head already longer than length is kept whole, because the resize
// only grows.
std::string Padded(std::string head, std::size_t length = 64) {
    head.resize(std::max(head.size(), length), '\0');
    return head;
}

TEST(ImageFileType, FilesWrittenByAnotherProgram) {
    testsupport::TempDir dir;
    // The zint command writes each file; GIF is a format it can write that GetImageFileType does
    // not recognise, so kImageUnknown is expected for it.
    const std::pair<const char*, std::int32_t> kinds[] = {
        {"png", kImagePng}, {"bmp", kImageBmp}, {"tif", kImageTiff}, {"emf", kImageEmf}, {"gif", kImageUnknown},
    };
    for (const auto& [ext, type] : kinds) {
        SCOPED_TRACE(ext);
        const auto file = dir / (std::string("picture.") + ext);
        const auto r = testsupport::run(
            {"zint", "--barcode=CODE128", "-d", "picture", "--filetype=" + std::string(ext), "-o", file.string()});
        // A failed zint run stops the test before the type is checked, so a file that was never
        // written is not taken for an unknown type.
        ASSERT_EQ(r.exit_code, 0);
        EXPECT_EQ(GetImageFileType(file.string()), type);
    }
}

TEST(ImageFileType, HeadsOfEveryType) {
    // Sixty-four bytes leave room for the four-byte mark replaced at offset 40.
    std::string emf = Padded("\x01\x00\x00\x00", 64);
    emf.replace(40, 4, " EMF");
    std::string notEmf = emf;
    // One changed byte of that mark fails the EMF check, while the leading bytes still give the
    // metafile kind this case expects.
    notEmf[42] = 'X';
    // The six-byte head is built with an explicit length so its embedded NULs are kept; a head
    // built from a bare literal stops at its first NUL.
    const std::pair<std::string, std::int32_t> heads[] = {
        {Padded("BM"), kImageBmp},
        {Padded("II*\0"), kImageTiff},
        {Padded("MM\0*"), kImageTiff},
        {Padded("\xFF\xD8\xFF\xE0\0\x10JFIF"), kImageJpeg},
        {Padded("\xFF\xD8\xFE"), kImageUnknown},
        {emf, kImageEmf},
        {notEmf, kImageWmf},  // a plain metafile header
        {Padded(std::string("\x01\x00\x09\x00\x00\x03", 6)), kImageWmf},
        {Padded("\xD7\xCD\xC6\x9A"), kImageWmf},  // placeable metafile
        {Padded("\x89PNG\r\n\x1A\n"), kImagePng},
        {Padded("GIF89a"), kImageUnknown},
        {Padded("\x02\x00"), kImageUnknown},
        {Padded(""), kImageUnknown},
    };
    testsupport::TempDir dir;
    int i = 0;
    for (const auto& [bytes, type] : heads) {
        SCOPED_TRACE(i);
        // Each head gets its own file, named from the counter that SCOPED_TRACE also prints to
        // identify a failing head.
        const auto file = dir / ("head" + std::to_string(i++));
        testsupport::write_file(file, bytes);
        EXPECT_EQ(GetImageFileType(file.string()), type);
    }
}

TEST(ImageFileType, ShortEmptyAndMissingFiles) {
    testsupport::TempDir dir;
    // An empty path gives kImageNoPath, while a path that cannot be read as a file, missing or a
    // folder, gives kImageUnknown.
    EXPECT_EQ(GetImageFileType(""), kImageNoPath);
    EXPECT_EQ(GetImageFileType((dir / "missing.png").string()), kImageUnknown);
    EXPECT_EQ(GetImageFileType(dir.path().string()), kImageUnknown);  // a folder
    const std::pair<std::size_t, std::int32_t> lengths[] = {
        {0, kImageUnknown}, {2, kImageUnknown}, {50, kImageUnknown}, {51, kImageBmp}};
    for (const auto& [length, type] : lengths) {
        SCOPED_TRACE(length);
        const auto file = dir / ("bm" + std::to_string(length));
        // For length 50 the content is "BM" followed by 48 'x' bytes; BMP needs 51 bytes, so 50
        // still reads as unknown and 51 is the shortest file recognised. For length 0 both the
        // substring and the fill are empty.
        testsupport::write_file(file,
                                std::string("BM").substr(0, length) + std::string(length > 2 ? length - 2 : 0, 'x'));
        EXPECT_EQ(GetImageFileType(file.string()), type);
    }
}

}  // namespace
}  // namespace fv
