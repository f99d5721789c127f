#pragma once
// Where each field of the QR blocks lies: at its offset in the 32-bit
// interface the blocks come from, and in this build, whose pointers are
// native. The int32 fields keep their order and width; only a pointer
// widens, and every field after it moves on by the difference (a pointer
// that is the last field leaves the others in place and only adds to the
// size); the size is rounded up to the alignment of a pointer.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/barcode/barcode_modules_blocks.h"

namespace fv {

struct QRBlockField {
    std::string_view name;
    int offset32;          // in the 32-bit interface
    std::size_t native;    // in this build
    bool pointer = false;  // 4 bytes there, sizeof(void*) here
};

inline constexpr std::size_t kPointerGrowth = sizeof(void*) - 4;

inline constexpr QRBlockField kQRParamFields[] = {
    {"Model", 0, offsetof(QRParamBlock, Model)},
    {"EccLevel", 4, offsetof(QRParamBlock, EccLevel)},
    {"Mask", 8, offsetof(QRParamBlock, Mask)},
    {"Version", 12, offsetof(QRParamBlock, Version)},
    {"Reserved1", 16, offsetof(QRParamBlock, Reserved1)},
    {"StructuredAppend", 20, offsetof(QRParamBlock, StructuredAppend)},
    {"PartNumber", 24, offsetof(QRParamBlock, PartNumber)},
    {"PartCount", 28, offsetof(QRParamBlock, PartCount)},
    {"SetParity", 32, offsetof(QRParamBlock, SetParity)},
    {"DataLength", 36, offsetof(QRParamBlock, DataLength)},
    {"Data", 40, offsetof(QRParamBlock, Data), true},
};
inline constexpr int kQRParamSize32 = 44;

inline constexpr QRBlockField kQRDrawFields[] = {
    {"Dc", 0, offsetof(QRDrawBlock, Dc), true},
    {"DpiX", 4, offsetof(QRDrawBlock, DpiX)},
    {"DpiY", 8, offsetof(QRDrawBlock, DpiY)},
    {"Scale", 12, offsetof(QRDrawBlock, Scale)},
    {"Color", 16, offsetof(QRDrawBlock, Color)},
    {"X", 20, offsetof(QRDrawBlock, X)},
    {"Y", 24, offsetof(QRDrawBlock, Y)},
    {"Width", 28, offsetof(QRDrawBlock, Width)},
    {"Height", 32, offsetof(QRDrawBlock, Height)},
    {"SymbolWidth", 36, offsetof(QRDrawBlock, SymbolWidth)},
    {"SymbolHeight", 40, offsetof(QRDrawBlock, SymbolHeight)},
    {"CellMode", 44, offsetof(QRDrawBlock, CellMode)},
    {"CellWidth", 48, offsetof(QRDrawBlock, CellWidth)},
    {"CellHeight", 52, offsetof(QRDrawBlock, CellHeight)},
    {"CorrectWidth", 56, offsetof(QRDrawBlock, CorrectWidth)},
    {"CorrectHeight", 60, offsetof(QRDrawBlock, CorrectHeight)},
    {"ResolutionMode", 64, offsetof(QRDrawBlock, ResolutionMode)},
    {"Direction", 68, offsetof(QRDrawBlock, Direction)},
};
inline constexpr int kQRDrawSize32 = 72;

// The native offset of a field at `offset32` of a block whose pointers
// before it are `pointers_before`.
constexpr std::size_t NativeOffset(int offset32, int pointers_before) {
    return static_cast<std::size_t>(offset32) + static_cast<std::size_t>(pointers_before) * kPointerGrowth;
}

// The native size of a block of `size32` bytes with `pointers` pointers:
// grown by them and rounded up to the alignment of a pointer.
constexpr std::size_t NativeSize(int size32, int pointers) {
    const std::size_t align = alignof(void*);
    return (NativeOffset(size32, pointers) + align - 1) / align * align;
}

static_assert(offsetof(QRParamBlock, DataLength) == NativeOffset(36, 0));
static_assert(offsetof(QRParamBlock, Data) == NativeOffset(40, 0));
static_assert(sizeof(QRParamBlock) == NativeSize(kQRParamSize32, 1));
static_assert(offsetof(QRDrawBlock, DpiX) == NativeOffset(4, 1));
static_assert(offsetof(QRDrawBlock, Direction) == NativeOffset(68, 1));
static_assert(sizeof(QRDrawBlock) == NativeSize(kQRDrawSize32, 1));

}  // namespace fv
