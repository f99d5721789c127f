// Version choice, the bit stream, capacities, and the format information
// of finished symbols.

#include <gtest/gtest.h>

#include "engine/barcode/qr/qr_capacity.h"
#include "engine/barcode/qr/qr_encoder.h"
#include "engine/barcode/qr/qr_matrix.h"
#include "engine/barcode/qr/qr_reed_solomon.h"
#include "qr_test_support.h"

namespace fv {
namespace {

// Defaults to Model 2, level M, a version left to the encoder (0) and a chosen mask (-1).
QREncodeRequest Request(const std::string& data, std::int32_t model = kQRModel2, std::int32_t level = kQRLevelM,
                        int version = 0, int mask = -1) {
    QREncodeRequest r;
    r.model = model;
    r.level = level;
    r.version = version;
    r.mask = mask;
    r.data.assign(data.begin(), data.end());
    return r;
}

// Joins whole copies only, `times` of them, unlike the length-cut Repeat of the decode test.
std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// The format information read back from the upper left copy.
int ReadFormatBits(const QRSymbol& s) {
    // Gathers the fifteen bits in order. Bits 0 to 5 come from positions (8,0) to (8,5), skipping
    // index 6 where the timing pattern runs, and bits 6 to 8 from (8,7), (8,8) and (7,8). Bits 9
    // to 14 come from (5,8) down to (0,8): for i = 9 the first coordinate is 5.
    int bits = 0;
    for (int i = 0; i <= 5; ++i) bits |= s.IsDark(8, i) << i;
    bits |= s.IsDark(8, 7) << 6;
    bits |= s.IsDark(8, 8) << 7;
    bits |= s.IsDark(7, 8) << 8;
    for (int i = 9; i < 15; ++i) bits |= s.IsDark(14 - i, 8) << i;
    return bits;
}

// Ten digits need only version 1, and the whole input becomes a single numeric segment.
TEST(QREncoder, TenDigitsAreOneNumericSegmentOfVersionOne) {
    std::vector<QRSegment> segments;
    int version = 0;
    ASSERT_EQ(AnalyseQRData(Request("0123456789"), segments, version), QRError::kNone);
    EXPECT_EQ(segments, (std::vector<QRSegment>{{kQRNumeric, 0, 10}}));
    EXPECT_EQ(version, 1);
}

// Checks the header codewords under both parity sources. SetParity 0 makes the request compute the
// parity from the data (here `own`). kQRSetParityGiven ORed with a value uses that value as it is.
TEST(QREncoder, StructuredAppendHeaderOpensTheStream) {
    const std::string data = "PART TWO";
    std::uint8_t own = 0;
    for (const char c : data) own ^= static_cast<std::uint8_t>(c);
    QRParamBlock block{};
    block.Model = kQRModel2;
    block.EccLevel = kQRLevelM;
    block.Mask = -1;
    block.StructuredAppend = 1;
    block.PartNumber = 2;
    block.PartCount = 3;
    block.DataLength = static_cast<std::int32_t>(data.size());
    block.Data = reinterpret_cast<const std::uint8_t*>(data.data());
    for (const auto& [set_parity, parity] :
         {std::pair{0, own}, std::pair{kQRSetParityGiven | 0xA5, std::uint8_t{0xA5}}}) {
        // The same block is reused; only the parity source changes between the two rounds.
        block.SetParity = set_parity;
        QREncodeRequest request;
        ASSERT_EQ(MakeQRRequest(block, request), QRError::kNone);
        std::vector<QRSegment> segments;
        int version = 0;
        ASSERT_EQ(AnalyseQRData(request, segments, version), QRError::kNone);
        std::vector<std::uint8_t> codewords;
        ASSERT_EQ(
            BuildQRDataCodewords(kQRModel2, version, kQRLevelM, request.data, segments, request.append, codewords),
            QRError::kNone);
        // 0011 0001 0010, then the parity byte, then the alphanumeric mode 0010.
        EXPECT_EQ(codewords[0], 0x31);
        // For parity 0xA5, codeword 1 is 0x2A: the count nibble 2, then the parity's high nibble.
        EXPECT_EQ(codewords[1], 0x20 | parity >> 4) << "parity " << int{parity};
        // For parity 0xA5 this is 0x52: the parity's low nibble, then the mode nibble.
        EXPECT_EQ(codewords[2], (parity & 0x0F) << 4 | 0x2);
    }
    // Model 1 opens with four zero bits: the byte 0x03, then part and count.
    QREncodeRequest request;
    // Version 2 is passed directly to BuildQRDataCodewords, and the segments come straight from
    // SegmentQRData, so no version is chosen.
    block.Model = kQRModel1;
    block.SetParity = kQRSetParityGiven | 0x5A;
    ASSERT_EQ(MakeQRRequest(block, request), QRError::kNone);
    std::vector<QRSegment> segments = SegmentQRData(request.data);
    std::vector<std::uint8_t> codewords;
    ASSERT_EQ(BuildQRDataCodewords(kQRModel1, 2, kQRLevelM, request.data, segments, request.append, codewords),
              QRError::kNone);
    EXPECT_EQ(codewords[0], 0x03);
    // 0x12 is part 2 - 1 = 1 and count 3 - 1 = 2, one nibble each.
    EXPECT_EQ(codewords[1], 0x12);
    EXPECT_EQ(codewords[2], 0x5A);
}

TEST(QREncoder, AWholeZeroByteFollowsATerminatorOnAByteBoundary) {
    // "hello": 4 + 8 + 40 bits, the terminator ends on a byte boundary.
    const std::string data = "hello";
    const std::vector<QRSegment> segments{{kQRByte, 0, 5}};
    std::vector<std::uint8_t> codewords;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    ASSERT_EQ(BuildQRDataCodewords(kQRModel2, 1, kQRLevelM, bytes, segments, {}, codewords), QRError::kNone);
    ASSERT_EQ(codewords.size(), 16u);
    // 4 mode bits, 8 count bits and 40 data bits make 52; the 4 terminator bits bring the stream
    // to 56, ending codeword 6. That codeword holds the low nibble F of 'o' followed by the zero
    // terminator.
    EXPECT_EQ(codewords[6], 0xF0) << "the last data bits and the terminator";
    // Although the stream already ends on a byte boundary, a whole zero codeword still follows
    // before the padding.
    EXPECT_EQ(codewords[7], 0x00);
    // Pad codewords alternate 0xEC and 0x11 up to the 16 data codewords of version 1 at level M.
    EXPECT_EQ(codewords[8], 0xEC);
    EXPECT_EQ(codewords[9], 0x11);
}

// Three digits are padded out to exactly the 19 data codewords, and the four leading bits stay
// zero.
TEST(QREncoder, ModelOneVersionOneCarriesNineteenDataCodewordsAtLevelL) {
    EXPECT_EQ(QRDataCodewords(kQRModel1, GetQRCapacity(kQRModel1, 1, kQRLevelL)), 19);
    std::vector<std::uint8_t> codewords;
    const std::vector<QRSegment> segments{{kQRNumeric, 0, 3}};
    const std::uint8_t digits[] = {'1', '2', '3'};
    ASSERT_EQ(BuildQRDataCodewords(kQRModel1, 1, kQRLevelL, digits, segments, {}, codewords), QRError::kNone);
    EXPECT_EQ(codewords.size(), 19u);
    EXPECT_EQ(codewords[0] >> 4, 0) << "four zero bits first";
}

TEST(QREncoder, EveryBlockSizeOfBothModelsHasAGenerator) {
    for (const std::int32_t model : {kQRModel1, kQRModel2}) {
        for (int version = 1; version <= QRMaxVersion(model); ++version) {
            for (std::int32_t level = kQRLevelL; level <= kQRLevelH; ++level) {
                const QRCapacity c = GetQRCapacity(model, version, level);
                const int data = QRDataCodewords(model, c);
                // The error correction codewords per block, total minus data divided by blocks,
                // must have a Reed-Solomon generator for every version and level of both models.
                EXPECT_TRUE(HasQRGenerator((c.total - data) / c.blocks)) << model << " " << version << " " << level;
                // For Model 2 the condition always holds; it only tests that Model 1 data splits
                // evenly between its blocks.
                EXPECT_EQ(data % c.blocks == 0 || model == kQRModel2, true) << "Model 1 blocks split evenly";
            }
        }
    }
}

TEST(QREncoder, AGivenVersionMustHoldTheLongerCountFieldsOfItsGroup) {
    // A byte and six digits in turn: version 9 at level Q holds them with
    // the short count fields; version 10 counts in longer fields, and the
    // stream no longer fits it.
    const std::string data = Repeat("a123456", 19) + "a";
    std::vector<QRSegment> segments;
    int version = 0;
    ASSERT_EQ(AnalyseQRData(Request(data, kQRModel2, kQRLevelQ), segments, version), QRError::kNone);
    EXPECT_EQ(version, 9);
    // A given version is only tried at that version: the analyser reports kNoVersion instead of
    // searching further.
    EXPECT_EQ(AnalyseQRData(Request(data, kQRModel2, kQRLevelQ, 10), segments, version), QRError::kNoVersion);
    ASSERT_EQ(AnalyseQRData(Request(data, kQRModel2, kQRLevelQ, 11), segments, version), QRError::kNone);
    EXPECT_EQ(version, 11);
    // Version 8 is too small even with the short count fields.
    EXPECT_EQ(AnalyseQRData(Request(data, kQRModel2, kQRLevelQ, 8), segments, version), QRError::kNoVersion);
}

// For both models, encodes with a fixed mask 3, a chosen mask (-1) and mask 8. It then reads the
// format bits back, removes each model's XOR pattern and checks the level and the mask in the top
// five bits.
TEST(QREncoder, FormatInformationCarriesTheMask) {
    for (const std::int32_t model : {kQRModel1, kQRModel2}) {
        const int xor_mask = model == kQRModel1 ? 0x2825 : 0x5412;
        for (int mask : {3, -1, 8}) {
            QRSymbol symbol;
            ASSERT_EQ(EncodeQRSymbol(Request("FORMAT 123", model, kQRLevelQ, 0, mask), symbol), QRError::kNone);
            const int data = (ReadFormatBits(symbol) ^ xor_mask) >> 10;
            // The two level bits sit above the three mask bits; the indicator for Q is 3.
            EXPECT_EQ(data >> 3, 3) << "level Q";
            const int expected = mask == -1 ? symbol.mask : mask == 8 ? 0 : mask;
            // The given mask whatever the penalties, the chosen one, or pattern 0 for none.
            EXPECT_EQ(data & 7, expected) << "mask " << mask;
            // With mask 8 the format information names pattern 0, whatever symbol.mask holds.
            EXPECT_EQ(ReadFormatBits(symbol), QRFormatBits(model, kQRLevelQ, mask == 8 ? 0 : symbol.mask));
        }
    }
}

TEST(QREncoder, AlignmentCentresOfTheStandard) {
    // Version 1 has no alignment patterns, so the list is empty.
    EXPECT_EQ(QRAlignmentCentres(1), std::vector<int>{});
    EXPECT_EQ(QRAlignmentCentres(2), (std::vector<int>{6, 18}));
    EXPECT_EQ(QRAlignmentCentres(7), (std::vector<int>{6, 22, 38}));
    EXPECT_EQ(QRAlignmentCentres(32), (std::vector<int>{6, 34, 60, 86, 112, 138}));
    EXPECT_EQ(QRAlignmentCentres(40), (std::vector<int>{6, 30, 58, 86, 114, 142, 170}));
}

TEST(QREncoder, ModelOneCornerAndExtensionPatterns) {
    QRSymbol symbol;
    ASSERT_EQ(EncodeQRSymbol(Request("EXTENSION", kQRModel1, kQRLevelL, 3), symbol), QRError::kNone);
    // Version 3 is 29 modules wide, so the last index is 28.
    const int c = symbol.size - 1;  // 28
    EXPECT_TRUE(symbol.IsDark(c, c));
    EXPECT_FALSE(symbol.IsDark(c - 1, c));
    EXPECT_FALSE(symbol.IsDark(c, c - 1));
    EXPECT_FALSE(symbol.IsDark(c - 1, c - 1));
    // One extension pattern at 17-20 along the right and the bottom edge.
    for (int q = 17; q <= 20; ++q) {
        // In both the last column and the last row, modules 17 to 20 are dark and the modules just
        // inside them are light.
        EXPECT_TRUE(symbol.IsDark(c, q));
        EXPECT_FALSE(symbol.IsDark(c - 1, q));
        EXPECT_TRUE(symbol.IsDark(q, c));
        EXPECT_FALSE(symbol.IsDark(q, c - 1));
    }
}

TEST(QREncoder, LimitsOfLengthAndVersion) {
    QRSymbol symbol;
    // 2953 bytes fill version 40 at level L; one more does not fit.
    EXPECT_EQ(EncodeQRSymbol(Request(std::string(2953, 'x'), kQRModel2, kQRLevelL), symbol), QRError::kNone);
    // Automatic choice stops at version 40 for 2953 bytes.
    EXPECT_EQ(symbol.version, 40);
    EXPECT_EQ(EncodeQRSymbol(Request(std::string(2954, 'x'), kQRModel2, kQRLevelL), symbol), QRError::kNoVersion);
    // Digits pack densely, so 7089 of them still fit version 40 at level L and one more does not.
    EXPECT_EQ(EncodeQRSymbol(Request(std::string(7089, '7'), kQRModel2, kQRLevelL), symbol), QRError::kNone);
    EXPECT_EQ(EncodeQRSymbol(Request(std::string(7090, '7'), kQRModel2, kQRLevelL), symbol), QRError::kNoVersion);
    // Model 1 stops at version 14: 489 data codewords at level L, the first
    // four bits of them zero.
    EXPECT_EQ(EncodeQRSymbol(Request(std::string(486, 'x'), kQRModel1, kQRLevelL), symbol), QRError::kNone);
    // 486 bytes are the most that Model 1 version 14 takes at level L.
    EXPECT_EQ(symbol.version, 14);
    EXPECT_EQ(EncodeQRSymbol(Request(std::string(487, 'x'), kQRModel1, kQRLevelL), symbol), QRError::kNoVersion);
}

}  // namespace
}  // namespace fv
