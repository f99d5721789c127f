// Text compaction: four sub-modes (alpha, lower, mixed, punctuation) of 30
// values each, written in pairs (30 × first + second).

#include <array>

#include "engine/barcode/pdf417/pdf417_compaction.h"

namespace fv {
namespace {

// Values that change the sub-mode.
enum SubModeCode : std::uint8_t {
    // One number means a different change in each sub-mode, as the notes beside the names say. A
    // value only has its meaning in the sub-mode it is written from.
    kSpace = 26,
    kLowerLatch = 27,   // alpha, mixed
    kAlphaShift = 27,   // lower
    kMixedLatch = 28,   // alpha, lower
    kAlphaLatch = 28,   // mixed
    kPunctShift = 29,   // alpha, lower, mixed
    kPunctLatch = 25,   // mixed
    kPunctToAlpha = 29  // punctuation
};

// Each index here is the character's mixed value, 0 to 24, and values 25 to 29 change the mode.
// CR, HT, comma, colon, hyphen, period, dollar, slash and asterisk also appear in the punctuation
// table.
constexpr std::string_view kMixedCharacters = "0123456789&\r\t,:#-.$/+%*=^";
// Each index is the punctuation value, 0 to 28, and 29 latches back to alpha.
constexpr std::string_view kPunctCharacters = ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'";

// The value of every byte in the mixed and the punctuation table (-1: none).
struct Tables {
    std::array<std::int8_t, 256> mixed;
    std::array<std::int8_t, 256> punct;

    Tables() {
        // A -1 marks a byte in neither table, which is why IsPunct and IsMixed test for a
        // non-negative entry.
        mixed.fill(-1);
        punct.fill(-1);
        for (std::size_t i = 0; i < kMixedCharacters.size(); ++i)
            mixed[static_cast<std::uint8_t>(kMixedCharacters[i])] = static_cast<std::int8_t>(i);
        for (std::size_t i = 0; i < kPunctCharacters.size(); ++i)
            punct[static_cast<std::uint8_t>(kPunctCharacters[i])] = static_cast<std::int8_t>(i);
    }
};

const Tables& CharacterTables() {
    static const Tables tables;
    return tables;
}

bool IsUpper(std::uint8_t c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(std::uint8_t c) { return c >= 'a' && c <= 'z'; }
bool IsPunct(std::uint8_t c) { return CharacterTables().punct[c] >= 0; }
bool IsMixed(std::uint8_t c) { return CharacterTables().mixed[c] >= 0; }

// Whether the `count` characters after position i all satisfy `test`.
template <class Test>
bool NextAre(std::span<const std::uint8_t> text, std::size_t i, std::size_t count, Test test) {
    // This is false unless every following position exists. With 5 bytes, i = 1 and count 4, there
    // is no position 5, so the check fails.
    if (i + count >= text.size()) return false;
    for (std::size_t k = 1; k <= count; ++k) {
        if (!test(text[i + k])) return false;
    }
    return true;
}

// Up to three values for one character.
struct Values {
    // No character needs more than three values, for example two latches and the letter for a
    // capital reached from lower.
    std::array<std::uint8_t, 3> v{};
    int n = 0;
    void Add(int value) { v[n++] = static_cast<std::uint8_t>(value); }
};

// The values of character i from sub-mode `mode`, and the sub-mode after it.
Values Encode(std::span<const std::uint8_t> text, std::size_t i, PdfTextSubMode& mode) {
    const std::uint8_t c = text[i];
    const Tables& t = CharacterTables();
    // A latch is chosen only when the next three characters are punctuation as well. Otherwise a
    // shift covers the single character.
    const auto punct_follows = [&] { return NextAre(text, i, 3, IsPunct); };
    Values out;
    switch (mode) {
    case PdfTextSubMode::kAlpha:
    case PdfTextSubMode::kLower: {
        const bool alpha = mode == PdfTextSubMode::kAlpha;
        if (c == ' ') {
            out.Add(kSpace);
        } else if (alpha ? IsUpper(c) : IsLower(c)) {
            out.Add(c - (alpha ? 'A' : 'a'));
        } else if (IsLower(c)) {  // from alpha
            out.Add(kLowerLatch);
            out.Add(c - 'a');
            mode = PdfTextSubMode::kLower;
        } else if (IsUpper(c)) {  // from lower
            // When four capitals or spaces follow, latching to alpha through mixed (28, then 28)
            // is chosen. In "aBCDEF" this holds at B.
            if (NextAre(text, i, 4, [](std::uint8_t n) { return IsUpper(n) || n == ' '; })) {
                out.Add(kMixedLatch);
                out.Add(kAlphaLatch);
                mode = PdfTextSubMode::kAlpha;
            } else {
                out.Add(kAlphaShift);
            }
            out.Add(c - 'A');
        } else if (IsPunct(c)) {  // also a character of both tables
            if (punct_follows()) {
                out.Add(kMixedLatch);
                out.Add(kPunctLatch);
                mode = PdfTextSubMode::kPunct;
            } else {
                out.Add(kPunctShift);
            }
            out.Add(t.punct[c]);
        } else {
            // What reaches here is only in the mixed table, digits for example.
            out.Add(kMixedLatch);
            out.Add(t.mixed[c]);
            mode = PdfTextSubMode::kMixed;
        }
        break;
    }
    case PdfTextSubMode::kMixed:
        if (c == ' ') {
            out.Add(kSpace);
        } else if (IsMixed(c)) {
            out.Add(t.mixed[c]);
        } else if (IsUpper(c)) {
            out.Add(kAlphaLatch);
            out.Add(c - 'A');
            mode = PdfTextSubMode::kAlpha;
        } else if (IsLower(c)) {
            out.Add(kLowerLatch);
            out.Add(c - 'a');
            mode = PdfTextSubMode::kLower;
        } else if (punct_follows()) {
            out.Add(kPunctLatch);
            out.Add(t.punct[c]);
            mode = PdfTextSubMode::kPunct;
        } else {
            out.Add(kPunctShift);
            out.Add(t.punct[c]);
        }
        break;
    case PdfTextSubMode::kPunct:
        if (IsPunct(c)) {
            out.Add(t.punct[c]);
        } else {
            // Punctuation has no shift. 29 always returns to alpha first, and a latch from alpha
            // follows when the character needs one.
            out.Add(kPunctToAlpha);
            mode = PdfTextSubMode::kAlpha;
            if (IsLower(c)) {
                out.Add(kLowerLatch);
                mode = PdfTextSubMode::kLower;
                out.Add(c - 'a');
            } else if (IsUpper(c) || c == ' ') {
                out.Add(c == ' ' ? kSpace : c - 'A');
            } else {
                out.Add(kMixedLatch);
                mode = PdfTextSubMode::kMixed;
                out.Add(t.mixed[c]);
            }
        }
        break;
    }
    return out;
}

}  // namespace

// These are printable ASCII plus CR, HT and LF, and CompactPdfTextField refuses any other byte.
bool IsPdfTextCharacter(std::uint8_t byte) {
    return (byte >= 32 && byte <= 126) || byte == '\r' || byte == '\t' || byte == '\n';
}

std::size_t CompactPdfTextRun(std::span<const std::uint8_t> text, int codewords, PdfTextSubMode& mode,
                              std::vector<std::uint16_t>& out) {
    // Each codeword holds two values. A budget of zero or less takes no characters, since every
    // character gives at least one value.
    const std::size_t limit = codewords > 0 ? 2 * static_cast<std::size_t>(codewords) : 0;
    std::size_t taken = 0;
    std::size_t values = 0;
    int pending = -1;  // the first value of an unfinished pair
    const auto put = [&](int value) {
        if (pending < 0) {
            pending = value;
        } else {
            // Two values pack into one codeword. In alpha, "ab" gives 27, 0, 1, so 810 is written
            // here, and after padding 30 × 1 + 29 = 59.
            out.push_back(static_cast<std::uint16_t>(30 * pending + value));
            pending = -1;
        }
    };
    for (; taken < text.size(); ++taken) {
        // Encode works on a copy of the mode, so a character that does not fit leaves mode as it
        // was. Characters go in whole or not at all.
        PdfTextSubMode next = mode;
        const Values v = Encode(text, taken, next);
        if (values + v.n > limit) break;
        for (int k = 0; k < v.n; ++k) put(v.v[k]);
        values += v.n;
        mode = next;
    }
    if (pending >= 0) {
        // 29 latches back to alpha from punctuation and is a dangling shift
        // elsewhere, which what follows (913 or a latch) takes up.
        put(29);
        if (mode == PdfTextSubMode::kPunct) mode = PdfTextSubMode::kAlpha;
    }
    // The result is the number of characters encoded, and mode is left for the next run to
    // continue from.
    return taken;
}

bool CompactPdfTextField(std::string_view text, std::vector<std::uint16_t>& out) {
    for (const char c : text) {
        // Any non-text byte refuses the whole field before anything is written.
        if (!IsPdfTextCharacter(static_cast<std::uint8_t>(c))) return false;
    }
    PdfTextSubMode mode = PdfTextSubMode::kAlpha;
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // A budget of 2n + 2 codewords (4n + 4 values) exceeds the at most 3n values that n characters
    // give. So the whole field is encoded, and the returned count need not be checked.
    CompactPdfTextRun(bytes, static_cast<int>(text.size()) * 2 + 2, mode, out);
    return true;
}

}  // namespace fv
