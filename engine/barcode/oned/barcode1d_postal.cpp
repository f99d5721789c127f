// The postal customer barcode: a four-state code of 23 symbols (start, 20
// data positions, check, stop) with three bars each (start and stop two).

#include <array>
#include <string>

#include "engine/barcode/oned/barcode1d.h"
#include "engine/barcode/oned/barcode1d_encoders.h"

namespace fv::barcode1d {
namespace {

constexpr std::string_view kCustomerChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-";
constexpr std::size_t kDataPositions = 20;
constexpr std::int32_t kHyphen = 10;
constexpr std::int32_t kControl1 = 11;           // CC1-CC8 are 11-18
constexpr std::int32_t kFiller = kControl1 + 3;  // CC4

// Bar kinds of the values 0-18 (digits, hyphen, CC1-CC8): 1 long,
// 2 upper semi-long, 3 lower semi-long, 4 timing.
constexpr std::array<std::string_view, 19> kCustomerBars = {
    "144", "114", "132", "312", "123", "141", "321", "213", "231", "411",  // 0-9
    "414",                                                                 // -
    "324", "342", "234", "432", "243", "423", "441", "111",                // CC1-CC8
};
constexpr std::string_view kStartBars = "13";
constexpr std::string_view kStopBars = "31";

void AppendBars(BarcodePattern& pattern, std::string_view kinds) {
    for (const char kind : kinds) {
        pattern.elements.push_back(BarElement{true, BarWidth::kNarrow, static_cast<BarSpan>(kind - '0')});
        AppendGap(pattern);
    }
}

}  // namespace

BarcodeResult EncodeCustomer(std::string_view data, BarcodePattern& pattern) {
    for (const char c : data) {
        if (kCustomerChars.find(c) == std::string_view::npos) return BarcodeError::kBadCharacter;
    }
    std::vector<std::int32_t> values;
    for (const char c : data) {
        if (values.size() >= kDataPositions) return BarcodeError::kBadLength;
        if (c >= '0' && c <= '9') {
            values.push_back(c - '0');
        } else if (c == '-') {
            values.push_back(kHyphen);
        } else {
            const int letter = c - 'A';
            values.push_back(kControl1 + letter / 10);
            // A letter starting on the last position keeps only its control code.
            if (values.size() < kDataPositions) values.push_back(letter % 10);
        }
    }
    values.resize(kDataPositions, kFiller);
    std::int32_t sum = 0;
    for (const std::int32_t v : values) sum += v;
    const std::int32_t remainder = sum % 19;
    const std::int32_t check = remainder == 0 ? 0 : 19 - remainder;

    AppendBars(pattern, kStartBars);
    for (const std::int32_t v : values) AppendBars(pattern, kCustomerBars[v]);
    AppendBars(pattern, kCustomerBars[check]);
    AppendBars(pattern, kStopBars);
    pattern.sizingLength = static_cast<std::int32_t>(kDataPositions) + 3;
    return kBarcodeOk;
}

}  // namespace fv::barcode1d
