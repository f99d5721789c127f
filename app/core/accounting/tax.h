#pragma once
// Consumption tax: the tax on a net amount, the net inside a gross amount
// and the tax inside a gross amount, with the shop's rate and rounding kind.
//
// The arithmetic is exact: the rate is a whole percent P and every result
// is computed on whole numbers, so 100 yen at P percent carry exactly P yen
// of tax before rounding. Truncation is toward zero on the signed value, so
// negative amounts (returns, discounts) round toward zero as well.

#include "app/core/values/value.h"

namespace orvane {

enum Tax_Mode : int {
    Tax_On_Net = 0,       // tax on a tax-excluded amount
    Net_Of_Gross = 1,     // tax-excluded amount of a tax-included amount
    Tax_Inside_Gross = 2  // tax contained in a tax-included amount
};

// Rounding kinds (Taxkbn): 0 truncate; 1 round up, which adds 0.9 before
// truncating, so a fraction below 0.1 yen is dropped; 2 round half up, which
// adds 0.5. For the net of a gross amount the rounding runs the other way:
// kind 0 rounds the net up, kind 1 truncates it, kind 2 rounds it to the
// nearest yen with an exact half going down.
//
// Returns 0 for a mode or kind outside these. Raises std::overflow_error
// when the result leaves the range of money, and std::domain_error for a
// rate of -100 percent or less.
Currency Tax_Calc(Currency amount, int mode, int percent, int taxkbn);

// The same with the shop's rate and rounding kind of System_Rec.
Currency Tax_Calc(Currency amount, int mode);

}  // namespace orvane
