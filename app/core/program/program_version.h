#pragma once
// The version of this program: major, minor and revision numbers.

#include <string>

namespace orvane {

inline constexpr int App_Major = 1;
inline constexpr int App_Minor = 0;
inline constexpr int App_Revision = 0;

// The numbers as decimal text without leading zeros, joined by "." ("1.0.0").
std::string App_Version_Text();

}  // namespace orvane
