#pragma once
// CJoinCsvFields: the record parser of a form's CSV join. It splits one
// line of a CSV file into field values.
//
// Comma, space and tab all separate fields, whatever separator the host
// chose; runs of separators produce no empty fields. A double quote at the
// start of a field opens a quoted field, which keeps separators and takes
// backslash escapes: \" a quote, \n carriage return and line feed, \t
// carriage return and tab, \\ a backslash; any other escaped character is
// dropped with its backslash. After a closing quote the next separator must
// be the chosen one (type 1 comma, 2 space, 3 tab; any other type accepts
// anything), else the line is refused.
//
// Outside a quoted field a quote or a backslash inside a field is an
// ordinary character, and a quoted field still open at the end of the line
// keeps all its text: nothing of a line is silently dropped.

#include <string>
#include <string_view>
#include <vector>

namespace fv {

class CJoinCsvFields {
public:
    static constexpr int kSeparatorError = -2;

    // The number of fields of the line: 0 for an empty line (or one of
    // separators only), kSeparatorError when a quoted field is followed by
    // a separator other than the chosen one (the field list is then empty).
    int ParseLine(std::string_view line, int separator_type);
    // 0 when `found`, the character after a quoted field, is the separator
    // of `separator_type`; kSeparatorError otherwise.
    static int CheckSeparator(char found, int separator_type);

    const std::vector<std::string>& Fields() const { return fields_; }
    std::size_t GetCount() const { return fields_.size(); }
    void Clear() { fields_.clear(); }

private:
    std::vector<std::string> fields_;
};

}  // namespace fv
