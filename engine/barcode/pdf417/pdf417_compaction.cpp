/*
 * Packs bytes into PDF417 data codewords within a codeword budget, choosing numeric, text or byte
 * compaction run by run. Compactor::Run tries numeric first, then text, then bytes, each with the
 * budget still left. It keeps the current mode and text sub-mode so that a text latch is skipped
 * while text mode is already active, and it stops when the budget is spent or no bytes fit.
 * CompactPdfData answers the count of input bytes consumed; codewords are appended after whatever
 * `out` already held, and the budget counts only the new ones.
 */
#include "engine/barcode/pdf417/pdf417_compaction.h"

#include <algorithm>
#include <array>

namespace fv {
namespace {

enum class Mode : std::uint8_t { kText, kByte, kNumeric };

// Digits of a partial numeric group of 0 to 14 codewords.
constexpr std::array<int, 15> kPartialDigits = {0, 2, 5, 8, 11, 14, 17, 20, 23, 26, 29, 32, 35, 38, 41};
// A run of this many digits is worth numeric compaction.
constexpr std::size_t kNumericRun = 14;
// This many text characters in a row end a byte run.
constexpr std::size_t kTextInByteRun = 5;

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// Length of the digit run starting at i; 0 when i is at the end or on a non-digit.
std::size_t DigitsAt(std::span<const std::uint8_t> data, std::size_t i) {
    std::size_t n = 0;
    while (i + n < data.size() && IsDigit(data[i + n])) ++n;
    return n;
}

bool TextRunAt(std::span<const std::uint8_t> data, std::size_t i, std::size_t length) {
    if (i + length > data.size()) return false;
    for (std::size_t k = 0; k < length; ++k) {
        if (!IsPdfTextCharacter(data[i + k])) return false;
    }
    return true;
}

// Each full group of six bytes, read big-endian as a 48-bit value, becomes five base-900
// codewords, most significant first; 900⁵ exceeds 2⁴⁸, so five always suffice. The 0-5 leftover
// bytes become one codeword each.
void CompactBytes(std::span<const std::uint8_t> bytes, std::vector<std::uint16_t>& out) {
    std::size_t i = 0;
    for (; i + 6 <= bytes.size(); i += 6) {
        std::uint64_t value = 0;
        for (std::size_t k = 0; k < 6; ++k) value = value << 8 | bytes[i + k];
        std::array<std::uint16_t, 5> group{};
        for (int k = 4; k >= 0; --k) {
            group[k] = static_cast<std::uint16_t>(value % 900);
            value /= 900;
        }
        out.insert(out.end(), group.begin(), group.end());
    }
    for (; i < bytes.size(); ++i) out.push_back(bytes[i]);
}

// One numeric group: "1" and its digits as a base-900 number.
void CompactNumericGroup(std::string_view digits, std::vector<std::uint16_t>& out) {
    std::array<std::uint8_t, 45> decimal{};
    std::size_t length = 0;
    // The leading 1 keeps leading zeros: "007" becomes 1007, which gives codewords 1 and 107 (1007
    // = 1·900 + 107).
    decimal[length++] = 1;
    for (const char d : digits) decimal[length++] = static_cast<std::uint8_t>(d - '0');
    std::array<std::uint16_t, 16> base900{};
    std::size_t count = 0;
    std::size_t start = 0;
    while (start < length) {
        // Divides the decimal number by 900 in place; the remainder is the next lowest codeword.
        std::uint32_t remainder = 0;
        for (std::size_t k = start; k < length; ++k) {
            const std::uint32_t current = remainder * 10 + decimal[k];
            decimal[k] = static_cast<std::uint8_t>(current / 900);
            remainder = current % 900;
        }
        base900[count++] = static_cast<std::uint16_t>(remainder);
        while (start < length && decimal[start] == 0) ++start;
    }
    // Codewords come out lowest first and are appended most significant first.
    for (std::size_t k = count; k > 0; --k) out.push_back(base900[k - 1]);
}

class Compactor {
public:
    Compactor(std::span<const std::uint8_t> data, int budget, std::vector<std::uint16_t>& out)
        : data_(data), budget_(budget), out_(out), base_(out.size()) {}

    std::size_t Run() {
        while (pos_ < data_.size()) {
            // Only codewords appended by this compactor since base_ count against the budget.
            const int remaining = budget_ - static_cast<int>(out_.size() - base_);
            if (remaining <= 0) break;
            if (TryNumeric(remaining) || TryText(remaining)) continue;
            // When no bytes fit either, compaction stops and Run answers how far it got.
            if (!TryBytes(remaining)) break;
        }
        return pos_;
    }

private:
    bool TryNumeric(int remaining) {
        // With 5 codewords left the latch leaves 4, which hold only 11 digits, below the 14 a run
        // needs, so numeric is not tried.
        if (!IsDigit(data_[pos_]) || remaining <= 5) return false;
        const std::size_t digits =
            std::min(DigitsAt(data_, pos_), static_cast<std::size_t>(PdfDigitsFitting(remaining - 1)));
        if (digits < kNumericRun) return false;
        out_.push_back(kPdfNumericLatch);
        CompactPdfNumeric({reinterpret_cast<const char*>(&data_[pos_]), digits}, out_);
        mode_ = Mode::kNumeric;
        pos_ += digits;
        return true;
    }

    bool TryText(int remaining) {
        if (!IsPdfTextCharacter(data_[pos_])) return false;
        // Text compaction holds two characters per codeword.
        const std::size_t cap = 2 * static_cast<std::size_t>(remaining);
        std::size_t length = 0;
        bool before_digits = false;
        while (pos_ + length < data_.size() && length < cap && IsPdfTextCharacter(data_[pos_ + length])) {
            const std::size_t at = pos_ + length;
            // Text stops where a run of 14 or more digits begins, so the next turn can compact
            // those digits numerically.
            if (IsDigit(data_[at]) && (length == 0 || !IsDigit(data_[at - 1])) && DigitsAt(data_, at) >= kNumericRun) {
                before_digits = true;
                break;
            }
            ++length;
        }
        // Short text runs in the middle of the data are left to byte compaction.
        const bool taken = length >= kTextInByteRun || length == cap || pos_ + length == data_.size() || before_digits;
        if (!taken || length == 0) return false;
        // A latch is needed only outside text mode; entering text mode resets the sub-mode to
        // alpha.
        const int latch = mode_ == Mode::kText ? 0 : 1;
        if (remaining - latch <= 0) return false;
        if (latch != 0) {
            out_.push_back(kPdfTextLatch);
            sub_mode_ = PdfTextSubMode::kAlpha;
        }
        const std::size_t taken_chars =
            CompactPdfTextRun(data_.subspan(pos_, length), remaining - latch, sub_mode_, out_);
        if (taken_chars == 0) {
            // Removing the latch again leaves the output as it was before the attempt.
            if (latch != 0) out_.pop_back();
            return false;
        }
        mode_ = Mode::kText;
        pos_ += taken_chars;
        return true;
    }

    bool TryBytes(int remaining) {
        // One codeword is kept for the latch or shift.
        const std::size_t cap = static_cast<std::size_t>(PdfBytesFitting(remaining - 1));
        std::size_t length = 0;
        // A byte run ends where five text characters in a row begin.
        while (pos_ + length < data_.size() && length < cap && !TextRunAt(data_, pos_ + length, kTextInByteRun))
            ++length;
        if (length == 0) return false;
        const auto run = data_.subspan(pos_, length);
        // A single byte taken from text mode uses a shift and stays in text mode.
        if (mode_ == Mode::kText && length == 1) {
            out_.push_back(kPdfByteShift);
            out_.push_back(run[0]);
        } else {
            // A latch of its own also after another byte run: a decoder groups
            // the bytes of one latch together.
            out_.push_back(length % 6 == 0 ? kPdfByteLatch6 : kPdfByteLatch);
            CompactBytes(run, out_);
            mode_ = Mode::kByte;
        }
        pos_ += length;
        return true;
    }

    std::span<const std::uint8_t> data_;
    int budget_;
    std::vector<std::uint16_t>& out_;
    std::size_t base_;
    std::size_t pos_ = 0;
    Mode mode_ = Mode::kText;
    PdfTextSubMode sub_mode_ = PdfTextSubMode::kAlpha;
};

}  // namespace

int PdfDigitsFitting(int codewords) {
    if (codewords <= 0) return 0;
    // Every 15 codewords hold 44 digits, and the table covers the rest: 16 codewords give 44 + 2 =
    // 46 digits.
    return codewords / 15 * 44 + kPartialDigits[codewords % 15];
}

int PdfBytesFitting(int codewords) {
    if (codewords <= 0) return 0;
    // Every 5 codewords hold 6 bytes, and each leftover codeword holds one: 7 codewords give 6 + 2
    // = 8 bytes.
    return codewords / 5 * 6 + codewords % 5;
}

std::size_t CompactPdfData(std::span<const std::uint8_t> data, int budget, std::vector<std::uint16_t>& out) {
    return Compactor(data, budget, out).Run();
}

void CompactPdfNumeric(std::string_view digits, std::vector<std::uint16_t>& out) {
    // Groups of 44 digits, the last one shorter: 50 digits give groups of 44 and 6.
    for (std::size_t i = 0; i < digits.size(); i += 44) CompactNumericGroup(digits.substr(i, 44), out);
}

}  // namespace fv
