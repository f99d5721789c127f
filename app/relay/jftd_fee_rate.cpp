/*
 * Maps an order amount to a percentage band, returned for kind 1, its complement for kind 2 and 0
 * otherwise; the rate is that percent over 100.
 */
#include "app/relay/jftd_fee_rate.h"

namespace orvane {

int Jftd_Fee_Percent(std::int16_t kind, std::int64_t amount) {
    const int paid = amount < 4000 ? 12 : amount < 5000 ? 15 : 20;
    if (kind == 1) return paid;
    if (kind == 2) return 100 - paid;
    return 0;
}

double Jftd_Fee_Rate(std::int16_t kind, std::int32_t amount) { return Jftd_Fee_Percent(kind, amount) / 100.0; }

}  // namespace orvane
