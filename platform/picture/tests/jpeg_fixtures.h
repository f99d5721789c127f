#pragma once
// JPEG files of one flat colour written by libjpeg's own encoder, in the
// codings whose cost the reader bounds: Huffman or arithmetic, sequential or
// progressive, with the first AC scan repeated (a repeat refines nothing and
// is legal to the decoder, which walks every block of the picture for it)
// and with the entropy data left out (an arithmetic decoder reads zeros
// past the data, so a few header bytes describe the whole picture).

#include <cstdint>
#include <vector>

namespace picturetest {

struct JpegRecipe {
    int width = 8;
    int height = 8;
    int components = 1;  // 1 grey, 3 colour
    // Three components stored as R, G and B, not YCbCr (with Adobe's
    // segment saying so, as libjpeg writes it).
    bool untransformed = false;
    bool arithmetic = false;
    // A DC scan of every component, then one AC scan per component.
    bool progressive = false;
    // Copies of the first AC scan added after the last scan.
    int repeated_ac_scans = 0;
    // The scans' entropy data dropped (arithmetic coding only).
    bool without_data = false;
    std::uint8_t level = 200;  // the flat colour's every sample
};

std::vector<std::uint8_t> WriteFlatJpeg(const JpegRecipe& recipe);

// The file with `stray` put before the n-th (from 1) segment of the marker
// `code`: bytes between two segments, which the decoder passes over with a
// warning.
std::vector<std::uint8_t> WithStray(std::vector<std::uint8_t> file, std::uint8_t code, int n,
                                    const std::vector<std::uint8_t>& stray);

}  // namespace picturetest
