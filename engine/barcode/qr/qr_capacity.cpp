#include "engine/barcode/qr/qr_capacity.h"

namespace fv {
namespace {

// Model 2, index by version (0 unused): codewords of the symbol, then per
// level L, M, Q, H the error-correction codewords of one block and the
// number of blocks.
constexpr int kModel2Total[41] = {0,    26,   44,   70,   100,  134,  172,  196,  242,  292,  346,  404,  466,  532,
                                  581,  655,  733,  815,  901,  991,  1085, 1156, 1258, 1364, 1474, 1588, 1706, 1828,
                                  1921, 2051, 2185, 2323, 2465, 2611, 2761, 2876, 3034, 3196, 3362, 3532, 3706};

constexpr int kModel2EccPerBlock[4][41] = {
    {0,  7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0,  10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {0,  13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0,  17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};

constexpr int kModel2Blocks[4][41] = {
    {0, 1, 1, 1,  1,  1,  2,  2,  2,  2,  4,  4,  4,  4,  4,  6,  6,  6,  6,  7, 8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {0,  1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,  9,  10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {0,  1,  1,  2,  2,  4,  4,  6,  6,  8,  8,  8,  10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {0,  1,  1,  2,  4,  4,  4,  5,  6,  8,  8,  11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};

// Model 1, versions 1 to 14: codewords, the data value per level and the
// number of blocks per level.
struct Model1Row {
    int total;
    int data_value[4];
    int blocks[4];
};

constexpr Model1Row kModel1[15] = {
    {0, {0, 0, 0, 0}, {0, 0, 0, 0}},           {26, {18, 15, 12, 8}, {1, 1, 1, 1}},
    {46, {35, 29, 23, 15}, {1, 1, 1, 1}},      {72, {56, 43, 35, 23}, {1, 1, 1, 1}},
    {100, {79, 59, 49, 33}, {1, 1, 1, 1}},     {134, {107, 81, 67, 45}, {1, 1, 1, 2}},
    {170, {135, 105, 85, 57}, {1, 2, 2, 2}},   {212, {169, 131, 107, 71}, {1, 2, 2, 3}},
    {256, {207, 159, 127, 86}, {2, 2, 2, 3}},  {306, {245, 185, 155, 101}, {2, 2, 3, 3}},
    {358, {289, 221, 182, 123}, {2, 2, 3, 4}}, {416, {335, 255, 207, 144}, {2, 4, 4, 5}},
    {476, {383, 291, 243, 164}, {2, 4, 4, 5}}, {542, {431, 331, 275, 191}, {3, 4, 4, 6}},
    {610, {488, 367, 309, 209}, {3, 4, 5, 6}},
};

}  // namespace

QRCapacity GetQRCapacity(std::int32_t model, int version, std::int32_t level) {
    if (model == kQRModel1) {
        const Model1Row& row = kModel1[version];
        return {row.total, row.data_value[level], row.blocks[level]};
    }
    const int blocks = kModel2Blocks[level][version];
    const int total = kModel2Total[version];
    return {total, total - blocks * kModel2EccPerBlock[level][version], blocks};
}

int QRDataCodewords(std::int32_t model, const QRCapacity& capacity) {
    return model == kQRModel1 ? capacity.data_value + 1 : capacity.data_value;
}

}  // namespace fv
