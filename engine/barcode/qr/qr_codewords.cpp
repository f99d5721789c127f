#include "engine/barcode/qr/qr_codewords.h"

#include "engine/barcode/qr/qr_capacity.h"
#include "engine/barcode/qr/qr_reed_solomon.h"

namespace fv {
namespace {

QRError Model2Codewords(const QRCapacity& capacity, std::span<const std::uint8_t> data,
                        std::vector<std::uint8_t>& out) {
    const int blocks = capacity.blocks;
    const int data_count = static_cast<int>(data.size());
    const int ecc = (capacity.total - data_count) / blocks;
    if (!HasQRGenerator(ecc)) return QRError::kNoGenerator;
    // The short blocks first, then those with one data codeword more.
    const int short_length = data_count / blocks;
    const int short_blocks = blocks - data_count % blocks;
    std::vector<std::uint8_t> ecc_codewords(static_cast<std::size_t>(blocks * ecc));
    std::vector<int> starts(static_cast<std::size_t>(blocks) + 1);
    for (int b = 0; b < blocks; ++b) {
        const int length = short_length + (b < short_blocks ? 0 : 1);
        starts[b + 1] = starts[b] + length;
        ComputeQRErrorCorrection(
            data.subspan(static_cast<std::size_t>(starts[b]), static_cast<std::size_t>(length)),
            std::span(ecc_codewords).subspan(static_cast<std::size_t>(b * ecc), static_cast<std::size_t>(ecc)));
    }
    out.clear();
    out.reserve(static_cast<std::size_t>(capacity.total));
    for (int i = 0; i <= short_length; ++i)
        for (int b = 0; b < blocks; ++b)
            if (starts[b] + i < starts[b + 1]) out.push_back(data[static_cast<std::size_t>(starts[b] + i)]);
    for (int i = 0; i < ecc; ++i)
        for (int b = 0; b < blocks; ++b) out.push_back(ecc_codewords[static_cast<std::size_t>(b * ecc + i)]);
    return QRError::kNone;
}

QRError Model1Codewords(const QRCapacity& capacity, std::span<const std::uint8_t> data,
                        std::vector<std::uint8_t>& out) {
    const int blocks = capacity.blocks;
    const int data_count = static_cast<int>(data.size());
    const int per_block = data_count / blocks;
    const int ecc = (capacity.total - data_count) / blocks;
    if (!HasQRGenerator(ecc)) return QRError::kNoGenerator;
    out.assign(data.begin(), data.end());
    out.reserve(static_cast<std::size_t>(capacity.total));
    for (int b = 0; b < blocks; ++b) {
        // The last block takes what an uneven split leaves.
        const int length = b + 1 < blocks ? per_block : data_count - per_block * (blocks - 1);
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(ecc));
        ComputeQRErrorCorrection(
            data.subspan(static_cast<std::size_t>(b * per_block), static_cast<std::size_t>(length)),
            std::span(out).subspan(at, static_cast<std::size_t>(ecc)));
    }
    for (std::uint8_t pad = 0xEC; static_cast<int>(out.size()) < capacity.total; pad ^= 0xEC ^ 0x11) out.push_back(pad);
    return QRError::kNone;
}

}  // namespace

QRError BuildQRSymbolCodewords(std::int32_t model, int version, std::int32_t level,
                               std::span<const std::uint8_t> data_codewords, std::vector<std::uint8_t>& out) {
    const QRCapacity capacity = GetQRCapacity(model, version, level);
    return model == kQRModel1 ? Model1Codewords(capacity, data_codewords, out)
                              : Model2Codewords(capacity, data_codewords, out);
}

}  // namespace fv
