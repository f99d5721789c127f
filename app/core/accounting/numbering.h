#pragma once
// Slip and invoice numbers from the monthly counters S_DNO and S_SNO of
// DATA.mdb.
//
// A number is the digits of the shop number Kno (none for 0), then those of
// the month as yymm without a leading zero, then the month's counter with at
// least four digits: Kno 1, April 2009, counter 1 gives 19040001; Kno 0
// gives 9040001; the 10000th number of that month 190410000. Numbers are
// 64-bit, so every shop number fits.
//
// The counter is read and advanced in one immediate transaction, so two
// processes asking at once never get the same number.

#include <cstdint>

#include "app/core/values/value.h"
#include "platform/db/database.h"

namespace orvane {

// The next slip number of the current month (today's date, not the slip's).
std::int64_t Dno_Next();

// The next invoice number of the month of the closing date.
std::int64_t Sno_Next(const Date& closing_date);

// The same on a given DATA.mdb connection. When the caller has a
// transaction open on it, the number is taken inside that transaction (which
// the caller should have begun immediate); otherwise in one of its own.
std::int64_t Dno_Next(platform::db::Database& data_db);
std::int64_t Sno_Next(platform::db::Database& data_db, const Date& closing_date);

}  // namespace orvane
