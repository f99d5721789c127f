/*
 * Builds the screen's five fixed code tables and looks up a code's name by its numeric value.
 */
#include "app/relay/j_code_tables.h"

#include <string>

#include "app/core/values/value_routines.h"

namespace orvane::relay {

J_Code_Tables J_Code_Tables_Init() {
    return {
        {{"1", "男性"}, {"2", "女性"}, {"3", "法人"}, {"4", "その他"}},
        {{"1", "～１０代"},
         {"2", "２０代"},
         {"3", "３０代"},
         {"4", "４０代"},
         {"5", "５０代"},
         {"6", "～６０代"},
         {"999", "不明"}},
        {{"0", "希望"}, {"1", "不要"}},
        {{"1", "郵送"}, {"2", "FAX"}, {"999", "不要"}},
        {{"1", "ｶｰﾄﾞ"}, {"2", "名札"}, {"3", "木札"}, {"4", "ｶｰﾄﾞ・名札"}, {"5", "ｶｰﾄﾞ・木札"}, {"999", "その他"}},
    };
}

std::string J_Code_Name(const J_Code_Table& table, std::string_view text) {
    const Value value{std::string(text)};
    // Is_Numeric is checked before To_Long. Otherwise a text that is no number would read as 0 and
    // match the completion-mail row coded "0". Row codes are read as numbers too, so "01" finds
    // code "1".
    if (Is_Blank(value) || !Is_Numeric(value)) return {};
    const std::int64_t code = To_Long(value);
    for (const J_Code_Row& row : table)
        if (To_Long(Value{row.code}) == code) return row.name;
    return {};
}

}  // namespace orvane::relay
