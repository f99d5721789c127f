// The own-shop amounts both slip screens show under the goods rows: each
// line's amount, then the tax, subtotal and total of all lines by the
// orderer's terms (the arithmetic is line_amounts.h's).

#include <QScrollBar>

#include "app/core/value_routines.h"
#include "app/slip_entry/slip_form.h"

namespace orvane {

Tax_Terms Slip_Form::Terms() const { return {To_Long(In_KSHOHO->Text()) == 1, To_Long(In_KZHOHO->Text())}; }

void Slip_Form::Total_Calc(int row) {
    const int top = VScroll->value();
    for (std::int64_t i = 0; i <= Meisai_Last(meisai_lines_); ++i) {
        if (row != -1 && i != top + row) continue;
        Meisai_Rec& line = meisai_lines_[static_cast<std::size_t>(i)];
        line.KIN = line.SU * line.TANKA;
        if (i >= top && i <= top + Rows - 1)
            In_KIN[static_cast<std::size_t>(i - top)]->Set_Text(Kingaku_Format(line.KIN));
    }
    Show_Totals(Lines_Total(meisai_lines_, Terms()));
}

void Slip_Form::Show_Totals(const Slip_Totals& sum) {
    In_SHOKEI->Set_Text(Kingaku_Format(sum.total - sum.tax));
    In_TAX->Set_Text(Kingaku_Format(sum.tax));
    In_TOTAL->Set_Text(Kingaku_Format(sum.total));
}

}  // namespace orvane
