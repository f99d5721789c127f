#pragma once
// What the one-dimensional encoders answer: success with a bar count (0
// where the function counts nothing), or the reason they refused. A refusal
// carries no number, so that no caller can take it for a count or a width;
// the numeric codes exist only where a result leaves the engine
// (BarcodeResultCode).

#include <cstdint>
#include <iosfwd>

namespace fv {

// Why an encoder refused.
enum class BarcodeError : std::uint8_t {
    kNone = 0,
    kBadLength,     // length refused
    kBadCharacter,  // character or structure refused
    kBadBlock,      // parameter block refused
};

class [[nodiscard]] BarcodeResult {
public:
    // Success without a count.
    constexpr BarcodeResult() = default;
    // A refusal (BarcodeError::kNone: success).
    constexpr BarcodeResult(BarcodeError error) : error_(error) {}  // NOLINT: an error is a result
    static constexpr BarcodeResult Count(std::int32_t bars) {
        BarcodeResult result;
        result.count_ = bars;
        return result;
    }

    constexpr bool ok() const { return error_ == BarcodeError::kNone; }
    constexpr BarcodeError error() const { return error_; }
    // The bar count of a success; 0 for a refusal.
    constexpr std::int32_t count() const { return count_; }

    bool operator==(const BarcodeResult&) const = default;

private:
    std::int32_t count_ = 0;
    BarcodeError error_ = BarcodeError::kNone;
};

inline constexpr BarcodeResult kBarcodeOk{};

// The numeric form of a result where it leaves the engine (a barcode
// object's text query answers it to the automation): the count of a
// success; −1 length refused, −2 character refused, −4 block refused.
std::int32_t BarcodeResultCode(BarcodeResult result);

// For test messages: "3 bars", "bad length" ...
std::ostream& operator<<(std::ostream& out, BarcodeResult result);

}  // namespace fv
