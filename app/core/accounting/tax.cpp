#include "app/core/accounting/tax.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "app/core/records/system_records.h"

namespace orvane {

namespace {

using Wide = __int128;

// Truncation toward zero of p / q for q > 0: what C++ division does.
Wide fix(Wide p, Wide q) { return p / q; }

// The smallest whole number not below p / q, for q > 0.
Wide ceiling(Wide p, Wide q) {
    const Wide t = p / q;
    return (p % q != 0 && p > 0) ? t + 1 : t;
}

Currency checked(Wide result) {
    if (result > std::numeric_limits<Currency>::max() || result < std::numeric_limits<Currency>::min())
        throw std::overflow_error("Tax_Calc: result out of the range of money");
    return static_cast<Currency>(result);
}

// Fix(p/q + 0.9) and Fix(p/q + 0.5), kept in whole numbers.
Wide fix_plus_nine_tenths(Wide p, Wide q) { return fix(10 * p + 9 * q, 10 * q); }
Wide fix_plus_half(Wide p, Wide q) { return fix(2 * p + q, 2 * q); }

}  // namespace

Currency Tax_Calc(Currency amount, int mode, int percent, int taxkbn) {
    if (mode < 0 || mode > 2 || taxkbn < 0 || taxkbn > 2) return 0;
    if (percent <= -100) throw std::domain_error("Tax_Calc: tax rate of -100 percent or less");
    const Wide a = amount;
    const Wide p = percent;
    const Wide gross_base = 100 + p;  // the gross amount per 100 of net
    switch (mode) {
    case Tax_On_Net: {
        const Wide tax = a * p;  // in hundredths of a yen
        if (taxkbn == 0) return checked(fix(tax, 100));
        if (taxkbn == 1) return checked(fix_plus_nine_tenths(tax, 100));
        return checked(fix_plus_half(tax, 100));
    }
    case Net_Of_Gross: {
        const Wide net = 100 * a;  // net = net / gross_base
        if (taxkbn == 0) return checked(fix_plus_nine_tenths(net, gross_base));
        if (taxkbn == 1) return checked(fix(net, gross_base));
        return checked(ceiling(2 * net - gross_base, 2 * gross_base));
    }
    default: {
        const Wide tax = a * p;  // tax = tax / gross_base
        if (taxkbn == 0) return checked(fix(tax, gross_base));
        if (taxkbn == 1) return checked(fix_plus_nine_tenths(tax, gross_base));
        return checked(fix_plus_half(tax, gross_base));
    }
    }
}

Currency Tax_Calc(Currency amount, int mode) {
    const int percent = static_cast<int>(std::lround(System_Rec.Tax * 100));
    return Tax_Calc(amount, mode, percent, System_Rec.Taxkbn);
}

}  // namespace orvane
