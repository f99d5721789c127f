#pragma once
// The received DATA.mdb and OldDATA.mdb judged together, as the shop will
// use them. The program moves rows between the two files (the invoice run
// and its cancel, the month-end close and its cancel), each move taking a
// row out of one file as it puts it into the other, so a pair saved at one
// moment never holds a moved row in both, nor lacks one. A DATA.mdb of one
// moment with an OldDATA.mdb of another does one or the other: an archive
// newer than DATA.mdb holds rows DATA.mdb still holds, and would count them
// twice; an archive older than DATA.mdb lacks the rows moved into it since,
// which are then in neither file.
//
// Held twice. What identifies a row across a move:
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
//   invoice made after that DATA.mdb, or cancelled since;
// - a customer's invoices follow one another by closing date and by the
//   day they were made, the latest in DATA.mdb: an archived invoice of the
//   customer later in both than the one DATA.mdb holds was made after it
//   (in its place, when it was cancelled and made again for the same
//   closing date).
//
// In neither file. What refers to rows that must be in the archive:
//
// - an invoice in DATA.mdb: the slips it billed (its purchases) and the
//   payments it counted, each carrying its number, and, when it carries
//   the balance forward, its previous invoice, whose amount it carries (the
//   customer's first invoice carries its opening balance instead, which is
//   why only a customer of whom the archive holds an invoice is judged so);
// - an archived slip or payment: the invoice whose number it carries, in
//   DATA.mdb or the archive (a slip a purge has parted from its customer is
//   left out: deleting that customer later takes its invoices alone);
// - a month balance in DATA.mdb carrying a balance forward: the customer's
//   row of the month before, unless the balance is the customer's opening
//   balance, which that month's close took over (INITZANFLG names the
//   month). Without that note the balance can come from nowhere else: a
//   close notes every opening balance it takes over. An older installation
//   noted none (the start-up upgrade leaves its customers blank), so a
//   balance equal to the opening balance that installation took over is
//   left alone in a month no close of this program made (none recorded for
//   it in T_TUKISIME, and no customer's note names it or an earlier month).
//   What it took over is what the pair's own month rows say, as the
//   shop's start reads them (opening_balance_takeover.h): the customer's
//   earliest row, in the archive, or in DATA.mdb where the archive holds
//   the month before it; else what the start of the shop that wrote
//   DATA.mdb kept from its own rows; never today's opening balance or a
//   copy of it, which may have been changed since. Where nothing of these
//   tells, the balance is the customer's first row, and no takeover when the
//   pair holds the customer's slips on credit or payments dated in a month
//   it shows closed before the balance's (from the archive's earliest month
//   balance, or the earliest close DATA.mdb's record names, on, closes
//   following one another; a close gives a customer with such business of
//   its month a row, and business dated before the shop's first close
//   none); where it shows no such month, when it is today's opening balance
//   as all that business before its month moved it: what closes carried
//   forward (an opening balance changed since meets such a sum only by
//   chance, so it is read only where nothing else tells);
// - the record of the month-end closes in DATA.mdb: the cash-sale slips
//   each close moved into the archive.
//
// What nothing refers to cannot be missed: the cash-sale slips a close
// without a record archived (an older installation's, or one made before
// the record was kept); an invoice moved into the archive by one that bills
// and counts nothing, when the archive holds no other invoice of the
// customer and no slip or payment carrying its number.

#include <filesystem>

namespace orvane {

// Judges the received files of `live_data` and `live_archive` (their
// "-received" names). Raised through Local_Failure, naming every kind of
// row held twice or missing and the first few rows of each, when one is;
// nothing is changed either way.
void Require_Received_Pair(const std::filesystem::path& live_data, const std::filesystem::path& live_archive);

}  // namespace orvane
