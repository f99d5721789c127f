#pragma once
// The goods lines of a sales slip being entered: one record per line and the
// array that holds them, indexed from 0 (the line number shown is index + 1).
//
// The array is never empty: after a reset it holds one empty line. It grows
// only when a line is written past its end (the new lines are empty) and
// shrinks only when one line is deleted.

#include <cstdint>
#include <string>
#include <vector>

#include "app/core/values/value.h"

namespace orvane {

struct Meisai_Rec {
    std::string SHCD;     // goods code as typed; "" for none
    std::string SHNAME;   // goods name
    std::int64_t SU = 0;  // quantity; 0 for none
    std::string TANI;     // unit code as typed; "" or "0" for none
    std::string TANINM;   // unit name
    Currency TANKA = 0;   // unit price
    Currency KIN = 0;     // line amount, written by the amount calculation
    std::string KZKBN;    // tax class as typed
    std::string KZKBNNM;  // tax-class name

    bool operator==(const Meisai_Rec&) const = default;
};

using Meisai_Array = std::vector<Meisai_Rec>;

// Back to one empty line.
void Meisai_Reset(Meisai_Array& lines);

// Whether line `n` exists (a negative index never does).
bool Meisai_Exists(const Meisai_Array& lines, std::int64_t n);

// Grows the array with empty lines until line `n` exists; keeps every line.
void Meisai_Extend_To(Meisai_Array& lines, std::int64_t n);

// Removes line `n`, moving the following lines up one place; the only line
// is emptied instead, so the array keeps one line. False when there is no
// line `n`.
bool Meisai_Delete(Meisai_Array& lines, std::int64_t n);

// The last index of the array (its upper bound).
inline std::int64_t Meisai_Last(const Meisai_Array& lines) { return static_cast<std::int64_t>(lines.size()) - 1; }

}  // namespace orvane
