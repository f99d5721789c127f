#pragma once
// StandInMarks: the pixels of the small images that stand in a PDF for
// what the painting library's writer cannot write (pdf_stand_ins.h) until
// the document is rewritten: a row of `width` pixels holding a number made
// at random for this document and an index, so that no picture of the
// document passes for a stand-in and each stand-in names its own entry.

#include <QImage>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::gdi {

class StandInMarks {
public:
    // At least two pixels: the index takes four bytes.
    explicit StandInMarks(int width);

    int Width() const { return width_; }
    // The stand-in of entry `index`: `width` × 1 opaque pixels.
    QImage ImageOf(std::uint32_t index) const;
    // The index a stand-in's pixel bytes (red, green, blue, as the PDF
    // holds them) carry; none for any other image's.
    std::optional<std::uint32_t> IndexOf(std::string_view pixels) const;

private:
    int width_;
    std::vector<std::uint8_t> nonce_;  // 3 × width − 4 bytes
};

}  // namespace platform::gdi
