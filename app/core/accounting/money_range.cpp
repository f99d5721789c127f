#include "app/core/accounting/money_range.h"

#include <stdexcept>

#include "app/core/values/value_routines.h"

namespace orvane {

bool Money_In_Range(Currency amount) { return amount >= Money_Min && amount <= Money_Max; }

std::optional<Currency> Money_Of(const Value& v) {
    try {
        const Currency amount = To_Currency(v);
        if (Money_In_Range(amount)) return amount;
    } catch (const std::overflow_error&) {
        // Beyond even the 64-bit reading: out of range all the same.
    }
    return std::nullopt;
}

}  // namespace orvane
