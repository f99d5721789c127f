/*
 * Turns a parameter record into PdfEncoderSettings and limits how many codewords the data may
 * take. ApplyPdfRecordSettings sets the symbol kind and rotation, then the module ratio and size
 * through ApplySize, then the error correction, and stops at the first rule that fails.
 * PdfCapacityBound reads the finished settings. It finds the symbol's total codewords, picks the
 * error-correction level directly or from a percentage (through PdfShareFormValue and
 * PdfLevelForValue), and takes away the error codewords and the macro block.
 */
#include "engine/barcode/pdf417/pdf417_settings.h"

#include <algorithm>

#include "engine/barcode/pdf417/pdf417_reed_solomon.h"

namespace fv {
namespace {

bool InRange(std::int64_t value, std::int64_t low, std::int64_t high) { return value >= low && value <= high; }

// The module ratio, each part 1 to 25. Element sizes given in pixels
// (`scaled`) are scaled down first so that the larger part is 25 when
// either is above it.
int ModuleRatio(std::int32_t height, std::int32_t width, bool scaled, PdfEncoderSettings& s) {
    std::int64_t h = height;
    std::int64_t w = width;
    if (scaled && (h > 25 || w > 25)) {
        const std::int64_t larger = std::max(h, w);
        const auto scale = [larger](std::int64_t part) {
            // This rounds part × 25 ÷ larger half up. Height 40 and width 30 give 25 and (1500 +
            // 40) ÷ 80 = 19.
            return std::max<std::int64_t>(1, (part * 25 * 2 + larger) / (2 * larger));
        };
        h = h == larger ? 25 : scale(h);
        w = w == larger ? 25 : scale(w);
    }
    // Unscaled ratios (ElementMode 2) and parts of 0 or less fail here with -13.
    if (!InRange(h, 1, 25) || !InRange(w, 1, 25)) return -13;
    s.moduleHeight = static_cast<std::uint16_t>(h);
    s.moduleWidth = static_cast<std::uint16_t>(w);
    return 0;
}

int ApplySize(PdfEncoderSettings& s, FvPdfParam& r) {
    const int ratio = r.ElementMode == 2 ? ModuleRatio(r.RatioHeight, r.RatioWidth, false, s)
                                         : ModuleRatio(r.ElementHeight, r.ElementWidth, true, s);
    if (ratio != 0) return ratio;
    // Aspect-driven sizing needs all three flags set. Rows and columns then become limits, held at
    // their maximums.
    if (r.FixedModule != 0 && r.AutoRows != 0 && r.AutoColumns != 0) {
        s.autoSize = true;
        s.rows = kPdfMaxRows;
        s.columns = kPdfMaxColumns;
        if (r.AspectWidth <= 0 || r.AspectHeight <= 0) return -4;
        // The 64-bit product keeps AspectHeight × 100 from overflowing. An aspect of 1:2 gives 50.
        const std::int64_t percent = std::int64_t{r.AspectHeight} * 100 / r.AspectWidth;
        if (!InRange(percent, 1, 1000)) return -4;
        s.aspectPercent = static_cast<std::uint16_t>(percent);
        // These defaults go into the caller's record, not into the settings.
        if (r.ModuleRows == 0) r.ModuleRows = 58;
        if (r.ModuleColumns == 0) r.ModuleColumns = 16;
        return 0;
    }
    s.autoSize = false;
    std::int32_t rows = r.ModuleRows;
    std::int32_t columns = r.ModuleColumns;
    if (r.FixedModule != 0 && r.AutoRows != 0) rows = 0;
    if (r.FixedModule != 0 && r.AutoColumns != 0) columns = 0;
    if (!(rows == 0 || InRange(rows, 3, kPdfMaxRows)) || !InRange(columns, 0, kPdfMaxColumns)) return -5;
    if (rows == 0 && columns == 0) return -5;
    // 31 rows by 30 columns makes 930 codewords and fails here, while 30 by 30 (900) passes.
    if (rows != 0 && columns != 0 && rows * columns > kPdfMaxCodewords) return -5;
    s.rows = static_cast<std::uint16_t>(rows);
    s.columns = static_cast<std::uint16_t>(columns);
    return 0;
}

}  // namespace

int ApplyPdfRecordSettings(PdfEncoderSettings& s, FvPdfParam& r) {
    // Kind and rotation are stored before any check, so they are set even when the function fails.
    s.kind = r.Truncate != 0 ? kPdfTruncated : kPdfNormal;
    s.rotation = r.Rotation;
    if (const int size = ApplySize(s, r); size != 0) return size;
    if (r.EccSelect == 1) {
        // A negative percentage has no meaning and would divide by zero at -100.
        if (!InRange(r.EccPercent, 0, 400)) return -6;
        s.eccByLevel = false;
        s.eccPercent = static_cast<std::uint16_t>(r.EccPercent);
    } else {
        if (!InRange(r.EccLevel, 0, 8)) return -7;
        s.eccByLevel = true;
        s.eccLevel = static_cast<std::uint16_t>(r.EccLevel);
    }
    return 0;
}

// Each data column adds 17 modules. A normal symbol adds start, both row indicators and stop (17 +
// 17 + 17 + 18 = 69), and a truncated one adds start, left indicator and the one-module stop bar
// (35). 5 normal columns give 154.
int PdfSymbolWidthModules(int columns, PdfSymbolKind kind) { return 17 * columns + (kind == kPdfTruncated ? 35 : 69); }

int PdfLevelForValue(int percent, int v) {
    if (percent == 0) return 0;
    static constexpr int kThresholds[] = {0, 4, 11, 21, 46, 101, 201, 401};  // levels 1 to 8
    // The search runs from level 8 down. v = 30 reaches 21 but not 46, so the level is 4, and any
    // v from 0 to 3 gives level 1.
    for (int level = 8; level >= 1; --level) {
        if (v >= kThresholds[level - 1]) return level;
    }
    return 0;
}

// For 10 percent of 25 this gives (250 + 50) ÷ 100 = 3.
int PdfDataFormValue(int percent, int n) { return (percent * n + 50) / 100; }

// For 10 percent of 928 this gives 928 - 92800 ÷ 110 = 928 - 843 = 85.
int PdfShareFormValue(int percent, int n) { return n - n * 100 / (percent + 100); }

int PdfCapacityBound(const PdfEncoderSettings& s, bool macro, int macroCodewords) {
    int total = 0;
    if (s.autoSize && !macro) {
        // With the default 10 percent this total gives v = 85, level 5, 64 error codewords and a
        // bound of 864.
        total = kPdfMaxCodewords;
    } else if (s.autoSize) {
        total = s.rows;
        // The widest column count is tried first, and the first whose aspect-driven row count fits
        // is taken. With the default settings, 17 columns need 59 rows (1003 codewords), so 16
        // columns by 56 rows gives 896. When nothing fits, total stays s.rows.
        for (int columns = s.columns; columns >= 1; --columns) {
            const int width = PdfSymbolWidthModules(columns, s.kind);
            const int rows = std::max(3, s.moduleWidth * s.aspectPercent * width / (s.moduleHeight * 100));
            if (rows <= s.rows && rows * columns <= kPdfMaxCodewords) {
                total = rows * columns;
                break;
            }
        }
    } else if (s.rows != 0 && s.columns != 0) {
        total = s.rows * s.columns;
    } else if (s.columns != 0) {
        // 5 columns give 5 × min(185, 90) = 450.
        total = s.columns * std::min(kPdfMaxCodewords / s.columns, kPdfMaxRows);
    } else {
        // ApplySize rejects rows and columns both zero, so here s.rows is set. 40 rows give 40 ×
        // min(23, 30) = 920.
        total = s.rows * std::min(kPdfMaxCodewords / s.rows, kPdfMaxColumns);
    }
    const int level =
        s.eccByLevel ? s.eccLevel : PdfLevelForValue(s.eccPercent, PdfShareFormValue(s.eccPercent, total));
    const int ecc = PdfEccCodewordCount(level);
    // Beside the error correction, at least two codewords must remain.
    if (ecc >= total - 1) return -17;
    const int capacity = total - ecc - macroCodewords;
    return capacity >= 1 ? capacity : -14;
}

}  // namespace fv
