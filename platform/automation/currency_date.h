#pragma once
// The two scaled kinds of the automation layer: Currency (a 64-bit integer of
// ten-thousandths) and the automation date (days since 1899-12-30 as a
// double; the fraction is the time of day, taken as its absolute value for
// days before the epoch).

#include <cstdint>
#include <optional>

namespace platform::automation {

struct Currency {
    std::int64_t value = 0;  // ten-thousandths of a unit
    friend bool operator==(Currency, Currency) = default;
};

// Rounds half to even, as the automation conversions do; nullopt outside
// the range of a currency.
std::optional<Currency> currency_from_double(double value);
double currency_to_double(Currency value);

struct DateParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
    friend bool operator==(const DateParts&, const DateParts&) = default;
};

// Years 100 to 9999; nullopt for a date that does not exist.
std::optional<double> date_from_parts(const DateParts& parts);
// nullopt outside the years 100 to 9999. Seconds are rounded.
std::optional<DateParts> date_to_parts(double date);

}  // namespace platform::automation
