#pragma once
// The cancel of a customer's latest invoice: the invoice is deleted, the
// payments and slips it counted come back from the archive OldDATA.mdb into
// DATA.mdb as open rows (payments with new numbers of DATA.mdb, slips
// without issue date and invoice number, lines unchanged), the customer's
// previous invoice (the archived one with the latest issue date, of equal
// ones the highest number) comes back as its latest, and the customer's
// last closing date becomes that invoice's closing date.
//
// All of it is one transaction over DATA.mdb with the archive attached,
// every copy checked to have taken all its rows before the source rows go:
// a failure leaves both files exactly as they were. The invoice number is
// not given back (S_SNO is not touched).
//
// A customer left without any invoice gets no closing date (Null, as a
// customer never billed): the next invoice run takes it as a candidate for
// any closing date, and the screens that show the last closing date show
// nothing rather than the zero date 1899/12/30.

#include <cstdint>

namespace orvane {

// Cancels invoice `sno` (the invoice view's Seikyu_View_Sno). False, with
// nothing changed, when DATA.mdb holds no invoice of that number (one
// superseded, cancelled or never committed). A failure raises, with
// nothing changed.
bool Seikyu_Delete(std::int64_t sno);

}  // namespace orvane
