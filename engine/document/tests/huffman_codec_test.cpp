// The Huffman codec: golden bytes of tiny inputs worked out by hand from the
// tree rules, an independent Python reference that must compress the same
// files to the same bytes, and the expander's refusal of damaged input.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/document/codec/huffman_codec.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using namespace std::string_literals;

const std::string kReference = std::string(ORVANE_TEST_DATA) + "/data/huffman_reference.py";

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

struct Golden {
    const char* what;
    std::string source;
    std::string compressed;
};

// The tree is written in pre-order (1 inner, 0 and 8 bits a leaf), then the
// codes, then zero bits to the byte boundary.
TEST(HuffmanCodec, TinyInputsGiveTheWorkedOutBytes) {
    const Golden cases[] = {
        // a single leaf 0 and its padding
        {"empty", "", Bytes({0, 0, 0, 0, 0x00, 0x00})},
        // the single leaf 0x61: 0 01100001, no code bits
        {"one value", "aaa", Bytes({3, 0, 0, 0, 0x30, 0x80})},
        // the rarer byte is the left leaf: 1 0'a' 0'b', codes a=0 b=1: 0 1 1
        {"rarer is left", "abb", Bytes({3, 0, 0, 0, 0x98, 0x4C, 0x4C})},
        // equal counts: the smaller value is the left leaf; "ba" codes 1 0
        {"tie to smaller", "ba", Bytes({2, 0, 0, 0, 0x98, 0x4C, 0x50})},
    };
    for (const Golden& c : cases) {
        EXPECT_EQ(CHuffmanCodec::Compress(c.source), c.compressed) << c.what;
        std::string back;
        ASSERT_EQ(CHuffmanCodec::Expand(back, c.compressed, false), CHuffmanCodec::kDone) << c.what;
        EXPECT_EQ(back, c.source) << c.what;
    }
}

TEST(HuffmanCodec, ByteSwappedLengthIsReadBigEndian) {
    std::string back;
    ASSERT_EQ(CHuffmanCodec::Expand(back, Bytes({0, 0, 0, 5, 0x3C, 0x00}), true), CHuffmanCodec::kDone);
    EXPECT_EQ(back, "xxxxx");
}

std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(random() & 0xFF);
    return s;
}

std::string SkewedBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::geometric_distribution<int> skew(0.2);
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(skew(random) & 0xFF);
    return s;
}

std::string Text() {
    std::string s;
    for (int i = 0; i < 400; ++i)
        s += "Fvdoc" + std::to_string(i) + ": 納品書 お届け先 ﾌﾗﾜｰｼｮｯﾌﾟ, amount " + std::to_string(i * 1080) + "\r\n";
    return s;
}

std::string AllValues() {
    std::string s;
    for (int round = 0; round < 3; ++round)
        for (int v = 0; v < 256; ++v) s.push_back(static_cast<char>(v));
    return s;
}

// Both codecs compress files of every shape to the same bytes; each expands
// the other's output back to the original.
TEST(HuffmanCodec, PythonReferenceMakesTheSameBytes) {
    testsupport::TempDir dir("huffman");
    const std::pair<const char*, std::string> sources[] = {
        {"random", RandomBytes(70000, 1)},
        {"skewed", SkewedBytes(200000, 2)},
        {"text", Text()},
        {"empty", ""},
        {"repeated", std::string(5000, '\x7F')},
        {"all values", AllValues()},
        {"one of each", AllValues().substr(0, 256)},
    };
    for (const auto& [name, source] : sources) {
        const auto plain = dir / "plain", ours = dir / "ours", theirs = dir / "theirs", back = dir / "back";
        testsupport::write_file(plain, source);
        ASSERT_EQ(CHuffmanCodec().CompressFile(ours, plain), CHuffmanCodec::kDone) << name;
        const auto compressed = testsupport::run({"/usr/bin/python3", kReference, "compress", plain, theirs});
        ASSERT_EQ(compressed.exit_code, 0) << name;
        EXPECT_EQ(testsupport::read_file(ours), testsupport::read_file(theirs)) << name;

        const auto expanded = testsupport::run({"/usr/bin/python3", kReference, "expand", ours, back});
        ASSERT_EQ(expanded.exit_code, 0) << name;
        EXPECT_EQ(testsupport::read_file(back), source) << name;
        ASSERT_EQ(CHuffmanCodec().ExpandFile(back, theirs, false), CHuffmanCodec::kDone) << name;
        EXPECT_EQ(testsupport::read_file(back), source) << name;
    }
}

TEST(HuffmanCodec, FilesThatCannotBeOpenedAreReported) {
    testsupport::TempDir dir("huffman");
    const std::string missing = dir / "missing", target = dir / "target", folder = dir.path() / "sub";
    std::filesystem::create_directory(folder);
    testsupport::write_file(dir / "plain", "abc");
    CHuffmanCodec codec;
    EXPECT_EQ(codec.CompressFile(target, missing), CHuffmanCodec::kSourceError);
    EXPECT_EQ(codec.ExpandFile(target, missing, false), CHuffmanCodec::kSourceError);
    EXPECT_EQ(codec.CompressFile(folder, dir / "plain"), CHuffmanCodec::kTargetError);
    EXPECT_EQ(codec.ExpandFile(folder, dir / "plain", false), CHuffmanCodec::kTargetError);
}

// Damaged input is refused, never read past or trusted for its length.
TEST(HuffmanCodec, DamagedInputIsRefused) {
    const std::string good = CHuffmanCodec::Compress("abracadabra, abracadabra");
    // 256 inner-node bits in a row: more inner nodes than a tree can have.
    std::string too_many_nodes = Bytes({1, 0, 0, 0}) + std::string(40, '\xFF');
    struct Case {
        const char* what;
        std::string input;
    } cases[] = {
        {"shorter than its length field", Bytes({5, 0})},
        {"tree cut short", good.substr(0, 6)},
        {"codes cut short", good.substr(0, good.size() - 2)},
        {"more inner nodes than a tree has", too_many_nodes},
        {"length beyond what the bits can hold", Bytes({0xFF, 0xFF, 0xFF, 0x7F}) + good.substr(4)},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(CHuffmanCodec::Expand(out, c.input, false), CHuffmanCodec::kDamaged) << c.what;
        EXPECT_LE(out.size(), 64u * 1024) << c.what;
    }
}

// A single-leaf tree costs no bits per byte, so only the caller's limit
// bounds what a forged length makes.
TEST(HuffmanCodec, LengthAboveTheCallersLimitIsRefused) {
    const std::string forged = Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x30, 0x80});
    std::string out;
    EXPECT_EQ(CHuffmanCodec::Expand(out, forged, false, 1 << 20), CHuffmanCodec::kDamaged);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(CHuffmanCodec::Expand(out, Bytes({0, 0, 0x10, 0, 0x30, 0x80}), false, 1 << 20), CHuffmanCodec::kDone);
    EXPECT_EQ(out, std::string(1 << 20, 'a'));
}

}  // namespace
}  // namespace fv
