/*
 * Splits a CSV line by jumping to the next special character and acting on it. The plain run
 * before that character goes into the current field. The flags quoted and after_quoted, and the
 * partly built field, carry across steps. fields_ is cleared at the start, so each call holds only
 * its own line's fields.
 */
#include "engine/automation/join_csv_fields.h"

namespace fv {
namespace {

// The characters the scan stops at: the three separators, the double quote and the backslash.
constexpr std::string_view kSpecial = ", \t\"\\";

bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t'; }

// What an escape inside a quoted field stands for.
std::string_view Escaped(char c) {
    switch (c) {
    case '"': return "\"";
    case 'n': return "\r\n";
    case 't': return "\r\t";
    case '\\': return "\\";
    default: return {};
    }
}

}  // namespace

int CJoinCsvFields::CheckSeparator(char found, int separator_type) {
    switch (separator_type) {
    case 1: return found == ',' ? 0 : kSeparatorError;
    case 2: return found == ' ' ? 0 : kSeparatorError;
    case 3: return found == '\t' ? 0 : kSeparatorError;
    default: return 0;
    }
}

int CJoinCsvFields::ParseLine(std::string_view line, int separator_type) {
    fields_.clear();
    std::string current;
    bool quoted = false;        // inside a quoted field
    bool after_quoted = false;  // the last field was a quoted one
    std::string_view rest = line;
    for (;;) {
        const std::size_t p = rest.find_first_of(kSpecial);
        if (p == std::string_view::npos) {
            // The last field; an unfinished quoted one keeps all its text.
            std::string last = current + std::string(rest);
            if (!last.empty()) fields_.push_back(std::move(last));
            return static_cast<int>(fields_.size());
        }
        const char found = rest[p];
        // Only the next special character after a closing quote is checked. Text after the quote
        // with no further special character reaches the end-of-line branch first and becomes the
        // last field unchecked.
        if (after_quoted) {
            if (CheckSeparator(found, separator_type) != 0) {
                fields_.clear();
                return kSeparatorError;
            }
            after_quoted = false;
        }
        // Outside quotes, a separator ends a field only when text precedes it, so runs of
        // separators add nothing. Example: "\"x y\",z" with type 1 gives the two fields x y and z.
        if (IsSeparator(found)) {
            if (quoted) {
                current.append(rest.substr(0, p + 1));
            } else if (p > 0 || !current.empty()) {
                fields_.push_back(current + std::string(rest.substr(0, p)));
                current.clear();
            }
            rest.remove_prefix(p + 1);
        } else if (found == '"') {
            if (quoted) {
                fields_.push_back(current + std::string(rest.substr(0, p)));
                current.clear();
                quoted = false;
                after_quoted = true;
            } else if (p == 0 && current.empty()) {
                // A quote opens a quoted field only at the field's very start, and the quote
                // itself is not kept.
                quoted = true;
            } else {
                current.append(rest.substr(0, p + 1));  // a quote inside a field is text
            }
            rest.remove_prefix(p + 1);
        } else {  // backslash
            if (quoted) {
                current.append(rest.substr(0, p));
                // A backslash at the very end of the line is dropped alone.
                if (p + 1 < rest.size()) {
                    current.append(Escaped(rest[p + 1]));
                    rest.remove_prefix(p + 2);
                } else {
                    rest.remove_prefix(p + 1);
                }
            } else {
                current.append(rest.substr(0, p + 1));  // a backslash outside quotes is text
                rest.remove_prefix(p + 1);
            }
        }
    }
}

}  // namespace fv
