#pragma once
// The eight data masks of QR symbols and the choice of one by penalty
// scores.

#include <cstdint>

#include "engine/barcode/qr/qr_matrix.h"

namespace fv {

// Whether mask pattern `mask` (0 to 7) inverts the module at (x, y).
bool QRMaskInverts(int mask, int x, int y);

// Inverts the data modules under a mask pattern (0 to 7); mask 8 leaves
// them as they are.
void ApplyQRMask(QRMatrix& matrix, int mask);

// The penalty score of a finished matrix: runs of five or more modules of
// one colour in a row or column, finder-like 1:1:3:1:1 runs beside a light
// stretch four times their unit, and the distance of the dark share from
// half.
int QRRemainingPenalty(const QRMatrix& matrix);

// Blocks of 2 x 2 modules of one colour (overlapping blocks counted each).
int QRSameColourBlocks(const QRMatrix& matrix);

// The automatic mask: each pattern in turn is scored by its blocks of one
// colour; of the three best (earlier masks winning ties), the one with the
// highest score after the remaining penalties. The matrix holds the placed
// codewords, unmasked, and is left so.
int ChooseQRMask(QRMatrix& matrix, std::int32_t model, std::int32_t level);

}  // namespace fv
