#include "engine/model/core/csv_splitter.h"

#include <algorithm>

namespace fv {
namespace {

// The byte length of the UTF-8 character starting with `lead` (1 for a byte
// that starts none, so that scanning always moves on).
std::size_t CharLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

std::size_t CharLengthAt(std::string_view s, std::size_t pos) {
    return std::min(CharLength(static_cast<unsigned char>(s[pos])), s.size() - pos);
}

}  // namespace

void FreeCsvFields(std::vector<CCsvField>& fields) { fields.clear(); }

bool CCsvSplitter::SetSeparator(std::string_view separator) {
    if (separator.empty() || CharLengthAt(separator, 0) != separator.size()) return false;
    if (separator == "\"" || separator == "\\") return false;
    separator_ = std::string(separator);
    return true;
}

void CCsvSplitter::AddField(std::int32_t quoted, std::string text) { fields_.push_back({quoted, std::move(text)}); }

int CCsvSplitter::Split(std::string_view line) {
    FreeCsvFields(fields_);
    if (line.empty()) return 0;

    // Every special character is ASCII or a whole UTF-8 character, and UTF-8
    // never hides one inside another character, so searching bytes is exact.
    std::string current;
    bool in_quotes = false;
    bool after_quote = false;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t at_separator = line.find(separator_, pos);
        const std::size_t at_special = std::min(at_separator, line.find_first_of("\"\\", pos));
        if (at_special == std::string_view::npos) {
            if (!after_quote) {
                current.append(line.substr(pos));
                AddField(in_quotes ? 1 : 0, std::move(current));
            }
            return static_cast<int>(fields_.size());
        }
        const std::string_view before = line.substr(pos, at_special - pos);

        if (after_quote) {  // only a separator may follow a closing quote
            if (at_special != at_separator) return 0;
            pos = at_special + separator_.size();
            after_quote = false;
            current.clear();
            continue;
        }
        if (at_special == at_separator) {
            current.append(before);
            if (in_quotes) {
                current.append(separator_);
            } else {
                AddField(0, std::move(current));
                current.clear();
            }
            pos = at_special + separator_.size();
            continue;
        }
        if (line[at_special] == '\\') {
            current.append(before);
            const std::size_t next = at_special + 1;
            if (next >= line.size()) {  // a backslash at the very end
                current += '\0';
                pos = line.size();
                continue;
            }
            const std::size_t length = CharLengthAt(line, next);
            switch (line[next]) {
            case 'r': current += '\r'; break;
            case 'n': current += '\n'; break;
            case 't': current += '\t'; break;
            case '0': current += '\0'; break;
            default: current.append(line.substr(next, length)); break;
            }
            pos = next + length;
            continue;
        }
        if (!in_quotes) {  // an opening quote: what came before it is dropped
            current.clear();
            in_quotes = true;
            pos += CharLengthAt(line, pos);
            continue;
        }
        current.append(before);  // the closing quote
        pos = at_special + 1;
        AddField(1, std::move(current));
        current.clear();
        after_quote = true;
        in_quotes = false;
    }
}

}  // namespace fv
