/*
 * Checks that the code masters named by a customer's row still hold its codes.
 * Tokuisaki_Codes_Checked_At_Open notes, as the screen opens, whether a shown pattern is already
 * gone. Tokuisaki_Codes_Refuse_Gone, called during the save, looks each code up again through
 * Master_Get and throws Master_Refused for the first one missing.
 */
#include "app/masters/tokuisaki_codes.h"

#include <string>
#include <string_view>

#include "app/core/data/master_lookup.h"
#include "app/core/messages/changed_since.h"
#include "app/masters/master_refused.h"

namespace orvane {

namespace {

struct Code_Field {
    std::string_view kind;   // Master_Get's
    std::string_view name;   // what the shop calls it
    std::string_view field;  // where the screens hold it
};

// The order of the calls below (KSHOHO, SKHOHO, SIME, pattern) decides which field is named when
// several codes are gone.
constexpr Code_Field Kshoho{"KSHOHO", "回収方法", "In_KSHOHO"}, Skhoho{"SKHOHO", "請求方法", "In_SKHOHO"},
    Sime{"SIME", "締日", "In_SIME"}, Pattern{"NOHINSHO", "納品書パターン", "In_NOHINSHO"};

void refuse_if_gone(const Code_Field& c, std::int64_t code) {
    if (Master_Get(c.kind, Value(code))) return;
    // A closing day is not deleted but no longer offered.
    throw Master_Refused(
        Code_Changed_Since_Message(c.name, std::to_string(code), "登録", c.kind == "SIME" ? "変更" : "削除"),
        std::string(c.field));
}

}  // namespace

Tokuisaki_Codes_Checked Tokuisaki_Codes_Checked_At_Open(bool pattern_shown, std::int64_t ptnno) {
    Tokuisaki_Codes_Checked checked{pattern_shown, std::nullopt};
    if (pattern_shown && !Master_Get(Pattern.kind, Value(ptnno))) checked.pattern_gone_at_open = ptnno;
    return checked;
}

void Tokuisaki_Codes_Refuse_Gone(std::int64_t kshoho, std::int64_t skhoho, std::int64_t sime, std::int64_t ptnno,
                                 const Tokuisaki_Codes_Checked& checked) {
    refuse_if_gone(Kshoho, kshoho);
    refuse_if_gone(Skhoho, skhoho);
    refuse_if_gone(Sime, sime);
    // Example: a screen that opened with pattern 3 already gone and saves 3 again is not refused,
    // since 3 equals the noted value; changed to 5, pattern 5 is looked up; with nothing noted,
    // any shown pattern is looked up.
    if (checked.pattern_shown && checked.pattern_gone_at_open != ptnno) refuse_if_gone(Pattern, ptnno);
}

}  // namespace orvane
