#pragma once
// The delivery-destination lookups the slip screens use while a slip is
// typed: whether a destination code is still free, and the load of one
// destination by code or by telephone number into Todoke_Rec. Codes and
// telephone parts travel as bound parameters; database errors go to the
// caller.

#include <cstdint>
#include <string>

namespace orvane {

// True when no destination has the code; false for code 0.
bool Todoke_Is_Free(std::int64_t code);

// Clears Todoke_Rec and fills it with the destination of that code
// (Found -1; texts trimmed, "" for Null), or leaves it cleared (Found 0).
void Todoke_Load(std::int64_t code);

// Clears Todoke_Rec and fills it when exactly one destination has the given
// phone parts (an empty part is not given and is not compared); with no
// match or several, Found stays 0 and the record stays cleared.
void Todoke_Load_By_Tel(const std::string& tel1, const std::string& tel2, const std::string& tel3);

}  // namespace orvane
