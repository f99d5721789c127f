/*
 * Builds a byte string by repeating one of four fixed patterns until it reaches a requested
 * length, and hands it out as raw bytes. Generate must run before GetData and GetLength report
 * anything.
 */
#include "engine/barcode/barcode_modules_dummy_data.h"

#include <string_view>

namespace fv {
namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kControlBytes = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x10";
// "あいうえおかきくけこ" in code page 932.
constexpr std::string_view kKana = "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab\x82\xad\x82\xaf\x82\xb1";
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Kinds other than 2, 3 and 4, including 0, 1 and negative values, fall to the letters.
std::string_view PatternOf(int kind) {
    switch (kind) {
    case 2: return kDigits;
    case 3: return kControlBytes;
    case 4: return kKana;
    default: return kLetters;
    }
}

}  // namespace

void CQRDummyData::Generate(int kind, int length) {
    data_.clear();
    if (length <= 0) return;
    const std::string_view pattern = PatternOf(kind);
    data_.reserve(static_cast<std::size_t>(length));
    // Each pass appends at most the bytes still missing. For example, digits at length 25 append
    // 10, then 10, then substr(0, 5), which is "01234".
    while (data_.size() < static_cast<std::size_t>(length))
        data_.append(pattern.substr(0, static_cast<std::size_t>(length) - data_.size()));
}

const std::uint8_t* CQRDummyData::GetData() const {
    // An empty buffer gives null rather than a pointer to an empty string.
    return data_.empty() ? nullptr : reinterpret_cast<const std::uint8_t*>(data_.data());
}

}  // namespace fv
