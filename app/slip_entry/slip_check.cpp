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

namespace orvane {

namespace db = platform::db;

namespace {

constexpr int kRows = 5;

// Trimmed, and "" for Null or blank, on both sides of a master comparison.
std::string conv(const std::string& text) { return Trim_Text(text); }

bool unknown(std::string_view kind, const std::string& code) { return !Master_Get(kind, std::string(code)); }

bool same_as_master(const Slip_Fields& f, const db::Row& row, const std::string_view (&pairs)[5][2]) {
    for (const auto& pair : pairs)
        if (conv(f.text(pair[0])) != conv(row.text(pair[1]))) return false;
    return true;
}

// 0 no code, 1 equal to the master, 2 differs, 3 not in the master.
int Todoke_Mode_Of(const Slip_Fields& f) {
    if (Is_Blank(f.text("In_TDCD"))) return 0;
    static constexpr std::string_view pairs[5][2] = {{"In_TDNAME", "TDNAME"},
                                                     {"In_TDADDR", "TDADDR"},
                                                     {"In_TDTEL1", "TDTEL1"},
                                                     {"In_TDTEL2", "TDTEL2"},
                                                     {"In_TDTEL3", "TDTEL3"}};
    for (const db::Row& row : Data_Db().query("SELECT * FROM M_TODOKE WHERE TDCD = ?", {To_Long(f.text("In_TDCD"))}))
        return same_as_master(f, row, pairs) ? 1 : 2;
    return 3;
}

// As the destination, and 4 for a credit slip whose customer is blank or
// not in the master: that customer has to be registered.
int Tokuisaki_Mode_Of(const Slip_Fields& f, bool credit) {
    if (Is_Blank(f.text("In_CNCD"))) return credit ? 4 : 0;
    static constexpr std::string_view pairs[5][2] = {{"In_CNNAME", "TSNAME"},
                                                     {"In_CNADDR", "TSADDR"},
                                                     {"In_CNTEL1", "TSTEL1"},
                                                     {"In_CNTEL2", "TSTEL2"},
                                                     {"In_CNTEL3", "TSTEL3"}};
    for (const db::Row& row : Data_Db().query("SELECT * FROM M_TOKUISAKI WHERE TSCD = ?", {To_Long(f.text("In_CNCD"))}))
        return same_as_master(f, row, pairs) ? 1 : 2;
    return credit ? 4 : 3;
}

// A credit slip may not fall into a month already closed: the first allowed
// day is the first of the month after the last closed month.
bool In_Closed_Month(const Slip_Fields& f) {
    const Date closed = System_Rec.GTDATE;
    if (!closed.ok()) return false;  // no month closed yet
    const std::optional<Date> date = Date_Make(f.text("In_HTDATE", 0), f.text("In_HTDATE", 1), f.text("In_HTDATE", 2));
    if (!date) return false;
    Date limit = closed + std::chrono::months{1};
    if (!limit.ok()) limit = Date{std::chrono::sys_days(limit)};  // 31 January + 1 month: 3 March
    return *date < limit;
}

Slip_Check_Result fail(std::string message, std::string focus, int index = -1) {
    Slip_Check_Result r;
    r.passed = false;
    r.message = std::move(message);
    r.focus = std::move(focus);
    r.focus_index = index;
    return r;
}

Slip_Check_Result line_fail(std::string message, std::string focus, std::int64_t line, int top,
                            const Meisai_Array& lines) {
    const Line_View view = Line_Into_View(line, top, static_cast<std::int64_t>(lines.size()) - 1);
    Slip_Check_Result r = fail(std::move(message), std::move(focus), view.row);
    r.scroll_to = view.scroll_to;
    return r;
}

// A stored amount beyond the money range is refused, whatever brought it
// into the field; `focus` names where it can be typed.
std::optional<Slip_Check_Result> Money_Rule(const Slip_Fields& f, std::string_view field, std::string_view focus) {
    if (Money_Of(f.text(field))) return std::nullopt;
    return fail(Money_Range_Message, std::string(focus));
}

std::optional<Slip_Check_Result> Own_Shop_Rules(const Slip_Fields& f, const Meisai_Array& lines, int top) {
    if (f.text("In_TOTAL").empty()) return fail("金額がありません。", "In_TOTAL");
    for (std::string_view total : {"In_TOTAL", "In_SHOKEI", "In_TAX"})
        if (auto r = Money_Rule(f, total, "In_TOTAL")) return r;
    if (lines.empty() || Trim_Text(lines[0].SHNAME).empty()) {
        Slip_Check_Result r = fail("明細１行目の品名がありません。", "In_SHNAME", 0);
        if (top > 0) r.scroll_to = 0;
        return r;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Meisai_Rec& line = lines[i];
        const auto at = static_cast<std::int64_t>(i);
        if (!Money_In_Range(line.TANKA) || !Money_In_Range(line.KIN))
            return line_fail(Money_Range_Message, "In_TANKA", at, top, lines);
        if (!Is_Blank(line.TANI) && unknown("TANI", line.TANI))
            return line_fail("単位がｴﾗｰです。", "In_TANI", at, top, lines);
        if (line.KIN == 0) continue;
        if (line.KZKBN.empty()) return line_fail("課税区分は必須です。", "In_KZKBN", at, top, lines);
        if (unknown("KZKBN", line.KZKBN)) return line_fail("課税区分がｴﾗｰです。", "In_KZKBN", at, top, lines);
    }
    return std::nullopt;
}

std::optional<Slip_Check_Result> Relay_Rules(const Slip_Fields& f) {
    if (f.text("In_JTOTAL").empty()) return fail("総額がありません。", "In_JTOTAL");
    // The tax and the subtotal are shown only; the total is where they come from.
    static constexpr std::string_view amounts[][2] = {{"In_JKIN", "In_JKIN"},           {"In_JTESU", "In_JTESU"},
                                                      {"In_JSHOKEIHI", "In_JSHOKEIHI"}, {"In_JTOTAL", "In_JTOTAL"},
                                                      {"In_JTAX", "In_JTOTAL"},         {"In_JSHOKEI", "In_JTOTAL"}};
    for (const auto& [field, focus] : amounts)
        if (auto r = Money_Rule(f, field, focus)) return r;
    if (f.text("In_TDZIP").empty()) return fail("お届け先郵便番号は必須です。", "In_TDZIP");
    if (f.text("In_TDADDR").empty()) return fail("届け先住所は必須です。", "In_TDADDR");
    if (f.text("In_JSU").empty()) return fail("数量は必須です。", "In_JSU");
    if (f.text("In_JTANI").empty()) return fail("単位は必須です。", "In_JTANI");
    if (unknown("TANI", f.text("In_JTANI"))) return fail("単位がｴﾗｰです。", "In_JTANI");
    if (f.text("In_JKIN").empty()) return fail("金額は必須です。", "In_JKIN");
    const std::string youcd = f.text("In_Youcd");
    if (!Is_Blank(youcd) && Jftd_Meibo_Name(youcd).empty()) return fail("この相手店は登録されていません。", "In_Youcd");
    return std::nullopt;
}

std::optional<Slip_Check_Result> Credit_Rules(const Slip_Fields& f) {
    if (In_Closed_Month(f)) return fail("月締処理済なので指定できません。", "In_HTDATE", 1);
    if (Is_Blank(f.text("In_SKHOHO"))) return fail("請求方法は必須です。", "In_SKHOHO");
    if (unknown("SKHOHO", f.text("In_SKHOHO"))) return fail("請求方法がｴﾗｰです。", "In_SKHOHO");
    if (Is_Blank(f.text("In_SIME"))) return fail("締日は必須です。", "In_SIME");
    if (unknown("SIME", f.text("In_SIME"))) return fail("締日がｴﾗｰです。", "In_SIME");
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Delivery_Date_Error(const Slip_Fields& f) {
    const std::string y = f.text("In_HTDATE", 0), m = f.text("In_HTDATE", 1), d = f.text("In_HTDATE", 2);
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
    if (kind.empty()) return fail("売上区分は必須入力です。", "In_DENKBN");
    if (unknown("URKBN", kind)) return fail("売上区分がｴﾗｰです。", "In_DENKBN");
    if (const std::optional<std::string> error = Delivery_Date_Error(f)) return fail(*error, "In_HTDATE", 0);

    const bool credit = To_Long(f.text("In_KSHOHO")) == 1;
    Slip_Save_Rec.Todoke_Mode = Todoke_Mode_Of(f);
    if (Is_Blank(f.text("In_TDNAME"))) return fail("届け先氏名は必須です。", "In_TDNAME");
    Slip_Save_Rec.Tokuisaki_Mode = Tokuisaki_Mode_Of(f, credit);
    if (Is_Blank(f.text("In_CNNAME"))) return fail("注文主氏名は必須です。", "In_CNNAME");
    if (f.text("In_KSHOHO").empty()) return fail("回収方法は必須です。", "In_KSHOHO");
    if (unknown("KSHOHO", f.text("In_KSHOHO"))) return fail("回収方法がｴﾗｰです。", "In_KSHOHO");
    if (credit)
        if (auto r = Credit_Rules(f)) return *r;
    if (f.text("In_HINSHU").empty()) return fail("品種は必須です。", "In_HINSHU");
    if (unknown("HINSHU", f.text("In_HINSHU"))) return fail("品種がｴﾗｰです。", "In_HINSHU");
    if (f.text("In_YOTO").empty()) return fail("用途は必須です。", "In_YOTO");
    if (unknown("YOTO", f.text("In_YOTO"))) return fail("用途がｴﾗｰです。", "In_YOTO");
    if (f.text("In_HINMEI").empty()) return fail("品名は必須です。", "In_HINMEI");

    const std::optional<Slip_Check_Result> r =
        To_Long(kind) == 0 ? Own_Shop_Rules(f, lines, scroll_top) : Relay_Rules(f);
    return r ? *r : Slip_Check_Result{};
}

}  // namespace orvane
