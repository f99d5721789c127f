#include "platform/text/cp932_print.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>

#include "platform/text/cp932.h"
#include "platform/text/cp932_spelling.h"
#include "platform/text/utf16.h"
#include "platform/text/utf8.h"

namespace platform::text {

namespace {

[[noreturn]] void throw_unicode_failure(const char* step, UErrorCode status) {
    throw TextError(std::string("Unicode services failed to ") + step + ": " + u_errorName(status));
}

// Whether every character of the text has a code-page-932 form; false for
// malformed UTF-8.
bool all_in_code_page(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
            ++pos;
            continue;
        }
        std::size_t length = 0;
        const char32_t c = detail::decode_utf8(utf8, pos, length);
        if (length == 0 || !cp932_has(c)) return false;
        pos += length;
    }
    return true;
}

bool all_in_code_page(std::u32string_view characters) {
    return std::all_of(characters.begin(), characters.end(), [](char32_t c) { return cp932_has(c); });
}

std::u32string code_points(std::string_view utf8) {
    std::u32string out;
    for (std::size_t pos = 0; pos < utf8.size();) out += next_code_point(utf8, pos);
    return out;
}

// The canonical composition (NFC) of one visible character.
std::u32string composed(std::string_view cluster) {
    static const UNormalizer2* const nfc = [] {
        UErrorCode status = U_ZERO_ERROR;
        const UNormalizer2* n = unorm2_getNFCInstance(&status);
        if (U_FAILURE(status)) throw_unicode_failure("load the composition", status);
        return n;
    }();
    const std::u16string units = utf8_to_utf16(cluster);
    // A few characters compose into longer spellings: asked once more with
    // the room the first answer names.
    std::u16string out(units.size() + 8, u'\0');
    for (int attempt = 0;; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = unorm2_normalize(nfc, units.data(), static_cast<int32_t>(units.size()), out.data(),
                                           static_cast<int32_t>(out.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR && attempt == 0) {
            out.assign(static_cast<std::size_t>(n), u'\0');
            continue;
        }
        if (U_FAILURE(status)) throw_unicode_failure("compose a character", status);
        out.resize(static_cast<std::size_t>(n));
        return code_points(utf16_to_utf8(out));
    }
}

// Calls `visit(cluster)` for each visible character of a well-formed UTF-8
// text, in order.
template <class Visit>
void for_each_cluster(std::string_view utf8, Visit visit) {
    // One iterator per thread, made once: making one reads its rules.
    struct Closer {
        void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
    };
    thread_local const std::unique_ptr<UBreakIterator, Closer> clusters = [] {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* iterator = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
        if (U_FAILURE(status)) throw_unicode_failure("find the characters of a text", status);
        return std::unique_ptr<UBreakIterator, Closer>(iterator);
    }();
    UErrorCode status = U_ZERO_ERROR;
    UText text = UTEXT_INITIALIZER;
    utext_openUTF8(&text, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
    ubrk_setUText(clusters.get(), &text, &status);
    if (U_FAILURE(status)) {
        utext_close(&text);
        throw_unicode_failure("find the characters of a text", status);
    }
    // The iterator keeps a copy of the text's handle; the bytes stay the caller's.
    utext_close(&text);
    for (int32_t start = ubrk_first(clusters.get()), end = ubrk_next(clusters.get()); end != UBRK_DONE;
         start = end, end = ubrk_next(clusters.get())) {
        visit(utf8.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    }
}

// What of a visible character prints, in the code page's spellings and
// without the invisible characters.
std::u32string printed_part(std::u32string_view characters) {
    std::u32string out;
    for (char32_t c : characters) {
        if (is_invisible_character(c)) continue;
        out += cp932_printed_spelling(c);
    }
    return out;
}

// Calls `kept(characters)` for each visible character that prints as
// itself (as the code page has it) and `stood_in(cluster)` for each that
// prints as a stand-in; a character of invisible ones only is neither.
template <class Kept, class StoodIn>
void for_each_printed(std::string_view utf8, Kept kept, StoodIn stood_in) {
    std::string valid;
    if (!all_in_code_page(utf8)) {
        for (std::size_t pos = 0; pos < utf8.size();)
            append_utf8(valid, next_code_point(utf8, pos, Malformed::Replace));
        utf8 = valid;
    }
    for_each_cluster(utf8, [&](std::string_view cluster) {
        std::u32string part = printed_part(code_points(cluster));
        if (part.empty()) return;
        if (!all_in_code_page(part)) part = printed_part(composed(cluster));
        if (all_in_code_page(part))
            kept(part);
        else
            stood_in(cluster);
    });
}

}  // namespace

bool is_invisible_character(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT) != 0;
}

std::string cp932_composed(std::string_view utf8) {
    if (all_in_code_page(utf8)) return std::string(utf8);
    (void)code_points(utf8);  // malformed UTF-8 throws here
    std::string out;
    out.reserve(utf8.size());
    for_each_cluster(utf8, [&](std::string_view cluster) {
        const std::u32string whole = all_in_code_page(cluster) ? std::u32string() : composed(cluster);
        if (whole.empty() || !all_in_code_page(whole)) {
            out += cluster;
            return;
        }
        for (char32_t c : whole) append_utf8(out, c);
    });
    return out;
}

std::string cp932_printed(std::string_view utf8) {
    if (all_in_code_page(utf8)) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for_each_printed(
        utf8,
        [&](std::u32string_view characters) {
            for (char32_t c : characters) append_utf8(out, c);
        },
        [&](std::string_view) { out += kStandIn; });
    return out;
}

std::vector<std::string> cp932_stand_ins(std::string_view utf8) {
    std::vector<std::string> stand_ins;
    if (all_in_code_page(utf8)) return stand_ins;
    for_each_printed(
        utf8, [](std::u32string_view) {},
        [&](std::string_view cluster) {
            if (std::find(stand_ins.begin(), stand_ins.end(), cluster) == stand_ins.end())
                stand_ins.emplace_back(cluster);
        });
    return stand_ins;
}

}  // namespace platform::text
