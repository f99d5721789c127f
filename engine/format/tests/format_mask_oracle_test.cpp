// The mask engine against independent references: Python's decimal module
// for rounding, signs, padding, check protection and thousands commas, and
// Python's cp932 codec for the widths of characters. Plus a sweep of random
// masks and values for the engine's invariants.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/format/format_mask.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

// A random number text: optional sign, up to 25 integer digits (leading
// zeros now and then), an optional point with up to 6 decimals.
std::string RandomNumberText(std::mt19937& rng) {
    // Draws from 0 to n - 1 by taking the generator's output modulo n.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::string v;
    // 0 gives no sign, 1 a minus and 2 a plus, so about a third of the values carry each.
    const int sign = pick(3);
    if (sign == 1) v += '-';
    if (sign == 2) v += '+';
    // A quarter of the values draw 0 to 25 integer digits and reach past 64 bits; the rest draw 0
    // to 6, so short numbers dominate.
    const int integer_digits = pick(4) == 0 ? pick(26) : pick(7);
    for (int i = 0; i < integer_digits; ++i) v += static_cast<char>('0' + pick(10));
    // A value without integer digits always gets a point and at least one decimal, so the sweep
    // never produces "", "." or "-.", which Python's Decimal would reject and the reference script
    // would fail on.
    if (integer_digits == 0 || pick(2) == 0) {
        v += '.';
        int decimals = pick(7);
        if (integer_digits == 0 && decimals == 0) decimals = 1;
        for (int i = 0; i < decimals; ++i) {
            // Many fives and nines, to meet rounding ties and carries.
            const int d = pick(4);
            // About half of the decimals are forced to 5 or 9, so ties such as 2.995 and carries
            // such as 9.995 -> 10.00 come up often.
            v += static_cast<char>(d == 0 ? '5' : d == 1 ? '9' : '0' + pick(10));
        }
    }
    return v;
}

// Uses a fresh object per call so no setting carries over between masks; only the text is
// compared, not the result code.
std::string Format(const std::string& mask, const std::string& value, bool comma) {
    CFormatMask fm;
    fm.mask = mask;
    fm.value = value;
    fm.comma = comma;
    std::string text;
    fm.FormatValue(text);
    return text;
}

// Reads one entry per newline; the reference prints exactly one line per value, which the size
// check below relies on.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Keeps empty fields: n tabs always give n + 1 fields, so a missing column shows up as a wrong
// count.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
        fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    return fields;
}

// Per value: the expected text of each mask below, or SKIP where the mask
// would overflow or the reference writes a zero differently.
constexpr const char* kDecimalReference = R"PY(
import sys
from decimal import Decimal, ROUND_HALF_UP
for line in sys.stdin.read().splitlines():
    d = Decimal(line)
    q = d.quantize(Decimal('0.01'), rounding=ROUND_HALF_UP)
    w = d.quantize(Decimal('1'), rounding=ROUND_HALF_UP)
    out = [format(q, 'f'), format(q, ',f'), format(w, 'f'),
           format(q, '09.2f') if abs(q) < 10**5 else 'SKIP',
           format(q, '10.2f') if abs(q) < 10**6 else 'SKIP',
           format(q, '*>10.2f') if q != 0 and abs(q) < 10**6 else 'SKIP',
           format(q, ',f')]
    print('\t'.join(out))
)PY";

TEST(FormatMaskOracle, NumericMasksAgreeWithDecimalArithmetic) {
    // Thirty positions hold 25 digits, a carry from rounding and a sign (27 characters), so no
    // random value is ever cut by this mask.
    const std::string z = std::string(29, 'Z') + "9";
    // The same thirty positions written with their commas: ZZZ,ZZZ,...,ZZ9.
    std::string z_commas = "ZZZ";
    // "ZZZ" plus eight ",ZZZ" and one ",ZZ9" gives 3 + 24 + 3 = 30 digit positions, the same as z.
    for (int group = 0; group < 9; ++group) z_commas += group < 8 ? ",ZZZ" : ",ZZ9";
    // The order must match the seven columns the script prints: z.99 plain and with the flag, z
    // for whole numbers, the zero-padded '09.2f', the blank-padded '10.2f', star-filled '*>10.2f',
    // and the mask written with commas against ',f'.
    const std::vector<std::pair<std::string, bool>> masks = {
        {z + ".99", false},    {z + ".99", true},         {z, false}, {"999999.99", false}, {"BBBBBB9.99", false},
        {"*******.**", false}, {z_commas + ".99", false},
    };
    // A fixed seed makes every failing value reproducible.
    std::mt19937 rng(20240611);
    std::vector<std::string> values;
    std::string input;
    for (int i = 0; i < 2000; ++i) {
        values.push_back(RandomNumberText(rng));
        input += values.back() + "\n";
    }
    // All values go to one Python run, one per line, to avoid starting the interpreter per value.
    const auto reference = testsupport::run_python(kDecimalReference, {}, input);
    ASSERT_EQ(reference.exit_code, 0);
    const auto lines = SplitLines(reference.out);
    ASSERT_EQ(lines.size(), values.size());

    // Counts only pairs that were not SKIP.
    int compared = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto expected = SplitTabs(lines[i]);
        ASSERT_EQ(expected.size(), masks.size());
        for (std::size_t m = 0; m < masks.size(); ++m) {
            if (expected[m] == "SKIP") continue;
            ++compared;
            EXPECT_EQ(Format(masks[m].first, values[i], masks[m].second), expected[m])
                << "mask " << masks[m].first << (masks[m].second ? " comma" : "") << " value " << values[i];
        }
    }
    // 2000 values times 7 masks give at most 14000 pairs; requiring over 8000 keeps SKIPs from
    // hollowing out the test.
    EXPECT_GT(compared, 8000);
}

// Per line "class ratio count from_right<TAB>value": the kept text and 1
// when something was cut; a number is kept whole.
constexpr const char* kWidthReference = R"PY(
import re, sys
digits = r'[+-]?[0-9][0-9,]*(\.[0-9]*)?'
number = re.compile(r' *(' + digits + r'|\(' + digits + r'\)) *')
for line in sys.stdin.buffer.read().decode('utf-8').splitlines():
    params, value = line.split('\t', 1)
    cls, ratio, count, from_right = params.split()
    ratio, count, from_right = int(ratio), int(count), from_right == '1'
    if cls == 'N':
        budget, half, full = count, 1, 1
    elif cls == 'X' or (cls == 'A' and ratio == 0):
        budget, half, full = count * 2, 2, 4
    elif cls == 'A':
        budget, half, full = count * 2, 2, 3
    elif ratio == 0:
        budget, half, full = count * 4, 2, 4
    else:
        budget, half, full = count * 3, 2, 3
    chars = list(reversed(value)) if from_right else list(value)
    kept, used = [], 0
    for ch in chars:
        unit = full if len(ch.encode('cp932')) == 2 else half
        if used + unit > budget:
            break
        used += unit
        kept.append(ch)
    if from_right:
        kept.reverse()
    if len(kept) < len(value) and number.fullmatch(value):
        kept = list(value)
    sys.stdout.buffer.write((''.join(kept) + '\t' + ('1' if len(kept) < len(value) else '0') + '\n').encode('utf-8'))
)PY";

TEST(FormatMaskOracle, CharacterMasksAgreeWithCodePageWidths) {
    // Mixes characters whose cp932 form is one byte with ones whose form is two bytes, so both
    // width units are exercised.
    const std::vector<std::string> pool = {"A",  "1",  " ",  "ｱ", "ﾞ",  "ｰ",  "あ", "漢", "～", "￥", "①",
                                           "髙", "ー", "－", "∥", "Ｋ", "ａ", "Ⅱ",  "㈱", "\\", "~"};
    // The first letter names the class to the reference; the second is written into the mask, and
    // K must be the full-width letter, since a mask of ASCII K is refused.
    const std::vector<std::pair<char, std::string>> classes = {{'X', "X"}, {'A', "A"}, {'N', "N"}, {'K', "Ｋ"}};
    std::mt19937 rng(7);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };

    struct Trial {
        std::string mask;
        int ratio;
        bool right;
        std::string value;
    };
    std::vector<Trial> trials;
    std::string input;
    for (int i = 0; i < 1500; ++i) {
        const auto& [cls, letter] = classes[pick(classes.size())];
        Trial t;
        // One to six mask positions, ratio 0 or 1, and one to ten characters of value.
        const std::size_t count = 1 + pick(6);
        for (std::size_t k = 0; k < count; ++k) t.mask += letter;
        t.ratio = static_cast<int>(pick(2));
        t.right = pick(2) == 1;
        const std::size_t length = 1 + pick(10);
        for (std::size_t k = 0; k < length; ++k) t.value += pool[pick(pool.size())];
        // Matches the script's split: four blank-separated parameters, a tab, then the value,
        // which may itself hold blanks.
        input += std::string(1, cls) + " " + std::to_string(t.ratio) + " " + std::to_string(count) + " " +
                 (t.right ? "1" : "0") + "\t" + t.value + "\n";
        trials.push_back(std::move(t));
    }
    const auto reference = testsupport::run_python(kWidthReference, {}, input);
    ASSERT_EQ(reference.exit_code, 0);
    const auto lines = SplitLines(reference.out);
    ASSERT_EQ(lines.size(), trials.size());

    for (std::size_t i = 0; i < trials.size(); ++i) {
        const auto expected = SplitTabs(lines[i]);
        ASSERT_EQ(expected.size(), 2u);
        CFormatMask fm;
        fm.mask = trials[i].mask;
        fm.character_ratio = trials[i].ratio;
        // Half of the right-side trials come through the alignment, half through Reverse.
        if (trials[i].right && i % 2 == 0) fm.alignment = CFormatMask::kAlignRight;
        // Alternating by index sends right-side trials through both ways of keeping the end of the
        // text.
        if (trials[i].right && i % 2 == 1) fm.reverse = true;
        fm.value = trials[i].value;
        std::string text;
        const int result = fm.FormatValue(text);
        EXPECT_EQ(text, expected[0]) << "mask " << trials[i].mask << " ratio " << trials[i].ratio << " value "
                                     << trials[i].value;
        // The reference marks 1 only when characters were dropped and the value was no number kept
        // whole.
        EXPECT_EQ(result, expected[1] == "1" ? CFormatMask::kCutToFit : CFormatMask::kFormatted);
    }
}

// Random masks and values: every answer is one of the four results, a
// refused mask or value leaves no text, and a mask without "Z" positions
// or commas (by the flag or written into it) gives a fixed-width text.
TEST(FormatMaskOracle, RandomMasksAndValuesKeepTheInvariants) {
    // 9 and Z appear twice to weight numeric masks; the letters, "," and "." make many masks mixed
    // and therefore refused.
    const std::string mask_alphabet = "9BZ*.AXNK,9Z";
    // A blank and "a" make some values no numbers, reaching kNotANumber.
    const std::string value_alphabet = "0123456789+-.9 a";
    std::mt19937 rng(99);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    int fixed_width_checked = 0;
    for (int i = 0; i < 200000; ++i) {
        CFormatMask fm;
        const std::size_t mask_length = pick(9);
        for (std::size_t k = 0; k < mask_length; ++k) fm.mask += mask_alphabet[pick(mask_alphabet.size())];
        const std::size_t value_length = pick(12);
        for (std::size_t k = 0; k < value_length; ++k) fm.value += value_alphabet[pick(value_alphabet.size())];
        fm.comma = pick(3) == 0;
        fm.SetNullBlank(pick(2) == 0);
        if (pick(4) == 0) fm.replace_character = "#";

        // Preset text lets the checks below see that a refused call clears it.
        std::string text = "stale";
        const int result = fm.FormatValue(text);
        // Parses on a separate object so the kind does not depend on fm's state after formatting.
        const int kind = CFormatMask().Parse(fm.mask);
        ASSERT_TRUE(result == 0 || result == -1 || result == -2 || result == -3) << result;
        ASSERT_EQ(result == CFormatMask::kInvalidMask, kind == CFormatMask::kInvalidMask) << fm.mask;
        if (result == CFormatMask::kInvalidMask || result == CFormatMask::kNotANumber) {
            ASSERT_EQ(text, "") << fm.mask << " " << fm.value;
        }
        // Z positions drop zeros and commas add characters, so both are excluded; an empty value
        // is excluded because NullBlank may blank it.
        const bool fixed_width = kind == CFormatMask::kNumericMask &&
                                 fm.mask.find_first_of("Z,") == std::string::npos && !fm.comma && !fm.value.empty() &&
                                 result != CFormatMask::kNotANumber;
        if (fixed_width) {
            ++fixed_width_checked;
            // A mask ending in a point prints no point: "9." with "3.7" gives "4", one character
            // for two.
            ASSERT_EQ(text.size(), fm.mask.size() - (fm.mask.back() == '.' ? 1 : 0)) << fm.mask << " " << fm.value;
        }
        // No trial here sets right alignment or Reverse, so a cut character mask keeps the start
        // of the value, which makes the text a prefix of it.
        if (kind == CFormatMask::kCharacterMask) {
            ASSERT_LE(text.size(), fm.value.size());
            ASSERT_EQ(fm.value.compare(0, text.size(), text), 0) << fm.mask << " " << fm.value;
        }
    }
    // Over 1000 of the 200000 trials must reach the fixed-width check, so that it is not vacuous.
    EXPECT_GT(fixed_width_checked, 1000);
}

}  // namespace
}  // namespace fv
