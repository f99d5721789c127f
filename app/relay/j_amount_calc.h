#pragma once
// The money of a relay order: flower price, delivery fee, other expenses,
// tax and total, with the relay handling fee always part of the total.
// Mode 0 works forward from the parts (after the price, the fee or the
// expenses changed); mode 1 works back from a typed total to the flower
// price. Blank or non-numeric texts count as 0.

#include <string>

#include "app/core/values/value.h"

namespace orvane::relay {

struct Relay_Amount_Texts {
    std::string price;     // In_JKIN
    std::string delivery;  // In_JHAITATU
    std::string tax;       // L_Tax
    std::string expenses;  // In_JSHOKEIHI
    std::string total;     // In_JTOTAL
};

// The texts after the calculation, each "#,###" (0 blank, a negative amount
// with a leading minus), with the shop's tax rate and rounding and the
// handling fee given. A mode other than 0 or 1 only reformats.
Relay_Amount_Texts Relay_Amount_Calc(int mode, const Relay_Amount_Texts& in, Currency fee);

}  // namespace orvane::relay
