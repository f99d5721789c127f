/*
 * Defines the postal-code lookup state and its partial reset.
 */
#include "app/core/records/zip_records.h"

namespace orvane {

Zip_Record Zip_Rec;

void Zip_Rec_Clear() {
    Zip_Rec.Chosen = 0;
    Zip_Rec.Count = 0;
    Zip_Rec.Mark_Row = 0;
    Zip_Rec.Office_Name.clear();
    // Empties only the first seven entries of each list; readers go by Count, now 0, to ignore the
    // rest.
    for (int i = 0; i <= 6; ++i) {
        Zip_Rec.Zip_List[i].clear();
        Zip_Rec.Addr_List[i].clear();
    }
}

}  // namespace orvane
