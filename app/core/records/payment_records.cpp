/*
 * Defines the shared payment-dialog request, which is cleared by assigning a default record.
 */
#include "app/core/records/payment_records.h"

namespace orvane {

Nyukin_Record Nyukin_Rec;

void Nyukin_Rec_Clear() { Nyukin_Rec = Nyukin_Record{}; }

}  // namespace orvane
