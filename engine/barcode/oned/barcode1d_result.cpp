/*
 * Turns a BarcodeResult into the numeric code that leaves the engine, and into readable text for
 * test messages.
 */
#include "engine/barcode/oned/barcode1d_result.h"

#include <ostream>

namespace fv {

std::int32_t BarcodeResultCode(BarcodeResult result) {
    switch (result.error()) {
    case BarcodeError::kNone: return result.count();
    case BarcodeError::kBadLength: return -1;
    case BarcodeError::kBadCharacter: return -2;
    case BarcodeError::kBadBlock: return -4;
    }
    // Reached only for a BarcodeError value outside the enumerators; it is reported like a block
    // refusal.
    return -4;
}

std::ostream& operator<<(std::ostream& out, BarcodeResult result) {
    switch (result.error()) {
    case BarcodeError::kNone: return out << result.count() << " bars";
    case BarcodeError::kBadLength: return out << "bad length";
    case BarcodeError::kBadCharacter: return out << "bad character";
    case BarcodeError::kBadBlock: return out << "bad block";
    }
    return out << "unknown result";
}

}  // namespace fv
