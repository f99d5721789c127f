#pragma once
// Whether a close has taken a customer's opening balance (M_TOKUISAKI.InitZan)
// over, and what it took: one rule, which the close, the customer screen and
// its save, the start and the received-pair check all read.
//
// A close of this program notes the month it takes the opening balance over
// in INITZANFLG (yyyymm; a single space once that close is cancelled, blank
// before any). An older installation's closes noted nothing, but their
// month rows tell it: the close of a customer's earliest row took the
// opening balance over, and that row carries forward what it took, as it
// stood then. A close of this program never gives a customer a row without
// a note or an earlier row, and a cancel that takes a customer's first rows
// away blanks the note of the close that made them. So the opening balance
// has been taken over exactly while the customer has a note or a month row
// in either file. An earlier version's close took it over a second time
// from a converted customer quiet in the month before, noting that month:
// that customer has rows of the older history before its noted month.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {
class Database;
}

namespace orvane::schema {

// An SQL expression, 1 or 0, on the customer row `customer` (an alias of
// main.M_TOKUISAKI): its opening balance has been taken over. `archive` is
// the schema the archive is attached as. The month rows are looked up by
// their files' index on TSCD, and only for a customer without a note.
std::string opening_balance_taken_over_sql(std::string_view customer, std::string_view archive);

// The same for customer `tscd` of `data_db`, its archive attached as
// `archive`. DbError when the files cannot be read.
bool opening_balance_taken_over(platform::db::Database& data_db, std::string_view archive, std::int64_t tscd);

// Which month rows tell what the older history took over.
enum class Older_Rows {
    All,     // both files' (the live pair, which is of one moment)
    Backed,  // DATA.mdb's only where the archive holds the month before
             // them: a DATA.mdb received with an archive of another moment
             // would otherwise vouch for its own rows
};

// A SELECT of TSCD, MONTH (yyyymm) and ZENZAN: each customer whose earliest
// month row is one of the older history (a customer without a note: all its
// rows; one with a note: the rows before the noted month), with the month
// of that row and what it carries forward. Empty when neither file holds
// month rows.
std::string older_takeovers_sql(platform::db::Database& data_db, std::string_view archive, Older_Rows rows);

// A customer whose opening balance a close took over a second time: its
// noted month, and what that month's row brought forward where it should
// have brought nothing.
struct Taken_Again {
    std::int64_t tscd;
    std::string month;  // yyyymm
    std::int64_t amount;
};

// Every such customer of `data_db` and its archive (attached as `archive`),
// by month and code; none where a file holds no month rows. Only customers
// that keep what the older history took over (INITZANKYU, which the start
// sets for every customer with rows of that history) are looked at, so that
// a shop that began with this program reads no month row.
std::vector<Taken_Again> opening_balances_taken_again(platform::db::Database& data_db, std::string_view archive);

}  // namespace orvane::schema
