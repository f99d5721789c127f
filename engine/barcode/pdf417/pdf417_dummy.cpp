/*
 * Builds the dummy buffer a symbol is sized on. The record's settings are checked first; only then
 * is the old buffer freed and a new one of DummyLength bytes plus a closing zero filled, either
 * from DummyText or by repeating a fixed pattern.
 */
#include "engine/barcode/pdf417/pdf417_dummy.h"

#include <cstring>
#include <new>
#include <string_view>

namespace fv {
namespace {

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";
// "あいうえおかきくけこ" in code page 932.
constexpr std::string_view kKana = "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab\x82\xad\x82\xaf\x82\xb1";

void Repeat(std::string_view pattern, char* out, int length) {
    for (int i = 0; i < length; ++i) out[i] = pattern[static_cast<std::size_t>(i) % pattern.size()];
}

}  // namespace

int MakePdfDummy(FvPdfParam& r, bool text_allowed) {
    // Only DummyPattern 0 in the current layout copies DummyText; in the older layout DummyPattern
    // 0 falls back to kind 1, letters.
    const bool from_text = r.DummyPattern == 0 && text_allowed;
    int kind = r.DummyPattern == 0 ? 1 : r.DummyKind;
    int length = r.DummyLength;
    if (from_text) {
        // strnlen stops one past the limit, so any longer text measures 1851 and is refused with
        // -11 without reading further.
        length = r.DummyText != nullptr ? static_cast<int>(strnlen(r.DummyText, kPdfDummyLetterLimit + 1)) : 0;
        if (length < 1 || length > kPdfDummyLetterLimit) return -11;
        r.DummyLength = length;
    } else {
        if (kind < 1 || kind > 3) return -10;
        const int limit = kind == 1 ? kPdfDummyLetterLimit : kind == 2 ? kPdfDummyDigitLimit : kPdfDummyKanaLimit;
        if (length < 1 || length > limit) return -11;
    }
    // Every check comes before this point, so a refused call leaves the previous buffer in place.
    FreePdfDummy(r);
    char* buffer = new (std::nothrow) char[static_cast<std::size_t>(length) + 1];
    if (buffer == nullptr) return -1;
    if (from_text) {
        std::memcpy(buffer, r.DummyText, static_cast<std::size_t>(length));
    } else if (kind == 3) {
        // Whole characters only; an odd length ends with the digit 0.
        Repeat(kKana, buffer, length & ~1);
        // For length 7, six bytes come from the pattern and byte 6 becomes '0'.
        if (length % 2 != 0) buffer[length - 1] = '0';
    } else {
        // Repeat wraps its index around the pattern, so 30 letters give A to Z followed by ABCD.
        Repeat(kind == 1 ? kLetters : kDigits, buffer, length);
    }
    buffer[length] = '\0';
    r.DummyBuffer = buffer;
    return 0;
}

void FreePdfDummy(FvPdfParam& r) {
    delete[] r.DummyBuffer;
    r.DummyBuffer = nullptr;
}

}  // namespace fv
