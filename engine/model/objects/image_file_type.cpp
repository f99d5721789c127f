/*
 * Classifies a picture file by the signature in its first 50 bytes. GetImageFileType reads up to
 * 51 bytes and hands the first 50, plus the count actually read, to ImageFileTypeOfBytes, which
 * tests the signatures in a fixed order and returns one of the ImageFileType values.
 */
#include "engine/model/objects/image_file_type.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <initializer_list>

namespace fv {
namespace {

constexpr std::size_t kHeadLength = 50;
constexpr std::size_t kEmfSignatureOffset = 40;  // " EMF" in the enhanced-metafile header

// Returns false when the head is shorter than the signature, so no byte past length is ever read.
bool StartsWith(const unsigned char* head, std::size_t length, std::initializer_list<unsigned char> bytes) {
    if (length < bytes.size()) return false;
    std::size_t i = 0;
    for (const unsigned char b : bytes) {
        if (head[i++] != b) return false;
    }
    return true;
}

}  // namespace

std::int32_t ImageFileTypeOfBytes(const unsigned char* head, std::size_t headLength, std::uint64_t fileLength) {
    // A file of exactly 50 bytes reads back got = 50, which is not above kHeadLength, so it is
    // unknown, as is any shorter file.
    if (fileLength <= kHeadLength || headLength < kHeadLength) return kImageUnknown;
    if (StartsWith(head, headLength, {'B', 'M'})) return kImageBmp;
    if (StartsWith(head, headLength, {'I', 'I'}) || StartsWith(head, headLength, {'M', 'M'})) return kImageTiff;
    if (StartsWith(head, headLength, {0xFF, 0xD8, 0xFF})) return kImageJpeg;
    if (StartsWith(head, headLength, {0x01, 0x00})) {
        // Leading bytes 01 00 mean a metafile, and the three letters at bytes 41 to 43 decide
        // between the enhanced and the plain kind.
        const bool emf = std::memcmp(head + kEmfSignatureOffset + 1, "EMF", 3) == 0;
        return emf ? kImageEmf : kImageWmf;
    }
    if (StartsWith(head, headLength, {0xD7, 0xCD, 0xC6, 0x9A})) return kImageWmf;  // placeable metafile
    if (StartsWith(head, headLength, {0x89, 'P', 'N', 'G'})) return kImagePng;
    return kImageUnknown;
}

std::int32_t GetImageFileType(const std::string& path) {
    if (path.empty()) return kImageNoPath;
    std::ifstream file(path, std::ios::binary);
    if (!file) return kImageUnknown;
    // One byte past the head tells a file longer than 50 bytes.
    unsigned char head[kHeadLength + 1] = {};
    file.read(reinterpret_cast<char*>(head), sizeof head);
    const auto got = static_cast<std::size_t>(file.gcount());
    return ImageFileTypeOfBytes(head, std::min(got, kHeadLength), got);
}

}  // namespace fv
