#pragma once
// The customer lookups every screen shares: whether a customer code is
// still free, and the load of one customer by code or by telephone number
// into Tokuisaki_Rec. Codes and telephone parts travel as bound parameters.
// Database errors go to the caller.

#include <cstdint>
#include <string>

namespace orvane {

// True when no customer has the code; false for code 0.
bool Tokuisaki_Is_Free(std::int64_t code);

// Clears Tokuisaki_Rec and fills it with the customer of that code and the
// names of its codes (Found -1), or leaves it cleared (Found 0). Code 0
// reads nothing.
void Tokuisaki_Load(std::int64_t code);

// Clears Tokuisaki_Rec and fills it when exactly one customer has the given
// phone parts (an empty part is not given and matches any value); with no
// match or with several, Found stays 0 and the record stays cleared.
void Tokuisaki_Load_By_Tel(const std::string& tel1, const std::string& tel2, const std::string& tel3);

}  // namespace orvane
