// Symbols read back by independent readers: zbarimg and zxing-cpp for
// Model 2 (numeric, alphanumeric, byte, Kanji, mixed data; a structured-
// append set painted into one image), zxing-wasm under Node for Model 1.

#include <gtest/gtest.h>

#include "engine/barcode/qr/qr_capacity.h"
#include "engine/barcode/qr/qr_encoder.h"
#include "qr_test_support.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using qr_test::Hex;

// Builds a request from the arguments and encodes it: version 0 lets the encoder pick the version,
// mask -1 lets it pick the mask, and a default header means no structured append. A failed encode
// is recorded as a test failure, with the data in hex. The symbol is returned anyway, holding
// whatever the encoder left in it.
QRSymbol Encode(const std::string& data, std::int32_t model, std::int32_t level, int version = 0, int mask = -1,
                QRAppendHeader append = {}) {
    QREncodeRequest request;
    request.model = model;
    request.level = level;
    request.version = version;
    request.mask = mask;
    request.append = append;
    request.data.assign(data.begin(), data.end());
    QRSymbol symbol;
    EXPECT_EQ(EncodeQRSymbol(request, symbol), QRError::kNone) << Hex(data);
    return symbol;
}

// Appends whole copies of the piece until the string is at least `length` long, then cuts it to
// exactly `length`, so the last copy may be partial. For example, piece "abc" with length 7 gives
// "abcabca".
std::string Repeat(const std::string& piece, std::size_t length) {
    std::string out;
    while (out.size() < length) out += piece;
    out.resize(length);
    return out;
}

// The name labels failure traces. The data is a std::string, so it can hold zero bytes and bytes
// above 0x7F.
struct DataCase {
    const char* name;
    std::string data;
};

// Kanji and kana of code page 932 ("花束配達", "あいう", "日本").
const std::string kKanji = "\x89\xd4\x91\xa9\x94\x7a\x92\x42\x82\xa0\x82\xa2\x82\xa4\x93\xfa\x96\x7b";

// A function-local static, built on first use and shared by every test; the Model 1 test picks
// from it modulo its size.
const std::vector<DataCase>& Cases() {
    static const std::vector<DataCase> cases = {
        {"numeric", "01234567890123456789"},
        {"alphanumeric", "ORDER NO. 2024-0501 $15.00 +TAX: 8%"},
        {"byte", std::string("binary \x00\x01\x7f\x80\xfe\xff lower-case", 26)},
        {"kanji", kKanji},
        // Lead bytes inside Kanji text without a trail byte after them stay bytes.
        {"kanji with stray lead bytes", kKanji + "\x82\x30" + kKanji + "\x89\x05" + kKanji + "\x81\x7f" + kKanji},
        {"mixed", "ORDER 20240501 " + kKanji + " tel 03-1234-5678 \xb1\xb2\xb3 0000000000"},
        {"long mixed", Repeat("Flowers 1234567890 ABCDEF " + kKanji, 900)},
    };
    return cases;
}

// Each case is encoded as Model 2 at each of the four levels and painted at 3 pixels per module.
// zbar reads each raster as it is made; the whole batch then goes to zxing in one call. Comparing
// in hex makes zero and high bytes readable in failure messages.
TEST(QRDecode, ZbarAndZXingReadEveryModeAtEveryLevel) {
    std::vector<qr_test::Raster> rasters;
    std::vector<std::string> expected;
    for (const DataCase& c : Cases()) {
        for (std::int32_t level = kQRLevelL; level <= kQRLevelH; ++level) {
            // The level's index picks its letter from "LMQH".
            SCOPED_TRACE(std::string(c.name) + " level " + "LMQH"[level]);
            const QRSymbol symbol = Encode(c.data, kQRModel2, level);
            const qr_test::Raster raster = qr_test::SymbolRaster(symbol, 3);
            const auto zbar = qr_test::ZbarRead(raster);
            // A failed read stops the test here, before the raster is added to the zxing batch.
            ASSERT_TRUE(zbar.has_value());
            EXPECT_EQ(Hex(*zbar), Hex(c.data));
            rasters.push_back(raster);
            expected.push_back(c.data);
        }
    }
    // The comparison below relies on the reader returning one result per raster in the order
    // given; the size assertion checks the count.
    const std::vector<std::string> zxing = qr_test::ZXingPythonRead(rasters);
    ASSERT_EQ(zxing.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Hex(zxing[i]), Hex(expected[i])) << i;
}

// Each of the eight masks is forced in turn, with level mask % 4 and version 3 + mask, so versions
// 3 to 10 are covered and each level is used twice. One large symbol joins the same batch.
TEST(QRDecode, EveryFixedMaskAndTheLargestVersionRead) {
    std::vector<qr_test::Raster> rasters;
    std::vector<std::string> expected;
    for (int mask = 0; mask < 8; ++mask) {
        const std::string data = "MASK " + std::to_string(mask) + " " + kKanji;
        // For example, mask 5 gives level index 1 at version 8.
        rasters.push_back(qr_test::SymbolRaster(Encode(data, kQRModel2, mask % 4, 3 + mask, mask), 3));
        expected.push_back(data);
    }
    // A byte segment at version 40, level L, near its 2953 bytes.
    std::string large;
    // 37 is odd, so any 256 consecutive values of i give every byte value once after truncation to
    // char; zero bytes and high bytes therefore both occur.
    for (int i = 0; i < 2900; ++i) large += static_cast<char>(i * 37 + 11);
    const QRSymbol big = Encode(large, kQRModel2, kQRLevelL);
    // The encoder chooses the version here, so it must reach the largest one.
    EXPECT_EQ(big.version, 40);
    rasters.push_back(qr_test::SymbolRaster(big, 3));
    expected.push_back(large);
    const std::vector<std::string> zxing = qr_test::ZXingPythonRead(rasters);
    ASSERT_EQ(zxing.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Hex(zxing[i]), Hex(expected[i])) << i;
}

// The message is cut at offsets 0, 30 and 61 and at its end into three parts. Each part is encoded
// on its own with a header carrying the flag, a part number counted from 1, the count 3 and the
// parity.
TEST(QRDecode, StructuredAppendPartsJoinIntoTheWholeMessage) {
    const std::string whole = "Deliver to 1-2-3 Ginza, Chuo-ku " + kKanji + " order 20240501-0042 tel 03-1234-5678";
    std::uint8_t parity = 0;
    // The parity is the XOR of every byte of the whole message, not of the part, so all three
    // parts carry the same value.
    for (const char c : whole) parity ^= static_cast<std::uint8_t>(c);
    const std::size_t cut[] = {0, 30, 61, whole.size()};
    std::vector<QRSymbol> parts;
    for (int i = 0; i < 3; ++i) {
        const std::string piece = whole.substr(cut[i], cut[i + 1] - cut[i]);
        parts.push_back(Encode(piece, kQRModel2, kQRLevelM, 0, -1, {true, i + 1, 3, parity}));
    }
    // All three symbols are painted into one raster at 4 pixels per module; zbar returns their
    // joined data.
    const qr_test::Raster together = qr_test::SymbolsRaster(parts, 4);
    const auto joined = qr_test::ZbarRead(together);
    ASSERT_TRUE(joined.has_value());
    EXPECT_EQ(Hex(*joined), Hex(whole));

    // zxing-cpp reports each part, then the set it joined.
    const std::vector<qr_test::ZXingSymbol> read = qr_test::ZXingRead(together);
    // Three parts plus the joined set.
    ASSERT_EQ(read.size(), 4u);
    std::vector<int> indexes;
    for (const qr_test::ZXingSymbol& s : read) {
        EXPECT_EQ(std::stoi(s.sequence_id), parity) << "every part carries the whole message's parity";
        // An index below 1 marks the entry for the joined set.
        if (s.sequence_index < 1) {
            EXPECT_EQ(Hex(s.bytes), Hex(whole)) << "the joined set";
            continue;
        }
        indexes.push_back(s.sequence_index);
        EXPECT_EQ(s.sequence_count, 3);
        // Part k's bytes must be the slice from cut[k-1] to cut[k].
        EXPECT_EQ(s.bytes, whole.substr(cut[s.sequence_index - 1], cut[s.sequence_index] - cut[s.sequence_index - 1]));
    }
    // The reader's order of parts is not fixed. After sorting, the check shows each index 1 to 3
    // appeared exactly once.
    std::sort(indexes.begin(), indexes.end());
    EXPECT_EQ(indexes, (std::vector<int>{1, 2, 3}));
}

// Runs the zxing-wasm setup command once for the whole suite and keeps only whether it exited with
// 0. The test asserts on this flag, so a failed install shows up as a test failure.
class QRModel1Decode : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto setup = testsupport::run({ZXING_WASM_SETUP, ZXING_WASM_DIR});
        setup_ok_ = setup.exit_code == 0;
    }
    static bool setup_ok_;
};
bool QRModel1Decode::setup_ok_ = false;

// For every Model 1 version and level, a case is picked, repeated up to the version's data
// codeword count, and trimmed until the analyser accepts it at that fixed version. The encoded
// symbol is then painted, and all symbols are read in one batch.
TEST_F(QRModel1Decode, ZXingWasmReadsModel1SymbolsOfEveryVersionAndLevel) {
    ASSERT_TRUE(setup_ok_) << "setup-zxing-wasm could not install zxing-wasm (npm registry unreachable?)";
    ASSERT_TRUE(qr_test::ZXingWasmFolder().has_value());
    std::vector<qr_test::Raster> rasters;
    std::vector<std::string> expected;
    std::vector<std::string> names;
    for (int version = 1; version <= kQRMaxVersionModel1; ++version) {
        for (std::int32_t level = kQRLevelL; level <= kQRLevelH; ++level) {
            // With seven cases, version 1 at level index 0 picks case 1, the alphanumeric one.
            const DataCase& c = Cases()[static_cast<std::size_t>(version + level) % Cases().size()];
            // As much of the case's data as the version holds at the level.
            const int capacity = QRDataCodewords(kQRModel1, GetQRCapacity(kQRModel1, version, level));
            // The data codeword count only bounds the length: mode headers, count fields and
            // denser modes change how much actually fits, which the loop below settles.
            std::string data = Repeat(c.data, static_cast<std::size_t>(capacity));
            QREncodeRequest request;
            request.model = kQRModel1;
            request.level = level;
            request.version = version;
            std::vector<QRSegment> segments;
            int chosen = 0;
            // Drops one byte at a time until AnalyseQRData succeeds at the fixed version, leaving
            // the longest prefix that fits.
            for (;;) {
                request.data.assign(data.begin(), data.end());
                if (AnalyseQRData(request, segments, chosen) == QRError::kNone) break;
                data.pop_back();
            }
            // Encoded again with the same fixed version; the mask is chosen by the encoder.
            rasters.push_back(qr_test::SymbolRaster(Encode(data, kQRModel1, level, version), 3));
            expected.push_back(data);
            names.push_back(std::string(c.name) + " version " + std::to_string(version) + " level " + "LMQH"[level]);
        }
    }
    // read[i] lists the symbols found in raster i.
    const auto read = qr_test::ZXingWasmRead(rasters);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // The remaining checks index read[i][0], so they are skipped unless exactly one symbol was
        // found.
        EXPECT_EQ(read[i].size(), 1u);
        if (read[i].size() != 1) continue;
        EXPECT_EQ(read[i][0].identifier, "]Q0") << "read as a Model 1 symbol";
        // The reader's detector looks for version information from version
        // 7 on, which Model 1 symbols do not have; below it finds them.
        if (i / 4 + 1 < 7) {
            EXPECT_TRUE(read[i][0].detected);
        }
        // Rasters were pushed four levels per version, so i / 4 + 1 is the version and i % 4 the
        // level; for example, i = 9 is version 3 at level M.
        EXPECT_EQ(read[i][0].version, std::to_string(i / 4 + 1));
        EXPECT_EQ(read[i][0].level, std::string(1, "LMQH"[i % 4]));
        EXPECT_TRUE(read[i][0].valid);
        EXPECT_EQ(Hex(read[i][0].bytes), Hex(expected[i]));
    }
}

}  // namespace
}  // namespace fv
