#pragma once
// The relay fee rate of an order amount, by amount band: kind 1 is the
// rate the shop pays (12 percent below 4,000 yen, 15 percent up to 4,999,
// 20 percent from 5,000), kind 2 its complement (what the shop keeps); any
// other kind has no rate.

#include <cstdint>

namespace orvane {

double Jftd_Fee_Rate(std::int16_t kind, std::int32_t amount);

// The same rate in whole percent (kind 1: 12, 15, 20; kind 2: 88, 85, 80),
// so that fees can be summed exactly in hundredths of a yen.
int Jftd_Fee_Percent(std::int16_t kind, std::int64_t amount);

}  // namespace orvane
