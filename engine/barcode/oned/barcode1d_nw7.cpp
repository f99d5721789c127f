// NW-7 (Codabar). The data carries its own start and stop characters.

#include <array>
#include <string>

#include "engine/barcode/oned/barcode1d.h"
#include "engine/barcode/oned/barcode1d_encoders.h"

namespace fv::barcode1d {
namespace {

// Characters in the order of their check values 0-19.
constexpr std::string_view kNw7Chars = "0123456789-$:/.+ABCD";

// Bar, space, bar, space, bar, space, bar of each character of kNw7Chars.
constexpr std::array<std::string_view, 20> kNw7Patterns = {
    "nnnnnww", "nnnnwwn", "nnnwnnw", "wwnnnnn", "nnwnnwn",  // 0-4
    "wnnnnwn", "nwnnnnw", "nwnnwnn", "nwwnnnn", "wnnwnnn",  // 5-9
    "nnnwwnn", "nnwwnnn", "wnnnwnw", "wnwnnnw", "wnwnwnn",  // - $ : / .
    "nnwnwnw", "nnwwnwn", "nwnwnnw", "nnnwnww", "nnnwwwn",  // + A B C D
};

constexpr std::size_t kMaxNw7Data = 30;

}  // namespace

BarcodeResult EncodeNw7(std::string_view data, bool checkDigit, BarcodePattern& pattern) {
    if (data.size() > kMaxNw7Data) return BarcodeError::kBadLength;
    std::size_t sum = 0;
    for (const char c : data) {
        const std::size_t value = kNw7Chars.find(c);
        if (value == std::string_view::npos) return BarcodeError::kBadCharacter;
        sum += value;
    }
    std::string text(data);
    // The check goes in front of the stop character, the data's last one;
    // data without characters has nothing to check.
    if (checkDigit && !text.empty()) {
        text.insert(text.size() - 1, 1, kNw7Chars[(16 - sum % 16) % 16]);
    }
    for (const char c : text) {
        AppendElements(pattern, kNw7Patterns[kNw7Chars.find(c)], true);
        AppendGap(pattern);
    }
    pattern.sizingLength = static_cast<std::int32_t>(text.size());
    pattern.text = std::move(text);
    return kBarcodeOk;
}

}  // namespace fv::barcode1d
