#include "app/relay/j_code_list_marks.h"

#include "app/core/value_routines.h"

namespace orvane::relay {

int J_Code_List_Mark(const std::vector<std::string>& codes, std::string_view field_text) {
    const Value text{std::string(field_text)};
    if (Is_Blank(text)) return 0;
    const std::int64_t wanted = To_Long(text);
    int marked = 0;
    for (std::size_t r = 0; r < codes.size(); ++r)
        if (To_Long(Value{codes[r]}) == wanted) marked = static_cast<int>(r) + 1;
    return marked;
}

int J_Code_List_Move(int current, int row_count, bool down) {
    if (down) return current < row_count ? current + 1 : current;
    return current > 1 ? current - 1 : current;
}

}  // namespace orvane::relay
