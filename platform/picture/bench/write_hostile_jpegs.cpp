// Writes the JPEG files whose decoding once cost tens of seconds into a
// folder, for tools/formrender/bench/hostile_pictures.sh:
//
//   write_hostile_jpegs <folder>
//
// progressive-arith-1000.jpg   11000 x 11000 grey, arithmetic, a DC scan and
//                              1,000 empty AC scans (12 KB)
// progressive-arith-3000.jpg   the same with 3,000 AC scans
// progressive-arith-stray.jpg  progressive-arith-1000.jpg with one stray byte
//                              after the conditioning of its repeated scans
// progressive-huffman.jpg      11000 x 11000 grey, Huffman, 1,000 empty AC
//                              scans (400 KB)
// scans-4096.jpg               4096 x 4096 grey, Huffman, 10,000 empty AC
//                              scans (360 KB)
// arith-26400x10168.jpg        26400 x 10168 grey, arithmetic, sequential,
//                              no entropy data at all (104 bytes)
// colour-8000.jpg              8000 x 8000 colour, Huffman, sequential: a
//                              sound picture to draw small

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/picture/tests/jpeg_fixtures.h"

namespace {

void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fclose(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_hostile_jpegs <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    using picturetest::JpegRecipe;
    JpegRecipe scans{.width = 11000, .height = 11000, .arithmetic = true, .progressive = true};
    scans.repeated_ac_scans = 999;
    Write(folder / "progressive-arith-1000.jpg", picturetest::WriteFlatJpeg(scans));
    Write(folder / "progressive-arith-stray.jpg",
          picturetest::WithStray(picturetest::WriteFlatJpeg(scans), 0xDA, 3, {0x2A}));
    scans.repeated_ac_scans = 2999;
    Write(folder / "progressive-arith-3000.jpg", picturetest::WriteFlatJpeg(scans));
    JpegRecipe huffman{.width = 11000, .height = 11000, .progressive = true, .repeated_ac_scans = 999};
    Write(folder / "progressive-huffman.jpg", picturetest::WriteFlatJpeg(huffman));
    JpegRecipe small{.width = 4096, .height = 4096, .progressive = true, .repeated_ac_scans = 9999};
    Write(folder / "scans-4096.jpg", picturetest::WriteFlatJpeg(small));
    JpegRecipe empty{.width = 26400, .height = 10168, .arithmetic = true, .without_data = true};
    Write(folder / "arith-26400x10168.jpg", picturetest::WriteFlatJpeg(empty));
    JpegRecipe colour{.width = 8000, .height = 8000, .components = 3};
    Write(folder / "colour-8000.jpg", picturetest::WriteFlatJpeg(colour));
    return 0;
}
