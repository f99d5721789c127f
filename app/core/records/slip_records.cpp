/*
 * Defines the slip save, view and copy requests; both clear routines reset every field by
 * assigning a default record.
 */
#include "app/core/records/slip_records.h"

namespace orvane {

Slip_Save_Record Slip_Save_Rec;
Slip_Brows_Record Slip_Brows_Rec;
std::int64_t Copy_Dno = 0;

void Slip_Save_Rec_Clear() { Slip_Save_Rec = Slip_Save_Record{}; }
void Slip_Brows_Rec_Clear() { Slip_Brows_Rec = Slip_Brows_Record{}; }

}  // namespace orvane
