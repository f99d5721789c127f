/*
 * Checks a slip screen before it is saved, field by field in a fixed order, and returns the first
 * failure with the field to focus. The common header, destination and customer checks come first.
 * A kind of 0 then takes the own-shop amount and line rules, and any other kind takes the relay
 * rules. Along the way the destination and customer modes are recorded in Slip_Save_Rec. A passing
 * result carries the masters read before those comparisons, so the save can compare them again.
 */
#include "app/slip_entry/slip_check.h"

#include <chrono>
#include <optional>
#include <string_view>

#include "app/core/accounting/money_range.h"
#include "app/core/data/database_paths.h"
#include "app/core/data/master_lookup.h"
#include "app/core/records/slip_records.h"
#include "app/core/records/system_records.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"
#include "app/slip_entry/jftd_meibo_name.h"
#include "app/slip_entry/slip_check_rules.h"

namespace orvane {

namespace db = platform::db;

namespace {

// The detail list shows five lines at a time.
constexpr int kRows = 5;

// 0 no code, 1 equal to the master, 2 differs, 3 not in the master.
int todoke_mode_of(const Slip_Fields& f) {
    if (Is_Blank(f.text("In_TDCD"))) return 0;
    static constexpr Field_Column_Pairs pairs = {{"In_TDNAME", "TDNAME"},
                                                 {"In_TDADDR", "TDADDR"},
                                                 {"In_TDTEL1", "TDTEL1"},
                                                 {"In_TDTEL2", "TDTEL2"},
                                                 {"In_TDTEL3", "TDTEL3"}};
    // The code is compared as a whole number; the first row found decides, and no row gives 3.
    for (const db::Row& row : Data_Db().query("SELECT * FROM M_TODOKE WHERE TDCD = ?", {To_Long(f.text("In_TDCD"))}))
        return Same_Texts(f, row, pairs) ? 1 : 2;
    return 3;
}

// As the destination, and 4 for a credit slip whose customer is blank or
// not in the master: that customer has to be registered.
int tokuisaki_mode_of(const Slip_Fields& f, bool credit) {
    // For a credit slip a blank code gives 4 at once, without a query.
    if (Is_Blank(f.text("In_CNCD"))) return credit ? 4 : 0;
    static constexpr Field_Column_Pairs pairs = {{"In_CNNAME", "TSNAME"},
                                                 {"In_CNADDR", "TSADDR"},
                                                 {"In_CNTEL1", "TSTEL1"},
                                                 {"In_CNTEL2", "TSTEL2"},
                                                 {"In_CNTEL3", "TSTEL3"}};
    for (const db::Row& row : Data_Db().query("SELECT * FROM M_TOKUISAKI WHERE TSCD = ?", {To_Long(f.text("In_CNCD"))}))
        return Same_Texts(f, row, pairs) ? 1 : 2;
    return credit ? 4 : 3;
}

// A stored amount beyond the money range is refused, whatever brought it
// into the field; `focus` names where it can be typed.
std::optional<Slip_Check_Result> money_rule(const Slip_Fields& f, std::string_view field, std::string_view focus) {
    // A field that Money_Of accepts passes; otherwise the failure focuses the field where the
    // amount can be typed.
    if (Money_Of(f.text(field))) return std::nullopt;
    return Check_Fail(Money_Range_Message, std::string(focus));
}

std::optional<Slip_Check_Result> own_shop_rules(const Slip_Fields& f, const Meisai_Array& lines, int top) {
    // The total must not be empty; after that the total, subtotal and tax are range-checked, and
    // each failure focuses the total.
    if (f.text("In_TOTAL").empty()) return Check_Fail("金額がありません。", "In_TOTAL");
    for (std::string_view total : {"In_TOTAL", "In_SHOKEI", "In_TAX"})
        if (auto r = money_rule(f, total, "In_TOTAL")) return r;
    if (lines.empty() || Trim_Text(lines[0].SHNAME).empty()) {
        Slip_Check_Result r = Check_Fail("明細１行目の品名がありません。", "In_SHNAME", 0);
        // Scrolls back to the first line only when the list is scrolled away from it.
        if (top > 0) r.scroll_to = 0;
        return r;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines are checked in order, range before codes, so the first failing line is reported.
        if (!Money_In_Range(lines[i].TANKA) || !Money_In_Range(lines[i].KIN))
            return Check_Line_Fail(Money_Range_Message, "In_TANKA", static_cast<std::int64_t>(i), top, lines);
        if (auto r = Line_Code_Rules(lines, i, top)) return r;
    }
    return std::nullopt;
}

std::optional<Slip_Check_Result> relay_rules(const Slip_Fields& f) {
    if (f.text("In_JTOTAL").empty()) return Check_Fail("総額がありません。", "In_JTOTAL");
    // The tax and the subtotal are shown only; the total is where they come from.
    static constexpr std::string_view amounts[][2] = {{"In_JKIN", "In_JKIN"},           {"In_JTESU", "In_JTESU"},
                                                      {"In_JSHOKEIHI", "In_JSHOKEIHI"}, {"In_JTOTAL", "In_JTOTAL"},
                                                      {"In_JTAX", "In_JTOTAL"},         {"In_JSHOKEI", "In_JTOTAL"}};
    for (const auto& [field, focus] : amounts)
        if (auto r = money_rule(f, field, focus)) return r;
    if (f.text("In_TDZIP").empty()) return Check_Fail("お届け先郵便番号は必須です。", "In_TDZIP");
    if (f.text("In_TDADDR").empty()) return Check_Fail("届け先住所は必須です。", "In_TDADDR");
    if (f.text("In_JSU").empty()) return Check_Fail("数量は必須です。", "In_JSU");
    if (f.text("In_JTANI").empty()) return Check_Fail("単位は必須です。", "In_JTANI");
    // The unit is looked up in the TANI master only once it is known not to be empty.
    if (Master_Unknown("TANI", f.text("In_JTANI"))) return Check_Fail("単位がｴﾗｰです。", "In_JTANI");
    if (f.text("In_JKIN").empty()) return Check_Fail("金額は必須です。", "In_JKIN");
    const std::string youcd = f.text("In_Youcd");
    // A blank partner shop is allowed; a typed one must have a directory name.
    if (!Is_Blank(youcd) && Jftd_Meibo_Name(youcd).empty())
        return Check_Fail("この相手店は登録されていません。", "In_Youcd");
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Delivery_Date_Error(const Slip_Fields& f) {
    const std::string y = f.text("In_HTDATE", 0), m = f.text("In_HTDATE", 1), d = f.text("In_HTDATE", 2);
    // Date_Check gives 1 for a valid date and 4 for a blank one. Any other result is an error, and
    // the year message is used only for 3 when Calendar_Date still accepts the three parts.
    const int date = Date_Check(y, m, d);
    if (date == 1) return std::nullopt;
    if (date == 4) return "配達日は必須です。";
    if (date == 3 && Calendar_Date(y, m, d)) return Date_Year_Message;
    return "日付がｴﾗｰです。";
}

Line_View Line_Into_View(std::int64_t line, int scroll_top, std::int64_t last_line) {
    if (line >= scroll_top && line <= scroll_top + kRows - 1) return {static_cast<int>(line - scroll_top), -1};
    if (line + kRows - 1 <= last_line) return {0, static_cast<int>(line)};
    const auto top = static_cast<int>(last_line - (kRows - 1));
    return {static_cast<int>(line - top), top};
}

Slip_Check_Result Slip_Check_Run(const Slip_Fields& f, const Meisai_Array& lines, int scroll_top) {
    const std::string kind = f.text("In_DENKBN");
    if (kind.empty()) return Check_Fail("売上区分は必須入力です。", "In_DENKBN");
    if (Master_Unknown("URKBN", kind)) return Check_Fail("売上区分がｴﾗｰです。", "In_DENKBN");
    if (const std::optional<std::string> error = Delivery_Date_Error(f)) return Check_Fail(*error, "In_HTDATE", 0);

    // Credit means the collection method reads as the whole number 1.
    const bool credit = To_Long(f.text("In_KSHOHO")) == 1;
    // Read before the comparisons: a change between the two counts as made
    // after the check, and the save refuses it.
    const Slip_Masters_Checked masters = Slip_Masters_Read(Data_Db(), f);
    // Set before the name check, so the mode is recorded even when the check then fails on the
    // name.
    Slip_Save_Rec.Todoke_Mode = todoke_mode_of(f);
    if (Is_Blank(f.text("In_TDNAME"))) return Check_Fail("届け先氏名は必須です。", "In_TDNAME");
    Slip_Save_Rec.Tokuisaki_Mode = tokuisaki_mode_of(f, credit);
    if (Is_Blank(f.text("In_CNNAME"))) return Check_Fail("注文主氏名は必須です。", "In_CNNAME");
    if (f.text("In_KSHOHO").empty()) return Check_Fail("回収方法は必須です。", "In_KSHOHO");
    if (Master_Unknown("KSHOHO", f.text("In_KSHOHO"))) return Check_Fail("回収方法がｴﾗｰです。", "In_KSHOHO");
    // Only credit slips take the credit rules.
    if (credit)
        if (auto r = Credit_Rules(f)) return *r;
    if (f.text("In_HINSHU").empty()) return Check_Fail("品種は必須です。", "In_HINSHU");
    if (Master_Unknown("HINSHU", f.text("In_HINSHU"))) return Check_Fail("品種がｴﾗｰです。", "In_HINSHU");
    if (f.text("In_YOTO").empty()) return Check_Fail("用途は必須です。", "In_YOTO");
    if (Master_Unknown("YOTO", f.text("In_YOTO"))) return Check_Fail("用途がｴﾗｰです。", "In_YOTO");
    if (f.text("In_HINMEI").empty()) return Check_Fail("品名は必須です。", "In_HINMEI");

    // A kind of 0 is an own-shop slip; any other value takes the relay rules.
    const std::optional<Slip_Check_Result> r =
        To_Long(kind) == 0 ? own_shop_rules(f, lines, scroll_top) : relay_rules(f);
    if (r) return *r;
    Slip_Check_Result passed;
    passed.masters = masters;
    return passed;
}

}  // namespace orvane
