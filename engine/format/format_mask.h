#pragma once
// CFormatMask: the one value formatter of the engine. A data field, a list
// cell or an automation object fills in its mask settings and its value, asks
// FormatValue for the text to print, and drops the object again.
//
// Numeric masks ("ZZZ9", "BB9.99", "***.**", "9999") place digits, blank or
// drop leading zeros, protect with "*", round half up, add a sign, thousands
// commas, texts before and after, and a replacement for numbers that do not
// fit. Character masks ("XXX", "AAAA", "NN", "ＫＫ") only limit how much of a
// text is kept, counted in character widths: a full-width character is one
// whose code-page-932 form starts with a lead byte. A formatted number is
// never cut by a character mask.
//
// All texts are UTF-8; widths are counted in code page 932. A value's digits
// are kept as digits, so integer and decimal parts of any length are exact.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fv {

class CFormatMask {
public:
    // Parse results.
    static constexpr int kInvalidMask = -1;
    static constexpr int kNumericMask = 1;
    static constexpr int kCharacterMask = 2;
    // FormatValue results besides kInvalidMask. Callers treat kCutToFit as
    // success: the text holds the cut value or the replacement.
    static constexpr int kFormatted = 0;
    static constexpr int kNotANumber = -2;
    static constexpr int kCutToFit = -3;

    // Field alignments; right alignment keeps the rightmost characters of a
    // character mask.
    static constexpr std::int32_t kAlignLeft = 1;
    static constexpr std::int32_t kAlignRight = 2;
    static constexpr std::int32_t kAlignCentre = 3;
    static constexpr std::int32_t kAlignEven = 4;

    // Longest mask accepted, in code-page-932 bytes.
    static constexpr std::size_t kMaxMaskLength = 1024;

    // Settings the owner fills in before formatting.
    std::string mask;
    std::int32_t alignment = kAlignLeft;
    std::int32_t character_ratio = 0;  // 0: full-width is 2 halves; otherwise 3 halves
    std::string replace_character;     // repeated over a number that does not fit
    std::string before_string;
    std::string after_string;
    bool comma = false;  // thousands commas for numeric masks
    std::string value;
    bool reverse = false;  // keep the rightmost characters

    // Whether an empty value formats as an empty text (off: as 0).
    void SetNullBlank(bool null_blank) { null_blank_ = null_blank; }
    bool GetNullBlank() const { return null_blank_; }

    // The kind of a mask, after upper-casing it: kNumericMask, kCharacterMask
    // or kInvalidMask (also for an empty mask and one longer than
    // kMaxMaskLength). Usable on its own to ask whether a mask is numeric.
    // A numeric mask may be written with its thousands commas between
    // integer positions ("ZZZ,ZZ9"): it groups as with `comma` set.
    int Parse(std::string_view mask_text);

    // Formats `value` through `mask` into `text`: kFormatted; kInvalidMask or
    // kNotANumber with an empty text; kCutToFit when the number did not fit
    // (cut, or replaced when a replacement is set) or a character mask cut
    // the text.
    int FormatValue(std::string& text);

private:
    enum class CharClass { A, N, X, K };

    int FormatNumber(std::string& text) const;
    int FormatCharacters(std::string& text) const;

    // What Parse found.
    std::string integer_mask_;     // numeric: positions before the point
    std::string decimal_mask_;     // numeric: positions after it (may be empty)
    std::size_t mask_length_ = 0;  // character: number of mask characters
    CharClass char_class_ = CharClass::X;
    bool written_commas_ = false;  // numeric: the mask held its commas ("ZZZ,ZZ9")
    bool null_blank_ = false;
};

// Inserts thousands commas into the integer part of an unformatted value
// ("1234567.5" -> "1,234,567.5"); a leading sign stays in front of the
// digits. Answers the new length in bytes.
std::size_t InsertValueCommas(std::string& value_text);

}  // namespace fv
