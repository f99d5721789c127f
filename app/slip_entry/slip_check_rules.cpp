/*
 * Holds the building blocks that the whole-slip checks share: failures that carry a message and a
 * focus field (a goods-line failure also scrolls its line into view), master lookups, field-to-row
 * text comparisons and the closed-month test of credit slips. Each rule returns nullopt when it
 * passes, so callers chain the rules and stop at the first result. The credit rules read the
 * closed month from System_Rec.GTDATE, which Closed_Month_Now refreshes from the settings table.
 */
#include "app/slip_entry/slip_check_rules.h"

#include <chrono>

#include "app/core/data/master_lookup.h"
#include "app/core/records/system_records.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"

namespace orvane {

namespace {

bool delivery_in_closed_month(const Slip_Fields& f, const Date& closed) {
    // When the three fields make no date, the slip is not counted as in a closed month; the date
    // error itself is left to the date rule.
    const std::optional<Date> date = Date_Make(f.text("In_HTDATE", 0), f.text("In_HTDATE", 1), f.text("In_HTDATE", 2));
    return date && In_Closed_Month(*date, closed);
}

}  // namespace

// The first day allowed is the first of the month after the last closed
// one.
bool In_Closed_Month(const Date& date, const Date& closed) {
    if (!closed.ok()) return false;  // no month closed yet
    // Adding a month keeps the day: a closed date of 2024-03-01 gives a limit of 2024-04-01, so
    // 2024-03-31 falls in the closed month and 2024-04-01 does not.
    Date limit = closed + std::chrono::months{1};
    if (!limit.ok()) limit = Date{std::chrono::sys_days(limit)};  // 31 January + 1 month: 3 March
    return date < limit;
}

Date Closed_Month_Now(platform::db::Database& data) {
    // MAX yields one date however many rows the table has, and NULL when there are none.
    const std::optional<platform::db::Value> stored = data.scalar("SELECT MAX(GTDATE) FROM M_SYSTEM");
    const std::optional<Date> closed = stored && std::holds_alternative<std::string>(*stored)
                                           ? Date_From_Db_Text(std::get<std::string>(*stored))
                                           : std::nullopt;
    // Only a date that was read replaces the loaded one; when nothing is stored, System_Rec.GTDATE
    // keeps its value while Date{} is returned.
    if (closed) System_Rec.GTDATE = *closed;
    return closed.value_or(Date{});
}

bool Credit_Slip_In_Closed_Month(const Slip_Fields& f, const Date& closed) {
    return To_Long(f.text("In_KSHOHO")) == 1 && delivery_in_closed_month(f, closed);
}

Slip_Check_Result Check_Fail(std::string message, std::string focus, int index) {
    Slip_Check_Result r;
    r.passed = false;
    r.message = std::move(message);
    r.focus = std::move(focus);
    r.focus_index = index;
    return r;
}

Slip_Check_Result Check_Line_Fail(std::string message, std::string focus, std::int64_t line, int top,
                                  const Meisai_Array& lines) {
    // The row within the five visible rows, not the line number, becomes the focus index.
    const Line_View view = Line_Into_View(line, top, Meisai_Last(lines));
    Slip_Check_Result r = Check_Fail(std::move(message), std::move(focus), view.row);
    r.scroll_to = view.scroll_to;
    return r;
}

bool Master_Unknown(std::string_view kind, const std::string& code) { return !Master_Get(kind, code); }

bool Same_Texts(const Slip_Fields& f, const platform::db::Row& row, const Field_Column_Pairs& pairs) {
    // Stops at the first pair that differs; the comparison is on trimmed text only.
    for (const auto& pair : pairs)
        if (Trim_Text(f.text(pair[0])) != Trim_Text(row.text(pair[1]))) return false;
    return true;
}

std::optional<Slip_Check_Result> Credit_Rules(const Slip_Fields& f) {
    // Focus index 1 is the month field of the date, which Slip_Clear fills as year, month, then a
    // blank day.
    if (delivery_in_closed_month(f, System_Rec.GTDATE)) return Check_Fail(Closed_Month_Message, "In_HTDATE", 1);
    if (Is_Blank(f.text("In_SKHOHO"))) return Check_Fail("請求方法は必須です。", "In_SKHOHO");
    if (Master_Unknown("SKHOHO", f.text("In_SKHOHO"))) return Check_Fail("請求方法がｴﾗｰです。", "In_SKHOHO");
    if (Is_Blank(f.text("In_SIME"))) return Check_Fail("締日は必須です。", "In_SIME");
    if (Master_Unknown("SIME", f.text("In_SIME"))) return Check_Fail("締日がｴﾗｰです。", "In_SIME");
    return std::nullopt;
}

std::optional<Slip_Check_Result> Line_Code_Rules(const Meisai_Array& lines, std::size_t line, int top) {
    const Meisai_Rec& l = lines[line];
    const auto at = static_cast<std::int64_t>(line);
    // A blank unit is allowed; only a unit that has been typed must exist in the master.
    if (!Is_Blank(l.TANI) && Master_Unknown("TANI", l.TANI))
        return Check_Line_Fail("単位がｴﾗｰです。", "In_TANI", at, top, lines);
    // A line without an amount needs no tax class.
    if (l.KIN == 0) return std::nullopt;
    if (l.KZKBN.empty()) return Check_Line_Fail("課税区分は必須です。", "In_KZKBN", at, top, lines);
    if (Master_Unknown("KZKBN", l.KZKBN)) return Check_Line_Fail("課税区分がｴﾗｰです。", "In_KZKBN", at, top, lines);
    return std::nullopt;
}

}  // namespace orvane
