#pragma once
// The money of a sales slip: how a goods line is taxed, the totals of the
// lines, a typed total spread back over the first line, and the amounts of a
// relay order. Pure arithmetic on whole yen with the shop's tax rate and
// rounding (System_Rec through Tax_Calc); the screen reads and writes the
// fields around it.
//
// Tax classes of a line: 0 the amount includes the tax, 2 the tax is added
// on top, any other class carries no tax.

#include <cstdint>

#include "app/core/values/value.h"
#include "app/slip_entry/meisai_lines.h"

namespace orvane {

inline constexpr std::int64_t Tax_Class_Included = 0;
inline constexpr std::int64_t Tax_Class_Added = 2;

// The orderer's terms that decide the tax: on credit (collection method 1)
// and the tax method.
struct Tax_Terms {
    bool credit = false;
    std::int64_t method = 0;
};

// Which calculation taxes the line. They differ for a credit orderer with
// tax method 1: the line totals still show the tax contained in class-0
// lines, a typed total shows no tax at all.
enum class Tax_Pass { Line_Totals, Typed_Total };

struct Line_Tax {
    Currency tax = 0;    // the line's consumption tax
    Currency total = 0;  // what the line adds to the slip's total
};

Line_Tax Line_Tax_Of(Currency amount, std::int64_t tax_class, const Tax_Terms& terms, Tax_Pass pass);

// Total and tax over every line from its stored amount KIN.
struct Slip_Totals {
    Currency total = 0;
    Currency tax = 0;
};
Slip_Totals Lines_Total(const Meisai_Array& lines, const Tax_Terms& terms);

// Whether every price and amount of the lines, and the total, tax and
// subtotal they make, lie within the money range.
bool Lines_In_Money_Range(const Meisai_Array& lines, const Tax_Terms& terms);

// A typed total taken over by the first line: the other lines keep their
// amounts and the first line gets the rest, as its quantity times a unit
// price when the rest divides evenly, else as quantity 1 at the whole rest.
// For class 2 the rest is a gross amount whose net part becomes the price.
struct Typed_Total_Fit {
    std::int64_t su = 1;  // the first line's quantity
    Currency tanka = 0;   // its unit price
    Currency tax = 0;     // the tax of the whole slip
};
Typed_Total_Fit Total_Reverse(const Meisai_Array& lines, Currency typed_total, const Tax_Terms& terms);

// The amounts of a relay order, all including the tax: the tax contained in
// the goods amount and the fee (never in the expenses), and the total.
struct Relay_Amounts {
    std::int64_t quantity = 0;
    Currency goods = 0;     // In_JKIN
    Currency fee = 0;       // In_JTESU
    Currency expenses = 0;  // In_JSHOKEIHI
    Currency total = 0;     // In_JTOTAL
    Currency tax = 0;       // In_JTAX
};

// Taxable unless the orderer is on credit with a tax method other than 0.
bool Relay_Taxable(std::int64_t collection_method, std::int64_t tax_method);

// From a typed total the goods amount is what remains after fee and
// expenses; otherwise the total is the sum. A quantity of 0 becomes 1.
Relay_Amounts Relay_Calc(Relay_Amounts amounts, bool taxable, bool from_total);

// Whether the goods amount, fee, expenses, tax and total lie within the
// money range.
bool Relay_In_Money_Range(const Relay_Amounts& amounts);

}  // namespace orvane
