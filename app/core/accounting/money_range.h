#pragma once
// The range of money that a screen takes and a slip stores: whole yen within
// the 32-bit range that slips, ledgers and invoices are laid out for (about
// 2.1 billion yen), the same either way so that a negated amount (a return)
// stays within it. An amount beyond it is refused with Money_Range_Message
// and never stored, whether it was typed or is a total that would grow past
// it; whole numbers elsewhere (slip and invoice numbers) are not bound by it.

#include <optional>

#include "app/core/values/value.h"

namespace orvane {

inline constexpr Currency Money_Max = 2'147'483'647;
inline constexpr Currency Money_Min = -Money_Max;

inline constexpr const char* Money_Range_Message = "金額が大きすぎます。±2,147,483,647円以内にして下さい。";

bool Money_In_Range(Currency amount);

// The amount of a field's text as To_Currency reads it ("1,500" is 1500; 0
// when blank or not numeric), when it lies within the range; nothing when it
// does not, however large it is.
std::optional<Currency> Money_Of(const Value& v);

}  // namespace orvane
