#include "app/relay/j_amount_calc.h"

#include "app/core/accounting/tax.h"
#include "app/core/values/value_routines.h"

namespace orvane::relay {

Relay_Amount_Texts Relay_Amount_Calc(int mode, const Relay_Amount_Texts& in, Currency fee) {
    Currency price = To_Currency(in.price);
    const Currency delivery = To_Currency(in.delivery);
    const Currency expenses = To_Currency(in.expenses);
    Currency total = To_Currency(in.total);
    Currency tax = To_Currency(in.tax);
    if (mode == 0) {
        tax = Tax_Calc(price + delivery, Tax_On_Net);
        total = price + expenses + delivery + tax + fee;
    } else if (mode == 1) {
        // The tax inside what is left once the expenses and the fee are
        // taken out; the delivery fee is part of that taxed rest.
        tax = Tax_Calc(total - (expenses + fee), Tax_Inside_Gross);
        price = total - (expenses + delivery + fee + tax);
    }
    return {Kingaku_Format(price), Kingaku_Format(delivery), Kingaku_Format(tax), Kingaku_Format(expenses),
            Kingaku_Format(total)};
}

}  // namespace orvane::relay
