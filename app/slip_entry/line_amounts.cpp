/*
 * Pure money arithmetic for a slip's goods lines and relay orders. Each line is taxed by its class
 * and the orderer's terms, and the lines are summed or range-checked. A typed total is worked back
 * into the first line's quantity and price, leaving the other lines as they are.
 */
#include "app/slip_entry/line_amounts.h"

#include "app/core/accounting/money_range.h"
#include "app/core/accounting/tax.h"
#include "app/core/values/value_routines.h"

namespace orvane {

Line_Tax Line_Tax_Of(Currency amount, std::int64_t tax_class, const Tax_Terms& terms, Tax_Pass pass) {
    // A credit orderer with tax method 1 is billed untaxed. Class 2 then adds no tax, and class 0
    // shows its contained tax only in the line totals, never for a typed total.
    const bool billed_untaxed = terms.credit && terms.method == 1;
    if (tax_class == Tax_Class_Included) {
        if (billed_untaxed && pass == Tax_Pass::Typed_Total) return {0, amount};
        return {Tax_Calc(amount, Tax_Inside_Gross), amount};
    }
    if (tax_class == Tax_Class_Added && !billed_untaxed) {
        const Currency tax = Tax_Calc(amount, Tax_On_Net);
        return {tax, amount + tax};
    }
    return {0, amount};
}

Slip_Totals Lines_Total(const Meisai_Array& lines, const Tax_Terms& terms) {
    Slip_Totals sum;
    for (const Meisai_Rec& line : lines) {
        const Line_Tax t = Line_Tax_Of(line.KIN, To_Long(line.KZKBN), terms, Tax_Pass::Line_Totals);
        sum.total += t.total;
        sum.tax += t.tax;
    }
    return sum;
}

bool Lines_In_Money_Range(const Meisai_Array& lines, const Tax_Terms& terms) {
    for (const Meisai_Rec& line : lines)
        if (!Money_In_Range(line.TANKA) || !Money_In_Range(line.KIN)) return false;
    const Slip_Totals sum = Lines_Total(lines, terms);
    return Money_In_Range(sum.total) && Money_In_Range(sum.tax) && Money_In_Range(sum.total - sum.tax);
}

namespace {

// Quantity and price for an amount: the amount split over the quantity when
// it divides evenly, else the whole amount once.
void split_over_quantity(Currency amount, Typed_Total_Fit& fit) {
    // Example: a rest of 3000 over quantity 4 gives 4 at 750. A rest of 1000 over quantity 3 does
    // not divide, so it becomes quantity 1 at 1000. fit.su is at least 1 here because
    // Total_Reverse sets it before calling.
    if (amount % fit.su == 0) {
        fit.tanka = amount / fit.su;
    } else {
        fit.tanka = amount;
        fit.su = 1;
    }
}

}  // namespace

Typed_Total_Fit Total_Reverse(const Meisai_Array& lines, Currency typed_total, const Tax_Terms& terms) {
    Typed_Total_Fit fit;
    fit.su = lines.empty() ? 0 : lines.front().SU;
    Currency others = 0;
    // The loop starts at 1 because the first line's share is whatever remains of the typed total.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const Line_Tax t = Line_Tax_Of(lines[i].KIN, To_Long(lines[i].KZKBN), terms, Tax_Pass::Typed_Total);
        others += t.total;
        fit.tax += t.tax;
    }
    // No lines, or a first line with quantity 0, counts as quantity 1, so the split never divides
    // by zero.
    if (fit.su == 0) fit.su = 1;
    const Currency rest = typed_total - others;

    const std::int64_t tax_class = lines.empty() ? 0 : To_Long(lines.front().KZKBN);
    const bool billed_untaxed = terms.credit && terms.method == 1;
    if (billed_untaxed || (tax_class != Tax_Class_Included && tax_class != Tax_Class_Added)) {
        split_over_quantity(rest, fit);
    } else if (tax_class == Tax_Class_Included) {
        split_over_quantity(rest, fit);
        // For class 0 the rest already includes the tax. The tax contained in su × tanka is
        // therefore added to the other lines' tax.
        fit.tax += Tax_Calc(fit.su * fit.tanka, Tax_Inside_Gross);
    } else {
        // For class 2 the rest is a gross amount, so only its net part is split into quantity and
        // price. The tax on that net amount is then added.
        split_over_quantity(Tax_Calc(rest, Net_Of_Gross), fit);
        fit.tax += Tax_Calc(fit.su * fit.tanka, Tax_On_Net);
    }
    return fit;
}

bool Relay_Taxable(std::int64_t collection_method, std::int64_t tax_method) {
    return collection_method != 1 || tax_method == 0;
}

// The quantity is only normalised and does not enter the amounts. Example with from_total: total
// 10000, fee 500 and expenses 300 give goods 9200. Without from_total the total is recomputed from
// the parts instead.
Relay_Amounts Relay_Calc(Relay_Amounts a, bool taxable, bool from_total) {
    if (a.quantity == 0) a.quantity = 1;
    if (from_total) a.goods = a.total - a.expenses - a.fee;
    a.tax = taxable ? Tax_Calc(a.fee, Tax_Inside_Gross) + Tax_Calc(a.goods, Tax_Inside_Gross) : 0;
    if (!from_total) a.total = a.goods + a.fee + a.expenses;
    return a;
}

bool Relay_In_Money_Range(const Relay_Amounts& a) {
    for (const Currency amount : {a.goods, a.fee, a.expenses, a.tax, a.total})
        if (!Money_In_Range(amount)) return false;
    return true;
}

}  // namespace orvane
