#include "platform/text/cp932_spelling.h"

#include <array>

namespace platform::text {

namespace {

struct Spelling {
    char32_t target;
    std::array<char32_t, 4> alternatives;  // 0: an empty slot
};

// Searched in this order; the first row that lists a character wins.
constexpr std::array<Spelling, 7> kSpellings{{
    {U'\u30FB', {U'\u00B7', U'\u2022', U'\u2219', U'\u22C5'}},  // katakana middle dot
    {U'\uFF0D', {U'\u2212', 0, 0, 0}},                          // full-width hyphen-minus
    {U'\u2015', {U'\u2012', U'\u2013', U'\u2014', 0}},          // horizontal bar
    {U'\uFF5E', {U'\u301C', U'\u223C', U'\u223E', 0}},          // full-width tilde
    {U'\u2225', {U'\u2016', 0, 0, 0}},                          // parallel to
    {U'\uFF5C', {U'\u2223', 0, 0, 0}},                          // full-width vertical line
    {U'\u25EF', {U'\u20DD', 0, 0, 0}},                          // large circle
}};

}  // namespace

char32_t cp932_spelling(char32_t c) {
    if (c < 0x00B7) return c;  // below every alternative
    for (const Spelling& row : kSpellings)
        for (const char32_t alternative : row.alternatives)
            if (alternative != 0 && alternative == c) return row.target;
    return c;
}

char32_t cp932_printed_spelling(char32_t c) {
    switch (c) {
    case U'\u00A0':  // no-break space
    case U'\u2007':  // figure space
    case U'\u202F':  // narrow no-break space
        return U' ';
    // What a phone number or postal code pasted from elsewhere holds: the
    // line-break rule is nothing on a printed form.
    case U'\u2011': return U'-';  // non-breaking hyphen
    default: return cp932_spelling(c);
    }
}

}  // namespace platform::text
