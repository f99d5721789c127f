#pragma once
// What a column of the program's schema takes of a value from outside (a
// received database, the postal-code file): a whole number in a number
// column; in a text column well-formed text of at most the column's size
// (text_size), with no NUL character inside; and a value wherever a key or
// NOT NULL column needs one. A number written as digits in text is taken
// as the number, as SQLite itself would store it in a number column.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "app/core/schema/table_definition.h"
#include "platform/db/database.h"

namespace orvane::schema {

struct Column_Rule {
    bool integer = false;
    bool required = false;  // a key column or one declared NOT NULL
    std::size_t size = 0;   // most characters of a text column
};

Column_Rule column_rule(const Table& table, const Column& column);

// Why a value does not fit its column.
struct Value_Misfit {
    enum class Kind {
        Other_Kind,  // a blob, a fraction or words in a number column, a number or broken characters in a text
        Missing,     // Null in a column that needs a value
        Too_Long,    // more characters than the column holds
        Nul,         // a NUL character inside a text
    };
    Kind kind;
    std::size_t characters = 0;  // of a text too long
};

// The value as the column keeps it, or why it does not fit.
std::variant<platform::db::Value, Value_Misfit> kept_value(const Column_Rule& rule, const platform::db::Value& value);

// "列に合わない値", "長すぎる値（… 文字。この列は … 文字まで）" and the like:
// what the misfit is, for a sentence that names the column and the row.
std::string misfit_text(const Value_Misfit& misfit, const Column_Rule& rule);

// The characters of well-formed UTF-8 text.
std::size_t character_count(std::string_view utf8);

}  // namespace orvane::schema
