#include "engine/automation/code128_escapes.h"

namespace fv {

namespace {

// The byte an escape of two characters after the backslash stands for, or
// 0 when the pair is no escape.
char EscapeByte(char kind, char which) {
    if (kind == 'F' && which >= '1' && which <= '4') return static_cast<char>(0xF0 + (which - '0'));
    if (kind == 'C' && which >= 'A' && which <= 'C') return static_cast<char>(0xCA + (which - 'A'));
    if (kind == 'S' && which == 'F') return static_cast<char>(0xCF);
    return 0;
}

}  // namespace

std::string DecodeCode128Escapes(std::string_view data) {
    if (data.empty() || data.front() != '\\') return std::string(data);
    std::string out;
    out.reserve(data.size());
    std::size_t i = 0;
    while (i < data.size()) {
        const char c = data[i];
        if (c != '\\') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < data.size() && data[i + 1] == '\\') {
            out += '\\';
            i += 2;
            continue;
        }
        if (i + 2 < data.size()) {
            if (const char byte = EscapeByte(data[i + 1], data[i + 2])) {
                out += byte;
                i += 3;
                continue;
            }
        }
        out += '\\';  // not an escape: the next character is an ordinary one
        ++i;
    }
    return out;
}

}  // namespace fv
