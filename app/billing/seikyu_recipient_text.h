#pragma once
// The recipient of a slip's line on the standard invoice, in one field that
// shrinks to fit and wraps inside its box. Each line break the shop typed
// into the name would take a line of the box and drive the name to ever
// smaller sizes, until the engine's smallest cut it; so the name flows on
// as one line, its breaks made spaces, as the detailed and the F1 invoice
// print a recipient. A name its box cannot show whole at
// Seikyu_Recipient_Points is told before any page of the invoice is output.

#include <string>

#include "app/billing/seikyu_print_sources.h"
#include "app/core/reports/shrink_field.h"

namespace orvane {

// The box of a line's recipient (and the width of its mask, in
// data/forms/invoice_forms.py).
inline constexpr Shrink_Field Seikyu_Recipient_Field{60, 5.5, true};

// The smallest size a recipient prints at. The longest recipient the slip
// screens take (120 full-width characters, " 様" after them) fills the box
// at 4 points, as it does the detailed invoice's column; the 6 points of
// the invoice head would refuse every recipient of more than 55 full-width
// characters.
inline constexpr double Seikyu_Recipient_Points = 4;

// The recipient, trimmed, with " 様" (the honorific alone for a slip
// without one), on one line. Raises Seikyu_Text_Too_Long
// (伝票No.<DNO>のお届け先の氏名) for a name its box cannot show whole at
// Seikyu_Recipient_Points.
std::string Seikyu_Recipient_Text(const Seikyu_Slip& slip);

}  // namespace orvane
