#pragma once
// Image objects of a PDF document given a JPEG file's bytes in their place,
// through qpdf. Kept apart from the rest of the library and built as C++17:
// qpdf's headers do not build as C++20 under every compiler the project is
// built with (the fuzzing build's clang among them).

#include <functional>
#include <string>
#include <string_view>

namespace platform::gdi {

// A JPEG file's bytes and what the PDF image made of them says of them.
struct DctImage {
    std::string_view bytes;
    int width = 0;
    int height = 0;
    bool grey = false;
};

// The document with each image of `width` × 1 pixels for which `jpeg_for`,
// given the image's pixel bytes, names a JPEG made that JPEG (DCTDecode);
// every other stream goes on as it was written. Throws std::exception when
// the document cannot be read or written.
std::string PdfWithDctImages(std::string_view pdf, int width,
                             const std::function<const DctImage*(std::string_view pixels)>& jpeg_for);

}  // namespace platform::gdi
