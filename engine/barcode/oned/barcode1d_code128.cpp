// Code 128 and EAN-128 (Code 128 with a leading FNC1).
//
// Reserved bytes in the data: 0xCA, 0xCB, 0xCC select code set A, B or C for
// what follows; 0xCF is SHIFT; 0xF1-0xF4 are FNC1-FNC4. Data that begins with
// a selection byte is encoded in the sets it selects (manual mode); other
// data chooses its sets itself.

#include <array>
#include <optional>
#include <string>

#include "engine/barcode/oned/barcode1d.h"
#include "engine/barcode/oned/barcode1d_encoders.h"

namespace fv::barcode1d {
namespace {

constexpr unsigned char kSelectA = 0xCA;
constexpr unsigned char kSelectC = 0xCC;
constexpr unsigned char kShift = 0xCF;
constexpr unsigned char kFnc1 = 0xF1;
constexpr unsigned char kFnc2 = 0xF2;
constexpr unsigned char kFnc3 = 0xF3;
constexpr unsigned char kFnc4 = 0xF4;

constexpr std::size_t kMaxCode128Data = 100;

enum CodeSet { kSetA = 0, kSetB = 1, kSetC = 2 };
constexpr std::array<std::int32_t, 3> kStartValue = {103, 104, 105};
constexpr std::array<std::int32_t, 3> kCodeValue = {101, 100, 99};  // CODE A, CODE B, CODE C
constexpr std::int32_t kShiftValue = 98;
constexpr std::int32_t kFnc1Value = 102;
constexpr std::int32_t kStopValue = 106;

// Bar, space, bar, space, bar, space modules of the values 0-105; the stop
// has a seventh, a bar.
constexpr std::array<std::string_view, 107> kCode128Patterns = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211",  "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",  "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113",  "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113",  "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",  "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112",  "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112",  "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",  "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

bool IsDigit(unsigned char b) { return b >= '0' && b <= '9'; }
bool IsSelection(unsigned char b) { return b >= kSelectA && b <= kSelectC; }

// The value of a byte in set A or B, or −1 when the set has no such byte.
std::int32_t ValueInSet(unsigned char b, CodeSet set) {
    switch (b) {
    case kFnc1: return 102;
    case kFnc2: return 97;
    case kFnc3: return 96;
    case kFnc4: return set == kSetA ? 101 : 100;
    default: break;
    }
    if (set == kSetA) {
        if (b < 0x20) return b + 64;
        if (b < 0x60) return b - 0x20;
        return -1;
    }
    if (b >= 0x20 && b < 0x80) return b - 0x20;
    return -1;
}

class Code128Encoder {
public:
    Code128Encoder(std::string_view data, bool ean128)
        : data_(data),
          ean128_(ean128),
          manual_(!ean128 && !data.empty() && IsSelection(Byte(0))),
          cur_(ean128 ? kSetC : kSetB) {}

    // Success or the refusal; the symbols from the start to the stop.
    BarcodeResult Encode(std::vector<std::int32_t>& symbols) {
        std::size_t i = 0;
        while (i < data_.size()) {
            const unsigned char b = Byte(i);
            if (IsSelection(b)) {
                pending_ = static_cast<CodeSet>(b - kSelectA);
                ++i;
                continue;
            }
            const auto set = SetFor(i);
            if (!set) return BarcodeError::kBadCharacter;
            const BarcodeResult r = b == kShift ? EncodeShifted(*set, i) : EncodeCharacter(*set, i);
            if (!r.ok()) return r;
        }
        // Selection bytes alone encode nothing: no symbol without a start.
        if (symbols_.empty()) return BarcodeError::kBadCharacter;
        std::int32_t sum = symbols_[0];
        for (std::size_t k = 1; k < symbols_.size(); ++k) {
            sum = (sum + static_cast<std::int32_t>(k) * symbols_[k]) % 103;
        }
        symbols_.push_back(sum % 103);
        symbols_.push_back(kStopValue);
        symbols = std::move(symbols_);
        return kBarcodeOk;
    }

private:
    unsigned char Byte(std::size_t i) const { return static_cast<unsigned char>(data_[i]); }

    // The set of the character at i: the one a selection byte asked for
    // (for good in manual mode, for one character otherwise) or the
    // automatic choice.
    std::optional<CodeSet> SetFor(std::size_t i) {
        if (manual_) return pending_;
        if (pending_) {
            const CodeSet set = *pending_;
            pending_.reset();
            return set;
        }
        return ChooseAutomatically(i);
    }

    CodeSet ChooseAutomatically(std::size_t i) const {
        const unsigned char b = Byte(i);
        if (b < 0x20) return kSetA;
        if (IsDigit(b)) {
            const std::size_t look = cur_ == kSetC ? 2 : 4;
            for (std::size_t k = 0; k < look; ++k) {
                if (i + k >= data_.size()) return kSetB;
                const unsigned char next = Byte(i + k);
                if (!IsDigit(next)) return next >= 0x20 ? kSetB : kSetA;
            }
            return kSetC;
        }
        if (ean128_ && b == kFnc1) {
            if (i + 1 < data_.size()) {
                const unsigned char next = Byte(i + 1);
                if (IsDigit(next)) return cur_;
                if (next >= 0x20) return kSetB;
            }
            return kSetA;
        }
        return kSetB;
    }

    // A start symbol for the first character, a CODE symbol on a change.
    void Select(CodeSet set) {
        if (symbols_.empty()) {
            symbols_.push_back(kStartValue[set]);
        } else if (set != cur_) {
            symbols_.push_back(kCodeValue[set]);
        }
        cur_ = set;
    }

    BarcodeResult EncodeCharacter(CodeSet set, std::size_t& i) {
        const unsigned char b = Byte(i);
        Select(set);
        if (set == kSetC) {
            if (b == kFnc1) {
                symbols_.push_back(kFnc1Value);
                ++i;
                return kBarcodeOk;
            }
            if (i + 1 >= data_.size() || !IsDigit(b) || !IsDigit(Byte(i + 1))) return BarcodeError::kBadCharacter;
            symbols_.push_back((b - '0') * 10 + (Byte(i + 1) - '0'));
            i += 2;
            return kBarcodeOk;
        }
        const std::int32_t value = ValueInSet(b, set);
        if (value < 0) return BarcodeError::kBadCharacter;
        symbols_.push_back(value);
        ++i;
        return kBarcodeOk;
    }

    // SHIFT: the one character after it goes into the other of sets A and B.
    BarcodeResult EncodeShifted(CodeSet set, std::size_t& i) {
        if (set == kSetC) return BarcodeError::kBadCharacter;
        Select(set);
        symbols_.push_back(kShiftValue);
        ++i;
        if (i >= data_.size() || IsSelection(Byte(i)) || Byte(i) == kShift) return BarcodeError::kBadCharacter;
        const std::int32_t value = ValueInSet(Byte(i), set == kSetA ? kSetB : kSetA);
        if (value < 0) return BarcodeError::kBadCharacter;
        symbols_.push_back(value);
        ++i;
        return kBarcodeOk;
    }

    std::string_view data_;
    bool ean128_;
    bool manual_;
    CodeSet cur_;
    std::optional<CodeSet> pending_;
    std::vector<std::int32_t> symbols_;
};

}  // namespace

BarcodeResult EncodeCode128(std::string_view data, bool ean128, BarcodePattern& pattern) {
    // Empty data would give a symbol without a start character.
    if (data.size() > kMaxCode128Data || data.empty()) return BarcodeError::kBadLength;
    pattern.text = std::string(data.substr(0, data.find('\0')));

    std::string withFnc1;
    if (ean128) {
        withFnc1.reserve(data.size() + 1);
        withFnc1 += static_cast<char>(kFnc1);
        withFnc1 += data;
        data = withFnc1;
    }
    std::vector<std::int32_t> symbols;
    const BarcodeResult r = Code128Encoder(data, ean128).Encode(symbols);
    if (!r.ok()) return r;

    pattern.elements.reserve(symbols.size() * 6 + 1);
    for (const std::int32_t value : symbols) AppendElements(pattern, kCode128Patterns[value], true);
    pattern.sizingLength = static_cast<std::int32_t>(symbols.size()) - 1;
    pattern.symbols = std::move(symbols);
    return kBarcodeOk;
}

}  // namespace fv::barcode1d
