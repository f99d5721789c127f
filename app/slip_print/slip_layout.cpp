/*
 * Holds the shared state of a slip run: the layout rows and item lines as globals, and slip
 * records whose columns are found by name in any letter case. Slip_Record copies each column of a
 * query row, converted with From_Db. Its lookup throws when a column is missing, and Set replaces
 * an existing column or appends a new one. The helpers derive texts from a record: the name of a
 * copy, the message for a text that is too long, and a stored date.
 */
#include "app/slip_print/slip_layout.h"

#include <strings.h>

#include <algorithm>
#include <stdexcept>

#include "app/core/records/system_records.h"
#include "app/core/reports/whole_print_lines.h"
#include "app/core/values/value_routines.h"
#include "platform/db/database.h"
#include "platform/log/log.h"

namespace orvane {

std::vector<Layout_Row> Layout_Rows;
std::vector<Print_Line> Print_Lines;

namespace {

bool same_name(std::string_view a, std::string_view b) {
    // Sizes are compared first because strncasecmp over the shorter length would match a prefix.
    // "dno" matches "DNO", but "DN" does not.
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

Slip_Record::Slip_Record(const platform::db::Row& row) {
    const int count = row.column_count();
    columns_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) columns_.emplace_back(row.column_name(i), From_Db(row.value(i)));
}

const Value& Slip_Record::operator[](std::string_view column) const {
    // This is a linear search, and the first column with a matching name wins.
    for (const auto& [name, value] : columns_)
        if (same_name(name, column)) return value;
    throw std::logic_error("the slip query has no column " + std::string(column));
}

void Slip_Record::Set(std::string column, Value value) {
    for (auto& [name, old] : columns_)
        if (same_name(name, column)) {
            // The value is replaced in place, and the stored name keeps its original letter case.
            old = std::move(value);
            return;
        }
    columns_.emplace_back(std::move(column), std::move(value));
}

std::string Text_Of(const Slip_Record& slip, std::string_view column) {
    return Value_Text(Null_Conv(slip[column], std::string()));
}

std::string Slip_Copy_Name(int mode, const std::function<bool(const Layout_Row&)>& prints) {
    if (mode == 0) return Slip_Print_Name;
    const auto copy = std::find_if(Layout_Rows.begin(), Layout_Rows.end(), prints);
    // When no copy passes `prints`, or its kind falls outside Denshu_Title, the default name is
    // used.
    if (copy == Layout_Rows.end() || copy->DenShu < 0 || copy->DenShu >= static_cast<int>(Denshu_Title.size()))
        return Slip_Print_Name;
    // "（控え）" as 控え, "お 届 け 書" as お届け書.
    std::string name = Denshu_Title[static_cast<std::size_t>(copy->DenShu)];
    for (const std::string_view spacing : {"（", "）", "　", " "})
        for (std::size_t at = name.find(spacing); at != std::string::npos; at = name.find(spacing, at))
            name.erase(at, spacing.size());
    // A title made up only of spacing and brackets becomes empty, so the default name is returned.
    return name.empty() ? Slip_Print_Name : name;
}

std::string Slip_Too_Long_Text(const Slip_Record& slip, std::string_view what, std::string_view noun,
                               std::string_view sheet) {
    // A null DNO prints as 0.
    const std::string slip_number = Value_Text(Null_Conv(slip["DNO"], std::int64_t{0}));
    return Too_Long_To_Read_Text("伝票No." + slip_number + "の" + std::string(what), sheet, noun);
}

std::optional<Date> Date_Of(const Slip_Record& slip, std::string_view column) {
    const std::string text = Text_Of(slip, column);
    // An empty or null column counts as no date and is not logged.
    if (text.empty()) return std::nullopt;
    const std::optional<Date> date = Date_From_Db_Text(text);
    if (!date) platform::log::write("slip_print", std::string(column) + " holds no date: " + text);
    return date;
}

}  // namespace orvane
