// The codeword patterns and the error correction: the invariants of the
// pattern table, and symbols made by zint read back with it.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>

#include "engine/barcode/pdf417/pdf417_layout.h"
#include "engine/barcode/pdf417/pdf417_patterns.h"
#include "engine/barcode/pdf417/pdf417_reed_solomon.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

// The run lengths of a 17-module pattern, counted here from its bits.
std::vector<int> Runs(std::uint32_t bits) {
    // Walks the bits from module 16 down to 0 and opens a new run whenever the colour changes.
    // previous starts at -1, so module 16 always opens the first run. Pattern 31111136 gives runs
    // 3,1,1,1,1,1,3,6.
    std::vector<int> runs;
    int previous = -1;
    for (int m = 16; m >= 0; --m) {
        const int dark = (bits >> m) & 1;
        if (dark != previous) runs.push_back(0);
        ++runs.back();
        previous = dark;
    }
    return runs;
}

TEST(Pdf417Table, EveryPatternIsFourBarsAndFourSpacesOfOneToSixModulesInItsCluster) {
    std::set<std::uint32_t> all;
    for (int cluster = 0; cluster < 3; ++cluster) {
        for (int cw = 0; cw < kPdfCodewordCount; ++cw) {
            const std::uint32_t bits = PdfPatternBits(cluster, cw);
            // Traces name the clusters 0, 3 and 6, the values the bar-sum check below expects.
            SCOPED_TRACE(testing::Message() << "cluster " << 3 * cluster << " codeword " << cw);
            // Shifting by 16 leaves exactly 1 only when bit 16 is set and nothing above it, so
            // each pattern is 17 modules starting dark.
            EXPECT_EQ(bits >> 16, 1u) << "starts with a bar";
            EXPECT_EQ(bits & 1u, 0u) << "ends with a space";
            const std::vector<int> runs = Runs(bits);
            ASSERT_EQ(runs.size(), 8u);
            int sum = 0;
            for (const int w : runs) {
                EXPECT_GE(w, 1);
                EXPECT_LE(w, 6);
                sum += w;
            }
            EXPECT_EQ(sum, 17);
            // Alternating bars summed modulo 9 give the cluster, and the +9 lifts a negative
            // difference before the %. For 31111136, 3 - 1 + 1 - 3 = 0, which is cluster 0.
            EXPECT_EQ((runs[0] - runs[2] + runs[4] - runs[6] + 9) % 9, 3 * cluster);
            std::string digits;
            for (const int w : runs) digits += static_cast<char>('0' + w);
            EXPECT_EQ(PdfPatternDigits(cluster, cw), digits);
            all.insert(bits);
        }
    }
    // The set keeps each distinct bit pattern once, so any collision between table entries lowers
    // this count.
    EXPECT_EQ(all.size(), 2787u) << "all patterns distinct";
    EXPECT_EQ(PdfPatternDigits(0, 0), "31111136");

    const auto modules = [](std::string_view digits) {
        int sum = 0;
        for (const char c : digits) sum += c - '0';
        return sum;
    };
    EXPECT_EQ(modules(kPdfStartDigits), 17);
    // The stop pattern has one more run than a codeword, and 18 modules.
    EXPECT_EQ(modules(kPdfStopDigits), 18);
    EXPECT_EQ(kPdfStopDigits.size(), 9u);
}

// Evaluates the codeword polynomial (highest power first) at x modulo 929.
int Evaluate(const std::vector<std::uint16_t>& codewords, int x) {
    // Horner's rule, reducing after each step so the value stays below 929. The codewords {1, 2}
    // at x = 3 give 1·3 + 2 = 5.
    long value = 0;
    for (const std::uint16_t c : codewords) value = (value * x + c) % kPdfGaloisPrime;
    return static_cast<int>(value);
}

TEST(Pdf417Table, ErrorCorrectionMakesTheCodewordsVanishAtThePowersOfThree) {
    std::mt19937 random(7);
    for (int level = 0; level <= 8; ++level) {
        const int k = PdfEccCodewordCount(level);
        // Between 1 and 928 - k data codewords, so the data plus k check codewords never exceed
        // 928.
        std::vector<std::uint16_t> data(std::uniform_int_distribution<int>(1, 928 - k)(random));
        for (auto& d : data) d = static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0, 928)(random));
        std::vector<std::uint16_t> ecc(static_cast<std::size_t>(k));
        PdfReedSolomon(data, level, ecc);
        std::vector<std::uint16_t> all = data;
        all.insert(all.end(), ecc.begin(), ecc.end());
        int root = 1;
        // root runs through 3^1 to 3^k mod 929, and the data with its check codewords appended
        // must evaluate to zero at each.
        for (int j = 1; j <= k; ++j) {
            root = root * 3 % kPdfGaloisPrime;
            ASSERT_EQ(Evaluate(all, root), 0) << "level " << level << " root 3^" << j;
        }
    }
}

// Symbols made by zint: every 17-module group read with the table, in the
// cluster of its row; the row indicators and the error correction as this
// encoder computes them.
TEST(Pdf417Table, ZintSymbolsReadBackWithTheTableAndCarryThisErrorCorrection) {
    // Inverse of the pattern table, so a 17-bit group read from a zint dump names its cluster and
    // codeword.
    std::map<std::uint32_t, std::pair<int, int>> by_bits;  // bits -> cluster index, codeword
    for (int cluster = 0; cluster < 3; ++cluster) {
        for (int cw = 0; cw < kPdfCodewordCount; ++cw) by_bits[PdfPatternBits(cluster, cw)] = {cluster, cw};
    }
    testsupport::TempDir dir("pdf417-zint");
    std::mt19937 random(11);
    std::set<std::pair<int, int>> seen;
    struct Case {
        int level;
        int columns;
        int bytes;
    };
    // Each case fixes the level, the data columns and the random byte count, ranging from small
    // symbols to large ones.
    for (const Case c : {Case{0, 3, 20}, Case{1, 5, 60}, Case{2, 8, 300}, Case{3, 12, 600}, Case{4, 20, 700},
                         Case{5, 30, 800}, Case{6, 30, 500}, Case{7, 30, 300}, Case{8, 30, 60}, Case{5, 17, 900}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " columns " << c.columns);
        std::string data(static_cast<std::size_t>(c.bytes), '\0');
        for (char& b : data) b = static_cast<char>(random());
        testsupport::write_file(dir / "data.bin", data);
        const auto run =
            testsupport::run({"zint", "-b", "55", "--binary", "--dump", "--secure=" + std::to_string(c.level),
                              "--cols=" + std::to_string(c.columns), "-i", (dir / "data.bin").string()});
        ASSERT_EQ(run.exit_code, 0) << run.out;
        std::istringstream lines(run.out);
        std::string line;
        PdfLayout layout;
        layout.columns = c.columns;
        layout.eccLevel = c.level;
        std::vector<std::vector<int>> rows;
        while (std::getline(lines, line)) {
            std::vector<int> bits;
            std::istringstream hex(line);
            std::string byte;
            // Each dump line is parsed as hex bytes. Each byte is expanded most significant bit
            // first, one module per bit.
            while (hex >> byte) {
                const int v = std::stoi(byte, nullptr, 16);
                for (int b = 7; b >= 0; --b) bits.push_back((v >> b) & 1);
            }
            const int row = static_cast<int>(rows.size());
            std::vector<int> codewords;
            for (int g = 0; g < c.columns + 2; ++g) {
                std::uint32_t value = 0;
                // Skips the first 17 modules, the start pattern, then reads groups of 17: the left
                // row indicator, the data columns and the right row indicator, hence columns + 2.
                for (int m = 0; m < 17; ++m) value = value << 1 | static_cast<std::uint32_t>(bits[17 + 17 * g + m]);
                const auto found = by_bits.find(value);
                ASSERT_NE(found, by_bits.end()) << "row " << row << " group " << g;
                // Row r must use the cluster with index r % 3.
                EXPECT_EQ(found->second.first, row % 3) << "row " << row << " group " << g;
                codewords.push_back(found->second.second);
                seen.insert(found->second);
            }
            rows.push_back(codewords);
        }
        // The row count is known only once every dump line is read, and the row indicators are
        // computed from the layout that holds it.
        layout.rows = static_cast<int>(rows.size());
        std::vector<std::uint16_t> area;
        for (int r = 0; r < layout.rows; ++r) {
            EXPECT_EQ(rows[r].front(), PdfLeftRowIndicator(layout, r)) << "row " << r;
            EXPECT_EQ(rows[r].back(), PdfRightRowIndicator(layout, r)) << "row " << r;
            // With the indicators removed, the rows laid end to end give the codeword stream,
            // whose last k entries are the error correction.
            area.insert(area.end(), rows[r].begin() + 1, rows[r].end() - 1);
        }
        const std::size_t k = static_cast<std::size_t>(PdfEccCodewordCount(c.level));
        std::vector<std::uint16_t> ecc(k);
        PdfReedSolomon(std::span(area.data(), area.size() - k), c.level, ecc);
        EXPECT_TRUE(std::equal(ecc.begin(), ecc.end(), area.end() - static_cast<std::ptrdiff_t>(k)));
    }
    // Counts the distinct (cluster, codeword) pairs met over all cases, so the table is checked
    // against zint well beyond a few entries.
    EXPECT_GT(seen.size(), 2000u) << "most of the table was met in zint's symbols";
}

}  // namespace
}  // namespace fv
