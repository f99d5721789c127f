/*
 * Holds the shared in-memory pattern state and the database routines for M_SYSTEM_NOHINSHO_N.
 * There each pattern is a set of rows sharing PTNNO and PTNNAME, ordered by SEQNO. Colour codes
 * are decoded against a five-entry colour table, and kind defaults come from a seven-entry table.
 * Pattern_Store and Pattern_Delete each run inside an immediate transaction and first check,
 * through Shown_Rows_Refusal, that the rows the screen showed are still as stored. Pattern_Store
 * also validates with Pattern_Register_Problem before it opens the transaction.
 */
#include "app/settings/layout_patterns.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/core/values/value_routines.h"
#include "app/settings/settings_refused.h"
#include "platform/db/database.h"

namespace orvane {

namespace db = platform::db;

// Shared between the layout screen and the colour picker.
std::vector<Pattern_Row> Pattern_Rows;
// Counts from 1, so the starting 0 selects no copy and both the picker's load and its click skip
// it.
int pColor_Select = 0;

namespace {

// The kinds as they are added: switches and colour.
constexpr std::array<Pattern_Row, Denshu_Kinds> Kind_Defaults{{
    {0, 1, 1, 1, 22},  // (控え)
    {1, 1, 1, 1, 11},  // 請求書
    {2, 1, 1, 0, 41},  // 受領書
    {3, 1, 1, 0, 12},  // お届け書
    {4, 1, 1, 1, 21},  // 納品書
    {5, 1, 1, 1, 11},  // 納品・請求書
    {6, 1, 1, 1, 51},  // 作業指示書
}};

// Indexed by the tens digit of a colour code minus one.
constexpr std::array<platform::forms::OleColor, 5> Colors{
    0xFF0000,  // blue
    0x008000,  // green
    0x004080,  // brown
    0x0080FF,  // orange
    0x000000,  // black
};

int as_int(const db::Row& r, const char* column) { return static_cast<int>(r.integer(column)); }

}  // namespace

Pattern_Row Denshu_Defaults(int denshu) {
    // Kinds run from 0 to 6; any other value throws instead of reading past the table.
    if (denshu < 0 || denshu >= Denshu_Kinds) throw std::out_of_range("document kind " + std::to_string(denshu));
    return Kind_Defaults[static_cast<std::size_t>(denshu)];
}

bool Denshu_Short(int denshu) { return denshu == 2 || denshu == 3; }

std::optional<platform::forms::OleColor> Pattern_Color_Value(int code) {
    // Code 41 gives colour 4 and style 1, and so the fourth table entry. Code 13 fails on style 3,
    // code 60 on colour 6, and 0 on colour 0.
    const int colour = code / 10, style = code % 10;
    if (code < 0 || colour < 1 || colour > 5 || style < 1 || style > 2) return std::nullopt;
    return Colors[static_cast<std::size_t>(colour - 1)];
}

// A valid code is required first, so 61 is not filled even though its units digit is 1.
bool Pattern_Color_Filled(int code) { return Pattern_Color_Value(code) && code % 10 == 1; }

std::vector<Pattern_Entry> Pattern_List(db::Database& d) {
    std::vector<Pattern_Entry> list;
    // GROUP BY collapses a pattern's many rows, one per copy, into a single entry per number and
    // name.
    for (const db::Row& r : d.query("SELECT PTNNO, PTNNAME FROM M_SYSTEM_NOHINSHO_N GROUP BY PTNNO, PTNNAME "
                                    "ORDER BY PTNNO"))
        list.push_back({r.integer("PTNNO"), r.text("PTNNAME")});
    return list;
}

std::vector<Pattern_Row> Pattern_Load(db::Database& d, std::int64_t number) {
    std::vector<Pattern_Row> rows;
    for (const db::Row& r : d.query("SELECT * FROM M_SYSTEM_NOHINSHO_N WHERE PTNNO = ? ORDER BY SEQNO", {number}))
        rows.push_back({as_int(r, "DENSHU"), as_int(r, "TD_PRINT"), as_int(r, "CN_PRINT"), as_int(r, "KZ_PRINT"),
                        as_int(r, "PR_COLOR")});
    return rows;
}

std::int64_t Pattern_Next_Number(db::Database& d) {
    const std::optional<db::Value> max = d.scalar("SELECT MAX(PTNNO) AS PTNNO_MAX FROM M_SYSTEM_NOHINSHO_N");
    // An empty table makes MAX yield no integer, so numbering starts at 1.
    if (!max || !std::holds_alternative<std::int64_t>(*max)) return 1;
    return std::get<std::int64_t>(*max) + 1;
}

std::optional<Pattern_Problem> Pattern_Register_Problem(const std::string& name, const std::vector<Pattern_Row>& rows) {
    if (Trim_Text(name).empty()) return Pattern_Problem::No_Name;
    if (rows.empty()) return Pattern_Problem::No_Copies;
    if (rows.size() > static_cast<std::size_t>(Max_Pattern_Copies)) return Pattern_Problem::Bad_Copies;
    // One flag per kind catches a repeat: with two rows of kind 4, the second row finds its flag
    // already set.
    std::array<bool, Denshu_Kinds> seen{};
    for (const Pattern_Row& row : rows) {
        if (row.DENSHU < 0 || row.DENSHU >= Denshu_Kinds || seen[static_cast<std::size_t>(row.DENSHU)])
            return Pattern_Problem::Bad_Copies;
        seen[static_cast<std::size_t>(row.DENSHU)] = true;
    }
    return std::nullopt;
}

Shown_Rows Pattern_As_Shown_Read(db::Database& d, std::int64_t number) {
    return Shown_Rows::Read(d,
                            "SELECT PTNNAME, SEQNO, DENSHU, TD_PRINT, CN_PRINT, KZ_PRINT, PR_COLOR "
                            "FROM M_SYSTEM_NOHINSHO_N WHERE PTNNO = ? ORDER BY SEQNO",
                            std::vector<db::Value>(1, db::Value(number)));
}

std::int64_t Pattern_Store(db::Database& d, bool replace, std::int64_t number, const std::string& name,
                           const std::vector<Pattern_Row>& rows, Shown_Rows* shown) {
    // Validation runs before the transaction begins, so a refused pattern changes nothing.
    if (Pattern_Register_Problem(name, rows)) throw std::invalid_argument("the layout pattern cannot be stored");
    db::Transaction tx = d.begin(db::TxMode::Immediate);
    // Only a replace is compared against the shown rows; a new pattern has no stored rows that
    // could have changed.
    if (const std::string* why =
            Shown_Rows_Refusal(d, replace ? shown : nullptr, Pattern_Changed_Message, Pattern_Gone_Message))
        throw Settings_Refused(*why);
    // A replace deletes every old row and reinserts, so SEQNO restarts at 0. A new number is taken
    // after the immediate transaction has begun.
    if (replace)
        d.execute("DELETE FROM M_SYSTEM_NOHINSHO_N WHERE PTNNO = ?", {number});
    else
        number = Pattern_Next_Number(d);
    std::int64_t seqno = 0;
    for (const Pattern_Row& row : rows)
        d.execute(
            "INSERT INTO M_SYSTEM_NOHINSHO_N (PTNNO, PTNNAME, SEQNO, DENSHU, TD_PRINT, CN_PRINT, KZ_PRINT, PR_COLOR) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {number, name, seqno++, std::int64_t{row.DENSHU}, std::int64_t{row.TD_PRINT}, std::int64_t{row.CN_PRINT},
             std::int64_t{row.KZ_PRINT}, std::int64_t{row.PR_COLOR}});
    // The stored rows are read back before the commit but moved into *shown only after it. A
    // throwing commit therefore leaves the caller's copy as it was.
    std::optional<Shown_Rows> stored;
    if (shown) stored = Pattern_As_Shown_Read(d, number);
    tx.commit();
    if (stored) *shown = std::move(*stored);
    return number;
}

std::int64_t Pattern_Users(db::Database& d, std::int64_t number) {
    const std::optional<db::Value> n = d.scalar("SELECT COUNT(*) FROM M_TOKUISAKI WHERE PTNNO = ?", {number});
    // No result counts as zero users.
    return n ? std::get<std::int64_t>(*n) : 0;
}

std::int64_t Pattern_Delete(db::Database& d, std::int64_t number, const Shown_Rows* shown) {
    db::Transaction tx = d.begin(db::TxMode::Immediate);
    if (const std::string* why =
            Shown_Rows_Refusal(d, shown, Pattern_Delete_Changed_Message, Pattern_Delete_Gone_Message))
        throw Settings_Refused(*why);
    // The lowest remaining number is where the customers move. With patterns 1, 2 and 5, deleting
    // 5 moves its customers to 1. Deleting 1 finds 2, which is above 1, and is refused; so is
    // deleting the only pattern, which finds nothing.
    const std::optional<db::Value> lowest =
        d.scalar("SELECT MIN(PTNNO) FROM M_SYSTEM_NOHINSHO_N WHERE PTNNO <> ?", {number});
    if (!lowest || !std::holds_alternative<std::int64_t>(*lowest) || std::get<std::int64_t>(*lowest) > number)
        throw std::invalid_argument("the default layout pattern is not deleted");
    d.execute("DELETE FROM M_SYSTEM_NOHINSHO_N WHERE PTNNO = ?", {number});
    // The update's row count is the number of customers moved, which is returned.
    const std::int64_t moved =
        d.execute("UPDATE M_TOKUISAKI SET PTNNO = ? WHERE PTNNO = ?", {std::get<std::int64_t>(*lowest), number});
    tx.commit();
    return moved;
}

}  // namespace orvane
