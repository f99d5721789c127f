/*
 * Builds a slip's recipient text for the standard form and checks that it fits its box as one
 * line.
 */
#include "app/billing/seikyu_recipient_text.h"

#include "app/billing/seikyu_list_rows.h"
#include "app/billing/seikyu_text_too_long.h"
#include "app/core/reports/whole_print_lines.h"
#include "app/core/values/value_routines.h"

namespace orvane {

std::string Seikyu_Recipient_Text(const Seikyu_Slip& slip) {
    // A null recipient gives " 様" alone.
    const std::string name = Value_Text(Null_Conv(slip.recipient, std::string())) + " 様";
    const Shrink_Room room = Shrink_Field_Room(Seikyu_Recipient_Field, Seikyu_Recipient_Points);
    // Asks for one line at most at the room's largest size.
    const Readable_Lines line = Readable_Print_Pieces(name, 1, Shrink_Room_Most(room), room);
    // A name that is not readable throws, naming the slip's number.
    if (!line.readable) throw Seikyu_Text_Too_Long("伝票No." + Seikyu_Slip_Number(slip) + "のお届け先の氏名");
    return line.lines[0];
}

}  // namespace orvane
