/*
 * Maps QRError to the entry points' numeric codes and to text for test messages.
 */
#include "engine/barcode/qr/qr_result.h"

#include <ostream>

namespace fv {

std::int32_t QRResultCode(QRError error) {
    switch (error) {
    case QRError::kNone: return 0;
    case QRError::kBadLength: return 2;
    case QRError::kBadBlock: return 4;
    case QRError::kNoMemory: return 5;
    case QRError::kStreamTooLong: return 6;
    case QRError::kNoGenerator: return 11;
    case QRError::kNoVersion: return 12;
    }
    // A value outside the enumerators, which only a cast can produce, answers 4, like kBadBlock.
    return 4;
}

std::ostream& operator<<(std::ostream& out, QRError error) {
    switch (error) {
    case QRError::kNone: return out << "done";
    case QRError::kBadLength: return out << "bad length";
    case QRError::kBadBlock: return out << "bad block";
    case QRError::kNoMemory: return out << "no memory";
    case QRError::kStreamTooLong: return out << "stream too long";
    case QRError::kNoGenerator: return out << "no generator";
    case QRError::kNoVersion: return out << "no version";
    }
    // Values outside the enumerators print as "unknown result".
    return out << "unknown result";
}

}  // namespace fv
