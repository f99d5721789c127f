#pragma once
// The rules the whole-slip checks of the entry screen and of the correction
// screen share: a failure with its message and focus field, a goods line's
// failure brought into view, the credit rules, the unit and tax class of a
// goods line, and the comparisons with the masters.

#include <optional>
#include <string>
#include <string_view>

#include "app/core/values/value.h"
#include "app/slip_entry/meisai_lines.h"
#include "app/slip_entry/slip_check.h"
#include "app/slip_entry/slip_insert_fields.h"
#include "platform/db/database.h"

namespace orvane {

// The failed result: `message` beside B1, the focus on `focus` (with its
// index for arrays and goods rows, -1 for a single field).
Slip_Check_Result Check_Fail(std::string message, std::string focus, int index = -1);

// A failure on goods line `line`, with the rows scrolled from `top` so that
// the line is in view.
Slip_Check_Result Check_Line_Fail(std::string message, std::string focus, std::int64_t line, int top,
                                  const Meisai_Array& lines);

// Whether `code` is missing from the code master `kind`.
bool Master_Unknown(std::string_view kind, const std::string& code);

// Field and column names side by side: whether every field's text equals
// its column's, both trimmed (a stored Null as "").
using Field_Column_Pairs = std::string_view[5][2];
bool Same_Texts(const Slip_Fields& f, const platform::db::Row& row, const Field_Column_Pairs& pairs);

// A credit slip may not fall into a month already closed, and needs a
// known billing method and closing day.
std::optional<Slip_Check_Result> Credit_Rules(const Slip_Fields& f);

// The message of a credit slip dated in a closed month.
inline constexpr const char* Closed_Month_Message = "月締処理済なので指定できません。";

// Whether `date` lies in the month `closed` or before it (never when no
// month was closed: `closed` not ok()).
bool In_Closed_Month(const Date& date, const Date& closed);

// The last closed month as the settings row holds it now, read on `data`
// (inside a save's transaction): another terminal may have closed a month
// since this one loaded its settings, and System_Rec.GTDATE is brought up to
// it. Not ok() when no month was closed.
Date Closed_Month_Now(platform::db::Database& data);

// Whether the slip's fields make it a credit slip dated in month `closed`
// or before it.
bool Credit_Slip_In_Closed_Month(const Slip_Fields& f, const Date& closed);

// The unit of goods line `line` when it has one, and the tax class of a
// line with an amount.
std::optional<Slip_Check_Result> Line_Code_Rules(const Meisai_Array& lines, std::size_t line, int top);

}  // namespace orvane
