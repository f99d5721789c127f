/*
 * Hands out slip and invoice numbers from monthly counter rows. next_number turns a date into yymm
 * and runs take_number, either inside the caller's open transaction or in an immediate one of its
 * own. take_number reads that month's row in S_DNO or S_SNO and composes the number from
 * System_Rec.Kno, yymm and the next counter. It writes the counter back only after the number has
 * been formed. Slips are counted by today's month, invoices by the closing date's month.
 */
#include "app/core/accounting/numbering.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/core/data/database_paths.h"
#include "app/core/records/system_records.h"
#include "app/core/values/date_routines.h"

namespace orvane {

namespace {

using platform::db::Database;

enum class Counter { Slip, Invoice };

// The month as the number yymm: April 2009 is 904, October 2010 is 1010.
std::int64_t year_month(const Date& d) {
    // The year is taken modulo 100, so January 2000 gives yymm 1, and with Kno 0 and counter 1 the
    // number is 10001.
    const int yy = static_cast<int>(d.year()) % 100;
    return yy * 100 + static_cast<int>(static_cast<unsigned>(d.month()));
}

std::string counter_digits(std::int64_t counter) {
    std::string digits = std::to_string(counter);
    // A counter of 7 becomes "0007"; 10000 and above keep all their digits.
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return digits;
}

// The digits of Kno, the month and the counter read as one number. Checked
// before the counter row is touched, so a number that cannot be formed
// leaves the counter as it was.
std::int64_t compose_number(int kno, std::int64_t yymm, std::int64_t counter) {
    const std::string digits =
        (kno == 0 ? std::string() : std::to_string(kno)) + std::to_string(yymm) + counter_digits(counter);
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars reports result_out_of_range once the digits exceed int64; the end check rejects
    // any leftover characters.
    if (error != std::errc() || end != digits.data() + digits.size())
        throw std::overflow_error("slip or invoice number out of range: " + digits);
    return number;
}

std::int64_t take_number(Database& db, Counter which, std::int64_t yymm) {
    const bool slips = which == Counter::Slip;
    const char* select = slips ? "SELECT NO FROM S_DNO WHERE YYMM = ?" : "SELECT NO FROM S_SNO WHERE YYMM = ?";
    const std::optional<platform::db::Value> stored = db.scalar(select, {yymm});
    // No row yet for this month means the counter starts at 1. The row is inserted only after the
    // number has been composed.
    if (!stored) {
        const std::int64_t number = compose_number(System_Rec.Kno, yymm, 1);
        db.execute(slips ? "INSERT INTO S_DNO (YYMM, NO) VALUES (?, 1)" : "INSERT INTO S_SNO (YYMM, NO) VALUES (?, 1)",
                   {yymm});
        return number;
    }
    const std::int64_t* last = std::get_if<std::int64_t>(&*stored);
    // A stored value that is not an integer, such as NULL, counts as 0, so the next counter is 1.
    const std::int64_t counter = (last ? *last : 0) + 1;
    const std::int64_t number = compose_number(System_Rec.Kno, yymm, counter);
    db.execute(slips ? "UPDATE S_DNO SET NO = ? WHERE YYMM = ?" : "UPDATE S_SNO SET NO = ? WHERE YYMM = ?",
               {counter, yymm});
    return number;
}

std::int64_t next_number(Database& db, Counter which, const Date& month_of) {
    const std::int64_t yymm = year_month(month_of);
    // A second transaction is not begun on a connection that already has one open.
    if (db.in_transaction()) return take_number(db, which, yymm);
    auto tx = db.begin(platform::db::TxMode::Immediate);
    const std::int64_t number = take_number(db, which, yymm);
    // Commit is reached only when take_number returns without throwing.
    tx.commit();
    return number;
}

}  // namespace

std::int64_t Dno_Next() { return Dno_Next(Data_Db()); }

std::int64_t Sno_Next(const Date& closing_date) { return Sno_Next(Data_Db(), closing_date); }

std::int64_t Dno_Next(Database& data_db) { return next_number(data_db, Counter::Slip, Today()); }

std::int64_t Sno_Next(Database& data_db, const Date& closing_date) {
    return next_number(data_db, Counter::Invoice, closing_date);
}

}  // namespace orvane
