#pragma once
// The module matrix of a QR symbol while it is built: one byte per module
// (dark or light) beside a mark for the modules that function patterns,
// format and version information hold. Columns are x, rows y, from the
// upper left corner.

#include <cstdint>
#include <span>
#include <vector>

namespace fv {

class QRMatrix {
public:
    explicit QRMatrix(int size)
        : size_(size),
          dark_(static_cast<std::size_t>(size) * static_cast<std::size_t>(size)),
          reserved_(dark_.size()) {}

    int size() const { return size_; }
    bool IsDark(int x, int y) const { return dark_[Index(x, y)] != 0; }
    bool IsReserved(int x, int y) const { return reserved_[Index(x, y)] != 0; }
    void SetDark(int x, int y, bool dark) { dark_[Index(x, y)] = dark ? 1 : 0; }
    // A module of a function pattern: set and kept from data and masks.
    void SetFunction(int x, int y, bool dark) {
        SetDark(x, y, dark);
        reserved_[Index(x, y)] = 1;
    }

    // Row after row, one byte per module (1 dark).
    std::span<const std::uint8_t> Modules() const { return dark_; }
    std::span<std::uint8_t> Modules() { return dark_; }
    std::span<const std::uint8_t> ReservedModules() const { return reserved_; }

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(size_) + static_cast<std::size_t>(x);
    }

    int size_;
    std::vector<std::uint8_t> dark_;
    std::vector<std::uint8_t> reserved_;
};

// Finder patterns with their light borders, timing patterns and the dark
// module; the format areas reserved (light until DrawQRFormatBits). Model 2
// adds the alignment patterns and, from version 7, the version information;
// Model 1 its dark lower right corner and the extension patterns along the
// right and bottom edges.
void DrawQRFunctionPatterns(QRMatrix& matrix, std::int32_t model, int version);

// The centres of the alignment patterns along one axis of a Model 2
// version, ascending (none for version 1).
std::vector<int> QRAlignmentCentres(int version);

// The 15 format bits of a level and mask for a model, and their two copies
// in the matrix. Mask 8 (no mask) is written as mask 0.
int QRFormatBits(std::int32_t model, std::int32_t level, int mask);
void DrawQRFormatBits(QRMatrix& matrix, std::int32_t model, std::int32_t level, int mask);

// The 18 version-information bits of a Model 2 version (7 to 40).
int QRVersionBits(int version);

// Codewords into the modules that no function pattern holds, most
// significant bit first: Model 2 in two-module columns from the right,
// alternately upwards and downwards; Model 1 in blocks of eight modules.
void PlaceQRCodewords(QRMatrix& matrix, std::int32_t model, std::span<const std::uint8_t> codewords);

// The matrix as rows of (size + 7) / 8 bytes, module x of a row in bit
// x % 8 of byte x / 8, a set bit dark.
std::vector<std::uint8_t> PackQRMatrix(const QRMatrix& matrix);

}  // namespace fv
