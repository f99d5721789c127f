/*
 * Checks a value from outside against the rule of the column it goes into. column_rule reads that
 * rule from the table's primary key and the column's declaration. kept_value uses the rule to turn
 * the value into what the column stores, or into a Value_Misfit that misfit_text words for the
 * user. The rule must come from column_rule before kept_value is called. whole_number and
 * character_count are the number and length checks kept_value relies on.
 */
#include "app/core/schema/column_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/text/utf8.h"

namespace orvane::schema {

namespace db = platform::db;

namespace {

// A whole number from a value of any kind. An integer stands as it is. A real counts only when it
// has no fraction and lies in range, so 3.0 gives 3 and 3.5 gives none. A text counts only when
// from_chars reads all of it: "-12" gives 12, but " 12", "+12", "" and digits past the 64-bit
// range give none.
std::optional<std::int64_t> whole_number(const db::Value& value) {
    if (const auto* n = std::get_if<std::int64_t>(&value)) return *n;
    // 2^63: the first real no 64-bit integer holds.
    constexpr double Limit = 9223372036854775808.0;
    // -2^63 is itself a 64-bit integer, hence >= below and < above. NaN fails trunc(x) == x, and
    // an infinity fails the range test.
    if (const auto* r = std::get_if<double>(&value); r && std::trunc(*r) == *r && *r >= -Limit && *r < Limit)
        return static_cast<std::int64_t>(*r);
    if (const auto* text = std::get_if<std::string>(&value)) {
        std::int64_t n = 0;
        const char* end = text->data() + text->size();
        const auto [stop, error] = std::from_chars(text->data(), end, n);
        if (!text->empty() && error == std::errc() && stop == end) return n;
    }
    return std::nullopt;
}

}  // namespace

Column_Rule column_rule(const Table& table, const Column& column) {
    const std::vector<std::string_view> key = primary_key_of(table);
    const bool required = std::find(key.begin(), key.end(), column.name) != key.end() ||
                          column.declaration.find("NOT NULL") != std::string_view::npos;
    // Tested before is_text, so an INTEGER column never gets a text rule; its size stays 0 and is
    // not read. Any column that is neither integer nor text throws.
    if (column.declaration.starts_with("INTEGER")) return {true, required, 0};
    if (is_text(column)) return {false, required, text_size(column)};
    throw std::logic_error("no value rule for the column " + std::string(table.name) + "." + std::string(column.name));
}

std::variant<db::Value, Value_Misfit> kept_value(const Column_Rule& rule, const db::Value& value) {
    using Kind = Value_Misfit::Kind;
    // Null is settled first, so it is reported as Missing or kept, never as Other_Kind.
    if (std::holds_alternative<db::Null>(value)) {
        if (rule.required) return Value_Misfit{Kind::Missing};
        return value;
    }
    if (rule.integer) {
        if (const std::optional<std::int64_t> n = whole_number(value)) return db::Value(*n);
        return Value_Misfit{Kind::Other_Kind};
    }
    const auto* text = std::get_if<std::string>(&value);
    if (!text || !platform::text::is_well_formed_utf8(*text)) return Value_Misfit{Kind::Other_Kind};
    // Counted before anything else is done with it: a text of megabytes is
    // refused at once instead of being compared in every index it would enter.
    const std::size_t characters = character_count(*text);
    // Tested before the NUL search, so a too-long text with a NUL inside is reported as Too_Long.
    if (characters > rule.size) return Value_Misfit{Kind::Too_Long, characters};
    if (text->find('\0') != std::string::npos) return Value_Misfit{Kind::Nul};
    return value;
}

// Other_Kind and Missing fall through to the general wording.
std::string misfit_text(const Value_Misfit& misfit, const Column_Rule& rule) {
    switch (misfit.kind) {
    case Value_Misfit::Kind::Too_Long:
        return "長すぎる値（" + std::to_string(misfit.characters) + " 文字。この列は " + std::to_string(rule.size) +
               " 文字まで）";
    case Value_Misfit::Kind::Nul: return "制御文字 NUL を含む値";
    case Value_Misfit::Kind::Other_Kind:
    case Value_Misfit::Kind::Missing: break;
    }
    return "列に合わない値";
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). For example, "あa" has 4
// bytes and 2 characters. The count is only right for well-formed text, which kept_value checks
// first.
std::size_t character_count(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace orvane::schema
