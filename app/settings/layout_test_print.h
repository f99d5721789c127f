#pragma once
// The layout test print: a fixed sample slip written into the print-copy
// tables of Temp.Mdb (never DATA.mdb), printed with the layout in force into
// the document slip.cid on A4 and shown in the print preview on the
// delivery-slip printer. Both layout screens have it; their samples differ
// in a few values.

#include <cstdint>
#include <string>

#include "app/core/values/value.h"

namespace platform::db {
class Database;
}

namespace orvane {

enum class Sample_Slip_Kind {
    Pattern,     // the layout-pattern screen: no codes, delivery time, card message, notes
    Preprinted,  // the pre-printed slip screen: codes 999999, no time, message or notes
};

// The sample slip's number: the shop number, today's yymm read as a number
// and 9999, joined as digits (shop 1 in January 2007: 17019999).
std::int64_t Sample_Slip_Number(int kno, const Date& today);

// Replaces the print copy in Temp.Mdb by the sample slip (its header and
// five lines, all under one number) in one transaction.
void Sample_Slip_Write(platform::db::Database& temp, Sample_Slip_Kind kind, int kno, const Date& today);

// The test print, with the layout in force (the pattern in Layout_Ptnno,
// or the stored switches of the pre-printed slip) chosen by the slip print.
// Returns "" when the preview was shown, otherwise the text to show above
// the test print button; a document that could not be finished (a refused
// start included) is abandoned and not previewed.
// Unexpected failures end the program through Fatal_Error.
std::string Print_Slip_Nohinsho(Sample_Slip_Kind kind);

}  // namespace orvane
