// Model 2 matrices beside two reference encoders fed the same segments,
// version, level and mask: qrcodegen (explicit segment lists, with a
// structured-append header where the case has one) and segno (one mode per
// symbol), over every version and level.

#include <gtest/gtest.h>

#include <climits>
#include <sstream>

#include "engine/barcode/qr/qr_capacity.h"
#include "engine/barcode/qr/qr_encoder.h"
#include "qr_test_support.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using qr_test::Hex;
using qr_test::MatrixText;

// Kanji, kana and symbols of code page 932 from both Kanji ranges.
constexpr std::uint16_t kKanji[] = {0x89d4, 0x91a9, 0x947a, 0x9242, 0x928d, 0x95b6, 0x9360, 0x955b, 0x90bf,
                                    0x8b81, 0x8f91, 0x93fa, 0x967b, 0x8cea, 0x8abf, 0x8e9a, 0x91a1, 0x939a,
                                    0x9770, 0xe54b, 0xe54e, 0x9796, 0x94ab, 0x9041, 0x9261, 0x90b6, 0x8f6a,
                                    0x8ce4, 0x8b9f, 0xeaa4, 0xe040, 0xeaa2, 0xea9f, 0xeaa0, 0xeaa1, 0x82a0,
                                    0x82a2, 0x82a4, 0x8341, 0x8343, 0x8345, 0x817b, 0x817c, 0x8740};
// Forty-five characters, the QR alphanumeric set, so `Next(45)` only ever indexes a real character
// and never the terminating NUL.
constexpr char kAlphanumeric[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

// A fixed-seed generator, so every test builds the same cases on every run. Each draw advances the
// one shared state, so adding or reordering calls changes every case generated after them.
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed) {}
    std::uint32_t Next(std::uint32_t bound) {
        // Unsigned arithmetic wraps modulo 2^32, which gives the linear congruential step without
        // any explicit modulo.
        state_ = state_ * 1664525u + 1013904223u;
        // Drops the low 8 bits because the low bits of a power-of-two-modulus generator repeat
        // with short periods. `bound` must be nonzero.
        return (state_ >> 8) % bound;
    }

private:
    std::uint32_t state_;
};

// Appends `count` characters of `mode`: digits and alphanumerics as ASCII bytes, bytes of any
// value, and Kanji as two bytes, high byte first. For Kanji the data therefore grows by `2 *
// count` bytes.
void AppendCharacters(QRMode mode, int count, Random& random, std::vector<std::uint8_t>& data) {
    for (int i = 0; i < count; ++i) {
        switch (mode) {
        case kQRNumeric: data.push_back(static_cast<std::uint8_t>('0' + random.Next(10))); break;
        case kQRAlphanumeric: data.push_back(static_cast<std::uint8_t>(kAlphanumeric[random.Next(45)])); break;
        case kQRByte: data.push_back(static_cast<std::uint8_t>(random.Next(256))); break;
        case kQRKanji: {
            const std::uint16_t k = kKanji[random.Next(std::size(kKanji))];
            data.push_back(static_cast<std::uint8_t>(k >> 8));
            data.push_back(static_cast<std::uint8_t>(k & 0xFF));
            break;
        }
        }
    }
}

// One symbol to encode and compare. Each segment addresses `data` by byte offset and byte length.
struct OracleCase {
    std::string engine;
    int version = 1;
    std::int32_t level = kQRLevelL;
    int mask = 0;
    QRAppendHeader append;
    std::vector<std::uint8_t> data;
    std::vector<QRSegment> segments;

    std::string Describe() const {
        std::ostringstream out;
        // Indexing "LMQH" by level and "NABK" by mode assumes both enums run from 0 to 3 in the
        // order of those letters.
        out << engine << " version " << version << " level "
            << "LMQH"[level] << " mask " << mask << " segments";
        for (const QRSegment& s : segments) out << ' ' << "NABK"[s.mode] << s.length;
        if (append.present) out << " part " << append.index << "/" << append.count;
        return out.str();
    }
};

// Segments of the modes given in turn, each of 1 to `longest` characters
// (0: one segment as long as it fits), until the stream fills about `fill`
// of the version's capacity.
OracleCase MakeCase(std::string engine, int version, std::int32_t level, std::vector<QRMode> modes, int longest,
                    double fill, Random& random, QRAppendHeader append = {}) {
    OracleCase c;
    c.engine = std::move(engine);
    c.append = append;
    c.version = version;
    c.level = level;
    // Spreads masks over the cases. For example, version 7 at level 2 gives (21 + 2) % 8 = 7.
    c.mask = (version * 3 + level) % 8;
    // Capacity in bits: the version's data codewords times 8.
    const int capacity = 8 * QRDataCodewords(kQRModel2, GetQRCapacity(kQRModel2, version, level));
    const int target = static_cast<int>(capacity * fill);
    // Each turn adds one segment of the next mode in rotation. The loop ends once the target has
    // been reached.
    for (std::size_t turn = 0;; ++turn) {
        const QRMode mode = modes[turn % modes.size()];
        const int width = mode == kQRKanji ? 2 : 1;
        // The segment starts at the current end of the data, so segments lie back to back.
        QRSegment segment{mode, static_cast<std::int32_t>(c.data.size()), 0};
        std::vector<QRSegment> trial = c.segments;
        trial.push_back(segment);
        // `wanted` is 1 to `longest` characters. A `longest` of 0 leaves only the bit target to
        // stop the growth.
        const int wanted =
            longest == 0 ? INT_MAX : 1 + static_cast<int>(random.Next(static_cast<std::uint32_t>(longest)));
        int count = 0;
        // Grows the trial segment one character at a time. Stream bits are measured with the
        // append header and all earlier segments included, so headers and count fields are charged
        // too.
        while (count < wanted) {
            trial.back().length = (count + 1) * width;
            if (QRStreamBits(kQRModel2, c.append, trial, version) > target) break;
            ++count;
        }
        // Not even one character fits: stop rather than add an empty segment.
        if (count == 0) break;
        segment.length = count * width;
        AppendCharacters(mode, count, random, c.data);
        c.segments.push_back(segment);
        // Stopping short of `wanted` means the target was hit, so the stream is full. With
        // `longest` 0, `wanted` is INT_MAX, so this always ends the case after a single segment.
        if (count < wanted) break;
    }
    return c;
}

// One input line for the oracle script. For example, "qrcodegen 5 L 7 1,4,95 N:3132,B:ff" gives
// engine, version, level, mask, the header or '-', then each segment as its mode letter and hex
// bytes. Parity is printed through `int` so the byte is not written as a character.
std::string OracleLine(const OracleCase& c) {
    std::ostringstream line;
    line << c.engine << ' ' << c.version << ' ' << "LMQH"[c.level] << ' ' << c.mask << ' ';
    if (c.append.present) {
        line << c.append.index << ',' << c.append.count << ',' << int{c.append.parity};
    } else {
        line << '-';
    }
    line << ' ';
    for (std::size_t i = 0; i < c.segments.size(); ++i) {
        const QRSegment& s = c.segments[i];
        line << (i ? "," : "") << "NABK"[s.mode] << ':'
             << Hex(std::string(c.data.begin() + s.offset, c.data.begin() + s.offset + s.length));
    }
    return line.str();
}

// Feeds all cases to a single run of the script. Its output lines are matched to the cases by
// position.
std::vector<std::string> RunOracles(const std::vector<OracleCase>& cases) {
    std::string input;
    for (const OracleCase& c : cases) input += OracleLine(c) + "\n";
    const auto result = testsupport::run({"/usr/bin/python3", std::string(ORVANE_TEST_DATA) + "/qr_oracles.py"}, input);
    std::vector<std::string> lines;
    std::istringstream out(result.out);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
}

void ExpectSameMatrices(const std::vector<OracleCase>& cases) {
    const std::vector<std::string> expected = RunOracles(cases);
    // Checked first so each output line pairs with its case by index; a failing script yields too
    // few lines and stops here.
    ASSERT_EQ(expected.size(), cases.size());
    int compared = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const OracleCase& c = cases[i];
        SCOPED_TRACE(c.Describe());
        QRSymbol symbol;
        // Version and mask are given rather than chosen, so the matrix depends only on the segment
        // encoding being compared.
        ASSERT_EQ(EncodeQRSegments(kQRModel2, c.level, c.version, c.mask, c.data, c.segments, c.append, symbol),
                  QRError::kNone);
        EXPECT_EQ(MatrixText(symbol), expected[i]);
        ++compared;
    }
    EXPECT_EQ(compared, static_cast<int>(cases.size()));
}

TEST(QROracles, MixedSegmentListsMatchQrcodegenAtEveryVersionAndLevel) {
    Random random(2024);
    const std::vector<std::vector<QRMode>> mixes = {
        {kQRNumeric, kQRAlphanumeric, kQRByte, kQRKanji},
        {kQRKanji, kQRByte, kQRNumeric},
        {kQRAlphanumeric, kQRNumeric},
        {kQRByte, kQRKanji, kQRAlphanumeric},
    };
    std::vector<OracleCase> cases;
    for (int version = 1; version <= 40; ++version) {
        for (std::int32_t level = kQRLevelL; level <= kQRLevelH; ++level) {
            // Fill runs from 0.75 to 0.95. For example, version 3 at level 1 gives (4 % 5) = 4, so
            // 0.95.
            const double fill = 0.75 + 0.05 * ((version + level) % 5);
            // Every fifth version carries a structured-append header.
            QRAppendHeader append;
            // With levels 0 to 3, the index runs 1 to 4 and the count 4 to 7, so the index never
            // exceeds the count. Parity 0x5A + version stays within a byte, reaching 0x82 at
            // version 40.
            if (version % 5 == 0) append = {true, 1 + level, 4 + level, static_cast<std::uint8_t>(0x5A + version)};
            // `longest` grows with the version (15 characters at version 1, 132 at 40), so large
            // symbols still hold many short segments.
            OracleCase c = MakeCase("qrcodegen", version, level, mixes[(version + level) % 4], 12 + version * 3, fill,
                                    random, append);
            cases.push_back(std::move(c));
        }
    }
    ExpectSameMatrices(cases);
}

TEST(QROracles, SingleModeSymbolsMatchSegnoAtEveryVersionAndLevel) {
    Random random(77);
    std::vector<OracleCase> cases;
    for (int version = 1; version <= 40; ++version) {
        for (std::int32_t level = kQRLevelL; level <= kQRLevelH; ++level) {
            // Cycles through all four modes as version and level change.
            const QRMode mode = static_cast<QRMode>((version + level) % 4);
            // One segment filling 60 to 100 % of the symbol.
            cases.push_back(MakeCase("segno", version, level, {mode}, 0, 0.6 + 0.1 * (version % 5), random));
        }
    }
    ExpectSameMatrices(cases);
}

TEST(QROracles, SegmentedDataAtTheChosenVersionMatchQrcodegen) {
    const std::vector<std::string> texts = {
        "0123456789",
        "ABC123",
        "https://example.com/order?id=20240501-0042",
        "ORDER 20240501 \x89\xd4\x91\xa9 3 pcs \x82\xa0\x82\xa2\x82\xa4 tel 03-1234-5678",
        "\x93\xfa\x96\x7b\x8c\xea\x8a\xbf\x8e\x9a",
        std::string("\xB1\xB2\xB3 abc \x00\x01\x02 0000000000000000 XYZ", 37),
        "1234567890123456789012345678901234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    };
    std::vector<OracleCase> cases;
    for (std::size_t t = 0; t < texts.size(); ++t) {
        for (std::int32_t level = kQRLevelL; level <= kQRLevelH; ++level) {
            QREncodeRequest request;
            request.model = kQRModel2;
            request.level = level;
            request.data.assign(texts[t].begin(), texts[t].end());
            OracleCase c;
            c.engine = "qrcodegen";
            c.level = level;
            // Varies the mask across the texts and levels.
            c.mask = static_cast<int>((t + level) % 8);
            c.data = request.data;
            // The encoder's analysis picks both the segments and the version; the oracle then
            // encodes that exact choice.
            ASSERT_EQ(AnalyseQRData(request, c.segments, c.version), QRError::kNone);
            cases.push_back(c);
        }
    }
    ExpectSameMatrices(cases);
}

}  // namespace
}  // namespace fv
