// Interleaved 2 of 5 (ITF).

#include <array>
#include <string>

#include "engine/barcode/oned/barcode1d.h"
#include "engine/barcode/oned/barcode1d_encoders.h"

namespace fv::barcode1d {
namespace {

// The five widths of each digit; the first digit of a pair goes into the
// bars, the second into the spaces.
constexpr std::array<std::string_view, 10> kTwoOfFive = {
    "nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw", "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn",
};

constexpr std::size_t kMaxItfData = 30;

}  // namespace

BarcodeResult EncodeItf(std::string_view data, BarcodePattern& pattern) {
    if (data.size() > kMaxItfData) return BarcodeError::kBadLength;
    if (!IsAllDigits(data)) return BarcodeError::kBadCharacter;
    std::string text(data);
    // Pairs need an even count: an odd one gets its check digit.
    if (text.size() % 2 != 0) text += Modulo10CheckDigit(text);

    AppendElements(pattern, "nnnn", true);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const auto bars = kTwoOfFive[text[i] - '0'];
        const auto spaces = kTwoOfFive[text[i + 1] - '0'];
        for (std::size_t k = 0; k < 5; ++k) {
            const char pair[2] = {bars[k], spaces[k]};
            AppendElements(pattern, std::string_view(pair, 2), true);
        }
    }
    AppendElements(pattern, "wnn", true);
    pattern.sizingLength = static_cast<std::int32_t>(text.size());
    pattern.text = std::move(text);
    return kBarcodeOk;
}

}  // namespace fv::barcode1d
