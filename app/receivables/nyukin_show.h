#pragma once
// The way into the payment dialog for the screens that list customers or
// payments (and the customer detail screen).

#include <cstdint>

#include "app/receivables/nyukin_records.h"

namespace orvane {

// Clears Nyukin_Rec; then, when customer `tscd` exists and (mode 2) payment
// `nno` exists in the file of `source`, fills Nyukin_Rec and shows the
// payment dialog B_Nyukin_Ment modally: mode 1 a new payment of the
// customer, mode 2 the correction of the payment (read-only for an archived
// one). Otherwise the customer or payment went since the calling screen
// showed it (another terminal deleted, invoiced or cancelled it): that is
// told and nothing opens. Afterwards Nyukin_Rec.Done is -1 when the dialog
// stored, changed or deleted a payment, or when what the caller showed has
// gone, so that it shows its rows anew; else 0.
void Nyukin_Show(int mode, std::int64_t tscd, std::int64_t nno, Nyukin_Source source = Nyukin_Source::Current);

}  // namespace orvane
