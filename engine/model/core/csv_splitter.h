#pragma once
// CCsvSplitter: splits one line into fields separated by a one-character
// separator, with double-quoted fields and backslash escapes (\r \n \t \0,
// and any other character for itself, so \" is a quote and \\ a backslash).
// Used for list-cell addresses ("3:2:Hello" with ":"), list fields
// filled from one text, value lists of the XML interchange reader, and the
// form's editor-version text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fv {

struct CCsvField {
    std::int32_t quoted = 0;  // 1 when closed by a quote (or still open at the end)
    std::string text;
};

// Deletes every field record and empties the array.
void FreeCsvFields(std::vector<CCsvField>& fields);

class CCsvSplitter {
public:
    CCsvSplitter() = default;
    ~CCsvSplitter() { FreeCsvFields(fields_); }

    // Exactly one character, neither the double quote nor the backslash;
    // anything else is refused and the separator stays.
    bool SetSeparator(std::string_view separator);
    const std::string& GetSeparator() const { return separator_; }

    // The number of fields; 0 for an empty line, and for a line in which a
    // closing quote is followed by anything but the separator (the fields
    // found before that stay in the array). Two quotes in a row are not an
    // escape. An opening quote that is never closed makes the rest of the
    // line the last field.
    int Split(std::string_view line);
    void AddField(std::int32_t quoted, std::string text);

    const std::vector<CCsvField>& Fields() const { return fields_; }
    std::size_t GetCount() const { return fields_.size(); }
    const CCsvField& GetField(std::size_t index) const { return fields_.at(index); }

private:
    std::vector<CCsvField> fields_;
    std::string separator_ = ",";
};

}  // namespace fv
