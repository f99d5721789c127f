// Error correction proven on the painted symbol: codewords replaced by
// other codewords of their cluster, up to what the level corrects (still
// read) and beyond it (no longer read).

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/barcode/pdf417/pdf417_context.h"
#include "engine/barcode/pdf417/pdf417_encoder.h"
#include "engine/barcode/pdf417/pdf417_entry_points.h"
#include "engine/barcode/pdf417/pdf417_painter.h"
#include "engine/barcode/pdf417/pdf417_patterns.h"
#include "pdf417_test_image.h"

namespace fv {
namespace {
using namespace pdf417_test;

// The job's text with `count` data codewords (never a row indicator)
// replaced by other patterns of their rows' clusters.
std::string Corrupt(const PdfJob& job, int columns, int count, std::mt19937& random) {
    std::string text = job.text;
    std::set<std::pair<int, int>> hit;
    while (static_cast<int>(hit.size()) < count) {
        const int row = std::uniform_int_distribution<int>(0, job.rows - 1)(random);
        const int column = std::uniform_int_distribution<int>(0, columns - 1)(random);
        if (!hit.insert({row, column}).second) continue;
        const std::size_t at = static_cast<std::size_t>(row) * (job.rowChars + 1) + 8 + 8 * (column + 1);
        const std::string old = text.substr(at, 8);
        std::string replacement = old;
        while (replacement == old) {
            replacement = PdfPatternDigits(row % 3, std::uniform_int_distribution<int>(0, 928)(random));
        }
        text.replace(at, 8, replacement);
    }
    return text;
}

TEST(Pdf417ErrorCorrection, CorrectsUpToItsCapacityAndNoFurther) {
    testsupport::TempDir dir("pdf417-ecc");
    KeepWhenAsked(dir);
    std::mt19937 random(31);
    std::string data(180, '\0');
    for (char& c : data) c = static_cast<char>(random());
    struct Expectation {
        std::filesystem::path file;
        bool readable;
        int level;
        int errors;
    };
    std::vector<Expectation> expected;
    for (int level = 1; level <= 6; ++level) {
        FvPdfParam p = MakeRecord(data);
        p.EccSelect = 2;
        p.EccLevel = level;
        p.AutoColumns = 0;  // rows as few as hold the codewords: little room that would raise the level
        p.ModuleColumns = 10;
        PdfThreadContext& context = *CurrentPdfThreadContext();
        ASSERT_EQ(EncodePdfRecord(context, p), 0);
        ASSERT_GE(p.InfoEccLevel, level);
        // Two codewords of every level detect rather than correct.
        const int capacity = (p.InfoEccCodewords - 2) / 2;
        for (const auto& [errors, readable] :
             {std::pair{capacity, true}, std::pair{p.InfoEccCodewords / 2 + 1, false}}) {
            const std::string text = Corrupt(context.job, p.InfoColumns, errors, random);
            RectRecorder sink;
            p.Dc = &sink;
            ASSERT_EQ(PaintPdfPattern(p, {text, context.job.modules, context.job.rows, context.job.rowChars}), 0);
            const std::string name = std::to_string(expected.size()) + "-level-" + std::to_string(p.InfoEccLevel) +
                                     "-errors-" + std::to_string(errors) + ".png";
            expected.push_back({dir / name, readable, p.InfoEccLevel, errors});
            WritePng(expected.back().file, RenderRects(sink.rects, 12));
        }
        context.job.Clear();
    }
    std::vector<std::filesystem::path> files;
    for (const auto& e : expected) files.push_back(e.file);
    const std::vector<Decoded> decoded = DecodePdf417(files);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "level " << expected[i].level << ", " << expected[i].errors << " errors");
        if (expected[i].readable) {
            ASSERT_TRUE(decoded[i].found);
            EXPECT_EQ(decoded[i].bytes, data);
        } else {
            EXPECT_FALSE(decoded[i].found && decoded[i].bytes == data);
        }
    }
}

}  // namespace
}  // namespace fv
