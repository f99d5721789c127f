/*
 * Sorts a rehearsal failure by its dynamic exception type into the shop's line, the log line and a
 * remedy. The first matching type wins. Any other exception yields nothing, so the caller treats
 * it as stopping the run.
 */
#include "app/billing/seikyu_left_out.h"

#include <stdexcept>

#include "app/billing/seikyu_form.h"
#include "app/billing/seikyu_text_too_long.h"
#include "app/core/reports/report_draw.h"
#include "app/core/values/text_routines.h"
#include "platform/text/cp932.h"

namespace orvane {

std::optional<Seikyu_Left_Out> Seikyu_Left_Out_For(const Seikyu_Invoice& invoice, const std::exception& failure) {
    // "2 𠮷田商店："
    const std::string who = std::to_string(invoice.tscd) + " " + One_Line_Text(invoice.name) + "：";
    const std::string why = "the invoice of customer " + std::to_string(invoice.tscd) + " was not printed: ";
    // A refused field or a missing cell is a fault of the form, so its remedy is a reissue once
    // the form is mended. The other cases come from the invoice's own stored texts and need it
    // invoiced again.
    if (const auto* refused = dynamic_cast<const Form_Field_Refused*>(&failure))
        return Seikyu_Left_Out{
            who + "項目「" + refused->field() + "」" + refused->description(),
            why + "field " + refused->field() + " refused its value (" + refused->description() + ")",
            Seikyu_Reissue_Text};
    if (const auto* missing = dynamic_cast<const Seikyu_Cell_Missing*>(&failure))
        return Seikyu_Left_Out{who + "項目「" + missing->cell() + "」" + missing->description(),
                               why + "the form has no cell " + missing->cell() + " (" + missing->description() + ")",
                               Seikyu_Reissue_Text};
    if (dynamic_cast<const Seikyu_Text_Too_Long*>(&failure))
        return Seikyu_Left_Out{who + failure.what(), why + "a name or address is too long to read",
                               Seikyu_Invoice_Again_Text};
    if (dynamic_cast<const platform::text::TextError*>(&failure) || dynamic_cast<const std::overflow_error*>(&failure))
        return Seikyu_Left_Out{who + "読み取れない値があります。", why + "a value could not be read: " + failure.what(),
                               Seikyu_Invoice_Again_Text};
    // Any other failure, such as a database error, is not this invoice's own.
    return std::nullopt;
}

}  // namespace orvane
