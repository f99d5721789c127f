// UPC-E: the zero-suppressed form of a UPC-A number of number system 0 or 1.

#include <array>
#include <optional>
#include <string>

#include "engine/barcode/oned/barcode1d.h"
#include "engine/barcode/oned/barcode1d_encoders.h"

namespace fv::barcode1d {
namespace {

// Parity of the six digits for number system 0, chosen by the check digit
// ('E' even); number system 1 takes the complement.
constexpr std::array<std::string_view, 10> kUpcEParity = {
    "EEEOOO", "EEOEOO", "EEOOEO", "EEOOOE", "EOEEOO", "EOOEEO", "EOOOEE", "EOEOEO", "EOEOOE", "EOOEOE",
};

// Number system and six digits to the eleven digits of the UPC-A form.
std::string Expand(std::string_view d) {
    const std::string ns(1, d[0]);
    const std::string_view m = d.substr(1, 6);
    switch (m[5]) {
    case '0':
    case '1':
    case '2': return ns + std::string(m.substr(0, 2)) + m[5] + "0000" + std::string(m.substr(2, 3));
    case '3': return ns + std::string(m.substr(0, 3)) + "00000" + std::string(m.substr(3, 2));
    case '4': return ns + std::string(m.substr(0, 4)) + "00000" + m[4];
    default: return ns + std::string(m.substr(0, 5)) + "0000" + m[5];
    }
}

// The six digits of an eleven-digit UPC-A number (number system, m1-m5,
// p1-p5), by the first rule that fits; none when it cannot be suppressed.
std::optional<std::string> Compress(std::string_view d) {
    const std::string_view m = d.substr(1, 5);
    const std::string_view p = d.substr(6, 5);
    if (m[2] <= '2' && m.substr(3, 2) == "00" && p.substr(0, 2) == "00") {
        return std::string(m.substr(0, 2)) + std::string(p.substr(2, 3)) + m[2];
    }
    if (m.substr(3, 2) == "00" && p.substr(0, 3) == "000") {
        return std::string(m.substr(0, 3)) + std::string(p.substr(3, 2)) + "3";
    }
    if (m[4] == '0' && p.substr(0, 4) == "0000") {
        return std::string(m.substr(0, 4)) + p[4] + "4";
    }
    if (p.substr(0, 4) == "0000" && p[4] >= '5') {
        return std::string(m) + p[4];
    }
    return std::nullopt;
}

}  // namespace

BarcodeResult EncodeUpcE(std::string_view data, BarcodePattern& pattern) {
    const std::size_t length = data.size();
    if (length != 7 && length != 8 && length != 11 && length != 12) return BarcodeError::kBadLength;
    if (!IsAllDigits(data)) return BarcodeError::kBadCharacter;
    if (data[0] != '0' && data[0] != '1') return BarcodeError::kBadCharacter;

    std::string text;  // number system, six digits, check digit
    if (length == 8) {
        text = data;
    } else {
        const std::string upcA = length == 7 ? Expand(data) : std::string(data.substr(0, 11));
        const auto six = Compress(upcA);
        if (!six) return BarcodeError::kBadCharacter;
        const char check = length == 12 ? data[11] : Modulo10CheckDigit(upcA);
        text = upcA.substr(0, 1) + *six + check;
    }

    const bool complement = text[0] == '1';
    const std::string_view parity = kUpcEParity[text[7] - '0'];
    AppendElements(pattern, "0111", false);
    for (std::size_t i = 0; i < 6; ++i) {
        AppendEanLeftDigit(pattern, text[1 + i], (parity[i] == 'E') != complement);
    }
    AppendElements(pattern, "111111", false);
    pattern.sizingLength = static_cast<std::int32_t>(text.size());
    pattern.text = std::move(text);
    return kBarcodeOk;
}

}  // namespace fv::barcode1d
