#pragma once
// The sizes of QR symbols: models, error-correction levels, the module count
// of a version, and each version's codewords and blocks.

#include <cstdint>

namespace fv {

enum QRModel : std::int32_t { kQRModel1 = 0, kQRModel2 = 1 };
enum QREccLevel : std::int32_t { kQRLevelL = 0, kQRLevelM = 1, kQRLevelQ = 2, kQRLevelH = 3 };

inline constexpr int kQRMaxVersionModel1 = 14;
inline constexpr int kQRMaxVersionModel2 = 40;

constexpr int QRMaxVersion(std::int32_t model) {
    return model == kQRModel1 ? kQRMaxVersionModel1 : kQRMaxVersionModel2;
}

// Modules along one side of a symbol, both models.
constexpr int QRSymbolSize(int version) { return 4 * version + 17; }

// One version at one level. `data_value` is what the version choice and the
// bit stream measure against: the data codewords of a Model 2 symbol, one
// less than the data codewords of a Model 1 symbol (whose stream opens with
// a byte the estimate leaves out).
struct QRCapacity {
    int total = 0;       // codewords of the symbol
    int data_value = 0;  // see above
    int blocks = 0;      // error-correction blocks
};

// The capacity of a model, version (1 to its maximum) and level (0 to 3);
// the caller has checked the three.
QRCapacity GetQRCapacity(std::int32_t model, int version, std::int32_t level);

// The data codewords a symbol carries: data_value for Model 2, one more
// for Model 1.
int QRDataCodewords(std::int32_t model, const QRCapacity& capacity);

}  // namespace fv
