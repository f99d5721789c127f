#include "app/core/messages/shop_text.h"

#include <algorithm>

namespace orvane {

namespace {

bool ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Inside a name the shop knows: "Zip.mdb", "M_ZIP", "OldDATA.mdb-received".
bool name_character(char c) { return ascii_letter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-'; }

// A path of this machine ("/home/…/Zip.mdb") or two English words with nothing but spaces
// and signs between them ("disk image", "file: /…"): a library's or the
// system's words, which a sentence of the program's may have taken in.
// The program's own texts put names only between Japanese words (a
// registry key, "HKEY_CURRENT_USER\Software\…\Mail", is such a name).
bool has_foreign_words(const std::string& text) {
    bool after_word = false, spaced = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '/' && (ascii_letter(next) || next == '.' || next == '_' || next == '~')) return true;
        if ((c & 0x80) != 0) {
            after_word = spaced = false;
        } else if (ascii_letter(c)) {
            if (after_word && spaced) return true;
            while (i + 1 < text.size() && name_character(text[i + 1])) ++i;
            after_word = true;
            spaced = false;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            spaced = true;
        }
    }
    return false;
}

}  // namespace

// Libraries describe their failures in plain ASCII English.
bool Is_Shop_Text(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; }) && !has_foreign_words(text);
}

}  // namespace orvane
