// Every byte, every byte pair and every character, converted by us and by
// Python's cp932 codec. Python's encoder writes the NEC-selected copies
// (0xED/0xEE) of the IBM extensions where Windows writes the IBM extensions
// (0xFA-0xFC) themselves; the oracle's encode() applies Windows' choice,
// taking the IBM pair from Python's own decoding table.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "platform/text/utf8.h"
#include "python_oracle.h"

namespace platform::text {
namespace {

using testing::from_hex;
using testing::run_python;
using testing::to_hex;

// For each single byte and each lead byte x trail byte 0x40-0xFC:
//   "D <bytes> <utf-8 of Python's decoding, or - when it fails>"
// and for each character Python encodes: "E <code point> <bytes>".
const std::string kOracleScript = std::string(testing::kMicrosoftCp932Encoder) + R"(
out = []
def decode(bs):
    try:
        out.append('D %s %s' % (bs.hex(), bs.decode('cp932').encode('utf-8').hex()))
    except UnicodeDecodeError:
        out.append('D %s -' % bs.hex())
for b in range(256):
    decode(bytes([b]))
for lead in list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD)):
    for trail in range(0x40, 0xFD):
        decode(bytes([lead, trail]))
for cp in range(0x110000):
    if 0xD800 <= cp <= 0xDFFF:
        continue
    try:
        out.append('E %x %s' % (cp, encode(chr(cp)).hex()))
    except UnicodeEncodeError:
        pass
sys.stdout.write('\n'.join(out) + '\n')
)";

struct Oracle {
    std::map<std::string, std::optional<std::string>> decoded;  // bytes -> UTF-8 or failure
    std::map<char32_t, std::string> encoded;                    // character -> bytes
};

const Oracle& oracle() {
    static const Oracle data = [] {
        Oracle o;
        std::istringstream lines(run_python(kOracleScript));
        std::string kind, key, value;
        while (lines >> kind >> key >> value) {
            if (kind == "D")
                o.decoded[from_hex(key)] = value == "-" ? std::nullopt : std::optional(from_hex(value));
            else
                o.encoded[static_cast<char32_t>(std::stoul(key, nullptr, 16))] = from_hex(value);
        }
        return o;
    }();
    return data;
}

// Counts the failures of a sweep and keeps the first few for the report.
class Mismatches {
public:
    void add(std::string what) {
        if (examples_.size() < 20) examples_.push_back(std::move(what));
        ++count_;
    }
    std::size_t count() const { return count_; }
    std::string report() const {
        std::string text;
        for (const auto& e : examples_) text += e + "\n";
        return text;
    }

private:
    std::vector<std::string> examples_;
    std::size_t count_ = 0;
};

// Where Python rejects the bytes we show "・" as Windows does: one for an
// undefined pair, one for a lone lead byte, and a trail byte that cannot be
// one (0x7F) is read as a character of its own.
std::string expected_for_undecodable(const std::string& bytes) {
    if (bytes.size() == 2 && static_cast<unsigned char>(bytes[1]) == 0x7F) return "・\x7f";
    return "・";
}

// Also where strict decoding stops: at the first byte of what Python
// refuses, nowhere in what it decodes.
TEST(Cp932Oracle, DecodesEveryByteAndPairLikePython) {
    const auto& decoded = oracle().decoded;
    ASSERT_EQ(decoded.size(), 256u + 60u * 189u);
    Mismatches mismatches, strictness;
    std::size_t defined = 0;
    for (const auto& [bytes, python] : decoded) {
        const std::string expected = python ? *python : expected_for_undecodable(bytes);
        defined += python.has_value();
        const std::string ours = from_cp932(bytes);
        if (ours != expected)
            mismatches.add(to_hex(bytes) + ": ours " + to_hex(ours) + ", expected " + to_hex(expected));
        const std::optional<std::size_t> stop = cp932_undecodable_at(bytes);
        if (stop != (python ? std::nullopt : std::optional<std::size_t>(0)))
            strictness.add(to_hex(bytes) + (stop ? ": refused" : ": accepted"));
        // After a character, the stop moves with it.
        if (!python && cp932_undecodable_at("a" + bytes) != std::optional<std::size_t>(1))
            strictness.add("a" + to_hex(bytes) + ": not refused at 1");
    }
    EXPECT_GT(defined, 9000u);  // the oracle really decoded the code page
    EXPECT_EQ(mismatches.count(), 0u) << mismatches.report();
    EXPECT_EQ(strictness.count(), 0u) << strictness.report();
}

TEST(Cp932Oracle, EncodesEveryCharacterPythonEncodesToTheSameBytes) {
    const auto& encoded = oracle().encoded;
    EXPECT_GT(encoded.size(), 7000u);
    Mismatches mismatches;
    for (const auto& [c, python] : encoded) {
        std::string ours;
        try {
            ours = to_cp932(utf8_of(c));
        } catch (const TextError& e) {
            ours = e.what();
        }
        if (ours != python)
            mismatches.add(to_hex(utf8_of(c)) + ": ours " + to_hex(ours) + ", Python " + to_hex(python));
    }
    EXPECT_EQ(mismatches.count(), 0u) << mismatches.report();
}

TEST(Cp932Oracle, RejectsEveryOtherCharacterButTheAcceptedVariants) {
    // Variants Python's codec does not take but users and other encoders
    // write for characters of this code page.
    const std::map<char32_t, std::string> variants = {{0x00A5, "\x5c"}, {0x203E, "\x7e"}, {0x2014, "\x81\x5c"}};
    const auto& encoded = oracle().encoded;
    Mismatches mismatches;
    for (char32_t c = 0; c < 0x110000; ++c) {
        if ((c >= 0xD800 && c <= 0xDFFF) || encoded.contains(c)) continue;
        const auto variant = variants.find(c);
        const std::string expected = variant != variants.end() ? variant->second : "?";
        // Substitution instead of exceptions keeps a million calls quick; only
        // U+003F itself really encodes to "?", and Python encodes that one.
        const std::string ours = to_cp932(utf8_of(c), Unencodable::Substitute);
        if (ours != expected) mismatches.add(to_hex(utf8_of(c)) + ": ours " + to_hex(ours));
    }
    EXPECT_EQ(mismatches.count(), 0u) << mismatches.report();
}

}  // namespace
}  // namespace platform::text
