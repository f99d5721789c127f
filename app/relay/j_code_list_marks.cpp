/*
 * Finds and moves a code list's current row, comparing codes as numbers so that "007" in a field
 * marks the row coded "7".
 */
#include "app/relay/j_code_list_marks.h"

#include "app/core/values/value_routines.h"

namespace orvane::relay {

bool J_Code_Equal(std::string_view code, std::string_view field_text) {
    const Value text{std::string(field_text)};
    if (Is_Blank(text)) return false;
    return To_Long(Value{std::string(code)}) == To_Long(text);
}

int J_Code_List_Mark(const std::vector<std::string>& codes, std::string_view field_text) {
    int marked = 0;
    for (std::size_t r = 0; r < codes.size(); ++r)
        if (J_Code_Equal(codes[r], field_text)) marked = static_cast<int>(r) + 1;
    return marked;
}

int J_Code_List_Move(int current, int row_count, bool down) {
    // With row_count 0, Down from 0 also stays at 0.
    if (down) return current < row_count ? current + 1 : current;
    return current > 1 ? current - 1 : current;
}

}  // namespace orvane::relay
