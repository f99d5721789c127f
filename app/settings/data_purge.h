#pragma once
// The purge of unneeded data over DATA.mdb and its archive OldDATA.mdb:
// destinations and customers without a slip for some months, and old
// cash-sale slips. Slips of both files count as use, so a destination or
// customer of a recent archived slip stays.
//
// A run of purges is one transaction over both files (the archive attached
// to the live file's connection): it happens wholly or not at all. Nothing
// is recomputed: balances, invoices and counters stay as they are; the
// record of the month-end closes forgets the archived cash slips deleted.

#include <cstdint>
#include <vector>

#include "app/core/values/value.h"

namespace orvane {

// The four purges, numbered as the screen's options.
enum class Purge_Kind {
    // Destinations without a slip dated on or after the bound: their slips
    // and standing orders keep no code (0; the slips keep the name and
    // address they were written with), the destination goes.
    Todoke = 0,
    // Cash customers (KSHOHO 0) without a slip of theirs dated on or after
    // the bound: their slips become walk-in slips (orderer 0), standing
    // orders lose them, the customer goes.
    Genkin_Tokuisaki = 1,
    // Credit customers (KSHOHO 1) with a balance of exactly 0 and no slip on
    // or after the bound: the customer goes with everything of theirs in
    // both files: slips and lines, payments, invoices, month balances, and
    // standing orders.
    Kake_Tokuisaki = 2,
    // Slips collected in cash (their own KSHOHO 0) dated before the bound,
    // with their lines; slips without a date stay.
    Genkin_Uriage = 3,
};

struct Purge_Order {
    Purge_Kind kind;
    std::int64_t months;  // 1 or more
};

// The bound of a purge: `months` calendar months before `today`; a day
// the earlier month lacks becomes its last day (31 March less one month is
// the last day of February).
Date Purge_Bound(const Date& today, std::int64_t months);

// Runs the purges in the order given, each with the bound of its month
// count from today (the program's clock), in one transaction. A failure
// (DbError: a file locked or refused, a statement failing half-way) rolls
// everything back and is thrown to the caller. A master row of code 0 is
// never purged: 0 marks a slip without a destination or orderer.
void Data_Purge_Run(const std::vector<Purge_Order>& orders);

}  // namespace orvane
