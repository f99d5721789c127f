// The amounts both slip screens show: under the goods rows each line's
// amount, then the tax, subtotal and total of all lines by the orderer's
// terms; in the relay detail the tax, fee and total (the arithmetic is
// line_amounts.h's).

#include <QScrollBar>
#include <optional>

#include "app/core/accounting/money_range.h"
#include "app/core/values/value_routines.h"
#include "app/slip_entry/slip_screen_form.h"

namespace orvane {

Tax_Terms Slip_Screen_Form::Terms() const { return {To_Long(In_KSHOHO->Text()) == 1, To_Long(In_KZHOHO->Text())}; }

void Slip_Screen_Form::Total_Calc(int row) {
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

void Slip_Screen_Form::Show_Totals(const Slip_Totals& sum) {
    In_SHOKEI->Set_Text(Kingaku_Format(sum.total - sum.tax));
    In_TAX->Set_Text(Kingaku_Format(sum.tax));
    In_TOTAL->Set_Text(Kingaku_Format(sum.total));
}

bool Slip_Screen_Form::Relay_Amounts_Show(In_Numeric* goods, bool taxable, bool from_total) {
    const std::optional<Currency> goods_amount = Money_Of(goods->Text()), fee = Money_Of(In_JTESU->Text()),
                                  expenses = Money_Of(In_JSHOKEIHI->Text()), total = Money_Of(In_JTOTAL->Text());
    if (!goods_amount || !fee || !expenses || !total) return false;
    Relay_Amounts amounts;
    amounts.quantity = To_Currency(In_JSU->Text());
    amounts.goods = *goods_amount;
    amounts.fee = *fee;
    amounts.expenses = *expenses;
    amounts.total = *total;
    const Relay_Amounts r = Relay_Calc(amounts, taxable, from_total);
    if (!Relay_In_Money_Range(r)) return false;
    In_JSU->Set_Text(std::to_string(r.quantity));
    goods->Set_Text(Kingaku_Format(r.goods));
    In_JTESU->Set_Text(Kingaku_Format(r.fee));
    In_JTAX->Set_Text(Kingaku_Format(r.tax));
    In_JTOTAL->Set_Text(Kingaku_Format(r.total));
    return true;
}

}  // namespace orvane
