#pragma once
// The item stream of the relay member list member.csv (code page 932, no
// header line, 21 items a member). Items are separated by commas or line
// breaks, so a member may run over several lines and a line may hold the
// end of one member and the start of the next. An item in double quotes may
// hold commas and line breaks; the quotes are not part of it. Spaces around
// an unquoted item are dropped. Blank lines separate nothing and give no
// item.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvane {

// A file that cannot be read as items: an opening quote that is never
// closed, or bytes that are no code-page-932 character. Carries the line on
// which the item began, or where the bad bytes stand.
class Meibo_Item_Error : public std::runtime_error {
public:
    Meibo_Item_Error(const std::string& what, int line) : std::runtime_error(what), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

class Meibo_Item_Reader {
public:
    // The file's bytes; they must outlive the reader.
    explicit Meibo_Item_Reader(std::string_view bytes) : bytes_(bytes) {}

    // The next item in UTF-8, or nothing at the end of the file.
    std::optional<std::string> next();
    // The line (from 1) on which the last item returned began.
    int line() const { return item_line_; }
    // Whether the last item returned ended its line: a line break or the
    // end of the file follows it, not a comma.
    bool ended_line() const { return ended_line_; }

private:
    void skip_blank_lines();
    std::string quoted();
    std::string unquoted();
    void end_of_item();
    void require_cp932(const std::string& raw) const;

    std::string_view bytes_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int item_line_ = 0;
    // After a comma an item follows even when the line ends.
    bool item_due_ = false;
    bool ended_line_ = false;
};

}  // namespace orvane
