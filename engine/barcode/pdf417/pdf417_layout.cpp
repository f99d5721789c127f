/*
 * Sizes a PDF417 symbol and lays out its codewords. SizePdfSymbol picks the error-correction
 * level, rows, columns and pad count from the settings. FillPdfCodewords then writes the length
 * descriptor, data, pads, macro block and error correction into the matrix. WritePdfPatternText
 * turns each matrix row, with its row indicators, into a line of element-width digits. Each step
 * reads what the previous one stored in the same layout, so they run in that order.
 */
#include "engine/barcode/pdf417/pdf417_layout.h"

#include <algorithm>

#include "engine/barcode/pdf417/pdf417_compaction.h"
#include "engine/barcode/pdf417/pdf417_patterns.h"
#include "engine/barcode/pdf417/pdf417_reed_solomon.h"

namespace fv {
namespace {

// Ceiling division for positive sizes: 25 over 4 gives 7.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// The level before the pads are counted.
int InitialLevel(const PdfEncoderSettings& s, int n) {
    // A percentage-based level is chosen from the codewords the data are expected to fill. With
    // autoSize that is the data count itself, and with both sizes fixed it is the whole matrix.
    // With one fixed size, the data are rounded up to full rows or columns: 25 codewords over 4
    // columns count as 28.
    if (s.eccByLevel) return s.eccLevel;
    const int p = s.eccPercent;
    if (s.autoSize) return PdfLevelForValue(p, PdfDataFormValue(p, n));
    if (s.rows != 0 && s.columns != 0) return PdfLevelForValue(p, PdfShareFormValue(p, s.rows * s.columns));
    if (s.rows == 0) return PdfLevelForValue(p, PdfDataFormValue(p, CeilDiv(n, s.columns) * s.columns));
    return PdfLevelForValue(p, PdfDataFormValue(p, CeilDiv(n, s.rows) * s.rows));
}

int AspectOf(const PdfEncoderSettings& s, int rows, int columns) {
    // The aspect is the height over the width in percent: 10 rows of module height 3 over a
    // 69-module width of module width 1 give 3000 / 69 = 43.
    return rows * s.moduleHeight * 100 / (PdfSymbolWidthModules(columns, s.kind) * s.moduleWidth);
}

// Columns and rows by the wanted aspect.
bool SizeByAspect(const PdfEncoderSettings& s, int total, int& rows, int& columns) {
    // Columns grow from 1 up to s.columns, with rows kept between 3 and s.rows, so the aspect
    // falls or stays level as the loop runs. If no candidate reaches the target, the widest one
    // found is used; false means none fitted at all.
    int previous_columns = 0, previous_rows = 0, previous_aspect = 0;
    for (int c = 1; c <= s.columns; ++c) {
        const int r = std::max(3, CeilDiv(total, c));
        if (r > s.rows || r * c > kPdfMaxCodewords) continue;
        const int aspect = AspectOf(s, r, c);
        if (aspect <= s.aspectPercent) {
            // The first candidate at or under aspectPercent competes with the last one above it,
            // and the nearer wins, a tie going to the current one. With a target of 50, a previous
            // 60 and a current 45, the gaps are 10 and 5, so the current one is taken.
            const bool previous_nearer =
                previous_columns != 0 && previous_aspect - s.aspectPercent < s.aspectPercent - aspect;
            columns = previous_nearer ? previous_columns : c;
            rows = previous_nearer ? previous_rows : r;
            return true;
        }
        previous_columns = c;
        previous_rows = r;
        previous_aspect = aspect;
    }
    columns = previous_columns;
    rows = previous_rows;
    return previous_columns != 0;
}

void AppendDigits(std::string& text, std::string_view digits) { text.append(digits.data(), digits.size()); }

}  // namespace

int SizePdfSymbol(const PdfEncoderSettings& s, int n, int m, PdfLayout& layout) {
    // The error correction counted into total comes from the initial level; the level can rise
    // only after the matrix is chosen.
    int level = InitialLevel(s, n);
    const int e = PdfEccCodewordCount(level);
    const int total = n + m + e;
    int rows = s.rows;
    int columns = s.columns;
    if (s.autoSize) {
        if (!SizeByAspect(s, total, rows, columns)) return -7;
    } else {
        // A missing dimension is derived from the other, with never fewer than 3 rows: 40
        // codewords over 6 columns give 7 rows.
        if (rows == 0) rows = std::max(3, CeilDiv(total, columns));
        if (columns == 0) columns = CeilDiv(total, rows);
        if (rows * columns > kPdfMaxCodewords || rows > kPdfMaxRows || columns > kPdfMaxColumns) return -7;
    }
    int pads = rows * columns - total;
    if (pads < 0) return -7;
    // Room that would otherwise be padding buys error correction.
    while (level < 8 && pads >= PdfEccCodewordCount(level)) {
        pads -= PdfEccCodewordCount(level);
        ++level;
    }
    layout.rows = rows;
    layout.columns = columns;
    layout.eccLevel = level;
    layout.eccCount = PdfEccCodewordCount(level);
    layout.dataCount = n;
    layout.padCount = pads;
    layout.macroCount = m;
    layout.kind = s.kind;
    layout.moduleHeight = s.moduleHeight;
    layout.moduleWidth = s.moduleWidth;
    return 0;
}

void FillPdfCodewords(PdfLayout& layout, std::span<std::uint16_t> data, std::span<const std::uint16_t> macro) {
    // The descriptor counts itself, the data, the pads and the macro block, but not error
    // correction: 20 data codewords with 3 pads and no macro block give 23.
    data[0] = static_cast<std::uint16_t>(layout.dataCount + layout.padCount + layout.macroCount);
    std::vector<std::uint16_t>& cw = layout.codewords;
    cw.clear();
    cw.reserve(static_cast<std::size_t>(layout.rows) * layout.columns);
    cw.insert(cw.end(), data.begin(), data.end());
    // The pads are text-latch codewords placed after the data, which keeps the macro block
    // directly before error correction.
    cw.insert(cw.end(), static_cast<std::size_t>(layout.padCount), kPdfTextLatch);
    cw.insert(cw.end(), macro.begin(), macro.end());
    const std::size_t data_end = cw.size();
    cw.resize(data_end + layout.eccCount);
    // The error correction covers everything written so far, descriptor, pads and macro block
    // included, and fills the eccCount slots reserved after it; both spans are taken after the
    // resize, so they point into the final storage.
    PdfReedSolomon(std::span(cw.data(), data_end), layout.eccLevel, std::span(cw.data() + data_end, layout.eccCount));
}

int PdfLeftRowIndicator(const PdfLayout& l, int row) {
    // Indicators rise by 30 every three rows and cycle by row % 3. For 10 rows, 5 columns and
    // level 2, row 0 gives left 3 and right 4, row 1 gives left 6 and right 3, row 2 gives left 4
    // and right 6, and row 3 gives left 33.
    const int k = 30 * (row / 3);
    switch (row % 3) {
    case 0: return k + (l.rows - 1) / 3;
    case 1: return k + l.eccLevel * 3 + (l.rows - 1) % 3;
    default: return k + l.columns - 1;
    }
}

int PdfRightRowIndicator(const PdfLayout& l, int row) {
    const int k = 30 * (row / 3);
    switch (row % 3) {
    case 0: return k + l.columns - 1;
    case 1: return k + (l.rows - 1) / 3;
    default: return k + l.eccLevel * 3 + (l.rows - 1) % 3;
    }
}

std::size_t PdfPatternTextSize(const PdfLayout& l) {
    // Each codeword pattern takes 8 digits, and the fixed part covers the start pattern, stop
    // pattern and line feed, so it depends on the kind. For 5 normal columns a line is 8 × 7 + 18
    // = 74 bytes, and 10 rows give 741 with the closing zero.
    const std::size_t line = 8 * static_cast<std::size_t>(l.CodewordsPerRow()) + (l.kind == kPdfTruncated ? 10 : 18);
    return static_cast<std::size_t>(l.rows) * line + 1;
}

void WritePdfPatternText(const PdfLayout& l, std::int32_t rotation, std::string& text) {
    const bool turned = rotation == 256 || rotation == 768;
    text.clear();
    text.reserve(PdfPatternTextSize(l));
    for (int i = 0; i < l.rows; ++i) {
        // Turned rows are written last first, but the cluster and the indicators come from the
        // row's own index, so each row keeps its own patterns.
        const int row = turned ? l.rows - 1 - i : i;
        const int cluster = row % 3;
        const std::size_t begin = text.size();
        AppendDigits(text, kPdfStartDigits);
        AppendDigits(text, PdfPatternDigits(cluster, PdfLeftRowIndicator(l, row)));
        // Matrix row `row` starts at row × columns; the indicators are not stored in the matrix
        // and are encoded separately.
        const std::uint16_t* cw = &l.codewords[static_cast<std::size_t>(row) * l.columns];
        for (int c = 0; c < l.columns; ++c) AppendDigits(text, PdfPatternDigits(cluster, cw[c]));
        if (l.kind == kPdfTruncated) {
            AppendDigits(text, kPdfTruncatedStopDigits);
        } else {
            AppendDigits(text, PdfPatternDigits(cluster, PdfRightRowIndicator(l, row)));
            AppendDigits(text, kPdfStopDigits);
        }
        // Only this row's digits are reversed, before its line feed is appended, so every line
        // still ends with the feed.
        if (turned) std::reverse(text.begin() + static_cast<std::ptrdiff_t>(begin), text.end());
        text.push_back('\n');
    }
}

}  // namespace fv
