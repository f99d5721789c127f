/*
 * Defines the shared customer and delivery-destination records and the routines that reset them.
 */
#include "app/core/records/customer_records.h"

namespace orvane {

Tokuisaki_Record Tokuisaki_Rec;
Todoke_Record Todoke_Rec;

void Tokuisaki_Rec_Clear() {
    // A default record supplies the cleared values; the four kept fields are copied in before it
    // replaces the global.
    Tokuisaki_Record cleared;
    cleared.PTNNO = Tokuisaki_Rec.PTNNO;
    cleared.PTNNAME = Tokuisaki_Rec.PTNNAME;
    cleared.COMMENT = Tokuisaki_Rec.COMMENT;
    cleared.KSITE = Tokuisaki_Rec.KSITE;
    Tokuisaki_Rec = cleared;
}

void Todoke_Rec_Clear() { Todoke_Rec = Todoke_Record{}; }

}  // namespace orvane
