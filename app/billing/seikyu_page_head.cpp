/*
 * Builds the texts of an invoice page head from an invoice row. The page number and the style
 * decide the closing date, the shop lines and which totals show. Readable_Print_Lines shares the
 * address and the name over two lines within each field's room, and Seikyu_Text_Too_Long is raised
 * when no readable split exists.
 */
#include "app/billing/seikyu_page_head.h"

#include <tuple>
#include <utility>

#include "app/billing/seikyu_formats.h"
#include "app/core/records/system_records.h"
#include "app/core/reports/shop_line_text.h"
#include "app/core/reports/whole_print_lines.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"

namespace orvane {

namespace {

std::string trimmed(const Value& v) { return Value_Text(Null_Conv(v, std::string())); }

// The text whole on the two lines of `field`; `what` names it when they
// cannot show it readably.
std::pair<std::string, std::string> two_lines(const std::string& text, const Shrink_Field& field, const char* what) {
    const Readable_Lines lines =
        Readable_Print_Lines(text, 2, Seikyu_Head_Line_Width, Shrink_Field_Room(field, Seikyu_Head_Line_Points));
    // Seikyu_Left_Out_For turns this into an invoice left out, with the invoice-again remedy.
    if (!lines.readable) throw Seikyu_Text_Too_Long(std::string("お客様の") + what);
    return {lines.lines[0], lines.lines[1]};
}

std::string amount_text(const Value& v, bool zero_shown) {
    // A blank or non-numeric value counts as zero here, so it prints "0" or "" by the style
    // instead of nothing.
    const Currency amount = Amount_Of(v).value_or(0);
    return zero_shown ? Format_Amount(amount) : Format_Amount_Blank(amount);
}

}  // namespace

Seikyu_Head Seikyu_Head_Make(const Seikyu_Invoice& invoice, int page, const Seikyu_Head_Style& style) {
    Seikyu_Head h;
    h.sno = Format_Digits(invoice.sno);
    h.page = std::to_string(page) + style.page_suffix;
    if (const std::optional<Date> closing = Date_From_Db_Text(Value_Text(invoice.smdate)))
        h.shime = Format_Shime(*closing);
    else if (style.blank_date_today)
        h.shime = Format_Shime(Today());
    h.post = Format_Post(trimmed(invoice.zip));
    // The honorific belongs to the name before it is split, so a long name
    // carries it onto the second line.
    const std::string name = Is_Blank(invoice.name) ? std::string() : trimmed(invoice.name) + " 様";
    // A blank name gives an empty text, so neither line carries " 様".
    std::tie(h.address_1, h.address_2) = two_lines(trimmed(invoice.address), Seikyu_Address_Line, "住所");
    std::tie(h.name_1, h.name_2) = two_lines(name, Seikyu_Name_Line, "氏名");
    h.tscd = std::to_string(invoice.tscd);
    for (std::size_t i = 0; i < h.shop.size(); ++i)
        h.shop[i] = Shop_Line_Text(style.candidate_shop ? trimmed(invoice.logo[i + 1]) : System_Rec.Logo[i + 1]);

    h.totals.fill(Seikyu_Hidden_Total);
    if (page == 1) {
        if (Seikyu_Balance_Forward(invoice)) {
            h.totals[0] = amount_text(invoice.zenzan, style.zero_totals);
            h.totals[1] = amount_text(invoice.nyukin, style.zero_totals);
            h.totals[2] =
                amount_text(Value(Amount_Of(invoice.zenzan).value_or(0) - Amount_Of(invoice.nyukin).value_or(0)),
                            style.zero_totals);
        }
        h.totals[3] = amount_text(invoice.kaiage, style.zero_totals);
        h.totals[4] = amount_text(invoice.tax, style.zero_totals);
        h.totals[5] = amount_text(invoice.total, style.zero_totals);
    }
    return h;
}

}  // namespace orvane
