#include "platform/text/width.h"

#include <array>
#include <string_view>

#include "platform/text/cp932_print.h"
#include "platform/text/utf8.h"

namespace platform::text {

namespace {

constexpr char32_t kIdeographicSpace = 0x3000;
constexpr char32_t kFullwidthOffset = 0xFF01 - 0x21;  // ！ - !
constexpr char32_t kVoicedMark = 0xFF9E;              // ﾞ
constexpr char32_t kSemiVoicedMark = 0xFF9F;          // ﾟ
constexpr char32_t kFirstHalfwidth = 0xFF61;          // ｡
constexpr char32_t kLastHalfwidth = 0xFF9F;           // ﾟ

// The full-width form of each half-width character U+FF61-U+FF9F.
constexpr char16_t kFullOfHalf[kLastHalfwidth - kFirstHalfwidth + 1] = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ', u'ョ', u'ッ', u'ー',
    u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ', u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ',
    u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ', u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', u'ミ',
    u'ム', u'メ', u'モ', u'ヤ', u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜',
};

// Katakana that take the voiced or semi-voiced mark; in Unicode the voiced
// form follows the plain one (カ, ガ) and the semi-voiced one that (ハ, バ, パ).
constexpr std::u16string_view kTakeVoicedMark = u"カキクケコサシスセソタチツテトハヒフヘホ";
constexpr std::u16string_view kTakeSemiVoicedMark = u"ハヒフヘホ";

constexpr bool takes(std::u16string_view set, char32_t full) {
    return full <= 0xFFFF && set.find(static_cast<char16_t>(full)) != std::u16string_view::npos;
}

// Half-width form of a character of U+3000-U+30FF: one or two characters
// (a voiced katakana becomes its plain form and the mark), or none.
struct Narrow {
    char16_t first = 0;
    char16_t second = 0;
};

constexpr std::array<Narrow, 0x100> build_narrow_table() {
    std::array<Narrow, 0x100> table{};
    const auto at = [&](char32_t full) -> Narrow& { return table[full - 0x3000]; };
    for (char32_t half = kFirstHalfwidth; half <= kLastHalfwidth; ++half)
        at(kFullOfHalf[half - kFirstHalfwidth]).first = static_cast<char16_t>(half);
    for (char32_t half = kFirstHalfwidth; half <= kLastHalfwidth; ++half) {
        const char32_t full = kFullOfHalf[half - kFirstHalfwidth];
        if (takes(kTakeVoicedMark, full))
            at(full + 1) = {static_cast<char16_t>(half), static_cast<char16_t>(kVoicedMark)};
        if (takes(kTakeSemiVoicedMark, full))
            at(full + 2) = {static_cast<char16_t>(half), static_cast<char16_t>(kSemiVoicedMark)};
    }
    at(u'ヴ') = {u'ｳ', static_cast<char16_t>(kVoicedMark)};
    // ヷ and ヺ have no code-page-932 form, their half-width spellings do.
    at(u'ヷ') = {u'ﾜ', static_cast<char16_t>(kVoicedMark)};
    at(u'ヺ') = {u'ｦ', static_cast<char16_t>(kVoicedMark)};
    // The combining marks of decomposed text.
    at(0x3099).first = static_cast<char16_t>(kVoicedMark);
    at(0x309A).first = static_cast<char16_t>(kSemiVoicedMark);
    at(kIdeographicSpace).first = u' ';
    // The JIS wave dash, which input methods write for "～".
    at(0x301C).first = u'~';
    return table;
}

constexpr auto kNarrowTable = build_narrow_table();

// Yen sign: code page 932 has it in both widths, "￥" (0x818F) and the byte
// 0x5C, which Japanese Windows shows as a yen sign. In UTF-8 that half-width
// yen is U+00A5 (which to_cp932 writes as 0x5C), so "￥" <-> "¥" keeps both
// the narrow byte form and the meaning on Linux screens, where U+005C is drawn
// as a backslash; the backslash pairs with its own full-width form "＼".
constexpr char32_t kYen = 0x00A5;
constexpr char32_t kFullwidthYen = 0xFFE5;

void append_narrow(std::string& out, char32_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E) {
        out += static_cast<char>(c - kFullwidthOffset);
    } else if (c >= 0x3000 && c <= 0x30FF && kNarrowTable[c - 0x3000].first != 0) {
        const Narrow& n = kNarrowTable[c - 0x3000];
        append_utf8(out, n.first);
        if (n.second != 0) append_utf8(out, n.second);
    } else if (c == kFullwidthYen) {
        append_utf8(out, kYen);
    } else if (c == 0x2212) {  // the JIS minus, written for "－"
        out += '-';
    } else {
        append_utf8(out, c);
    }
}

// Full-width form of a half-width katakana followed by `mark` (ﾞ or ﾟ), or 0
// when the pair has no single character in code page 932.
constexpr char32_t compose(char32_t full, char32_t mark) {
    if (mark == kVoicedMark) {
        if (full == u'ウ') return u'ヴ';
        return takes(kTakeVoicedMark, full) ? full + 1 : 0;
    }
    if (mark == kSemiVoicedMark) return takes(kTakeSemiVoicedMark, full) ? full + 2 : 0;
    return 0;
}

}  // namespace

std::string to_narrow(std::string_view given) {
    // Composed first: a base whose mark comes apart ("か" U+3099) would
    // otherwise keep its full width beside a half-width mark ("かﾞ").
    const std::string composed = cp932_composed(given);
    const std::string_view utf8 = composed;
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) append_narrow(out, next_code_point(utf8, pos));
    return out;
}

std::string to_wide(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() * 3);
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t c = next_code_point(utf8, pos);
        if (c == u' ') {
            append_utf8(out, kIdeographicSpace);
        } else if (c > 0x20 && c < 0x7F) {
            append_utf8(out, c + kFullwidthOffset);
        } else if (c == kYen) {
            append_utf8(out, kFullwidthYen);
        } else if (c >= kFirstHalfwidth && c <= kLastHalfwidth) {
            const char32_t full = kFullOfHalf[c - kFirstHalfwidth];
            std::size_t after = pos;
            const char32_t mark = after < utf8.size() ? next_code_point(utf8, after) : 0;
            const char32_t composed = compose(full, mark);
            append_utf8(out, composed != 0 ? composed : full);
            if (composed != 0) pos = after;
        } else {
            append_utf8(out, c);
        }
    }
    return out;
}

}  // namespace platform::text
