#pragma once
// The loosely typed value that moves between input controls, database
// fields and the shared routines: empty (never assigned), Null (a database
// null), a boolean, a whole number (codes, slip numbers and money in whole
// yen), a fraction, a text or a date.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/db/database.h"

namespace orvane {

// Money: whole yen.
using Currency = std::int64_t;

// A calendar date (no time of day).
using Date = std::chrono::year_month_day;

struct Empty {
    bool operator==(const Empty&) const = default;
};
using Null = platform::db::Null;

using Value = std::variant<Empty, Null, bool, std::int64_t, double, std::string, Date>;

inline bool Is_Null(const Value& v) { return std::holds_alternative<Null>(v); }
inline bool Is_Empty(const Value& v) { return std::holds_alternative<Empty>(v); }

// The text of a value as the program shows it: "" for empty and Null,
// "True"/"False", whole numbers in plain decimal, fractions with up to 15
// significant digits ("1.5", "1E+20"), dates as "yyyy/mm/dd".
std::string Value_Text(const Value& v);

// Dates as the database files keep them: 'YYYY-MM-DD'. Reading also takes a
// stored date and time ('YYYY-MM-DD HH:MM:SS') and gives its day; anything
// else is nullopt.
std::string Date_Db_Text(const Date& d);
std::optional<Date> Date_From_Db_Text(std::string_view text);

// Between column values and program values. A column value comes back as
// Null, a whole number, a fraction or a text (a stored date stays a text);
// a program date goes in as its 'YYYY-MM-DD' text, a boolean as -1 or 0.
Value From_Db(const platform::db::Value& v);
platform::db::Value To_Db(const Value& v);

}  // namespace orvane
