#pragma once
// The received DATA.mdb and OldDATA.mdb judged together, as the shop will
// use them. The program moves rows between the two files (the invoice run
// and its cancel, the month-end close and its cancel), each move taking a
// row out of one file as it puts it into the other: a pair saved at one
// moment never holds a moved row in both. A DATA.mdb of one moment with an
// OldDATA.mdb of another does, and would count those sales, invoices,
// payments or month balances twice. What identifies a row across a move:
//
// - a slip (T_URIAGE) and an invoice (T_SEIKYU) keep their numbers;
// - a month balance (T_URIKAKE) is its customer's row of its month;
// - a payment (T_NYUKIN) is numbered anew at each move and takes its
//   invoice's number into the archive, keeping its customer, date, method,
//   amount, discount and note. Two payments may agree in all of these (a
//   payment recorded after the invoice, dated before its closing date, like
//   one the invoice archived), so an archived payment counts as one still
//   open in DATA.mdb only while its invoice is none DATA.mdb knows: neither
//   the customer's invoice in DATA.mdb nor one archived before it. The
//   archive's copy of a payment DATA.mdb still holds open belongs to an
//   invoice made after that DATA.mdb, or cancelled since.

#include <filesystem>

namespace orvane {

// Judges the received files of `live_data` and `live_archive` (their
// "-received" names). Raised through Local_Failure, naming every kind of
// row held twice and the first few rows of each, when one is; nothing is
// changed either way.
void Require_Received_Pair(const std::filesystem::path& live_data, const std::filesystem::path& live_archive);

}  // namespace orvane
