#pragma once
// The fixed lines of a relay slip in T_URIAGES, told apart by their line
// number and goods code: the goods line is line 1, the relay fee and the
// expenses carry these codes and names (the fee at line 2, the expenses at
// line 3, each only when there is one).

#include <cstdint>

namespace orvane {

inline constexpr std::int64_t Relay_Goods_Line = 1;
inline constexpr std::int64_t Relay_Fee_Line = 2;
inline constexpr std::int64_t Relay_Expenses_Line = 3;

inline constexpr std::int64_t Relay_Fee_Code = 90996;
inline constexpr std::int64_t Relay_Expenses_Code = 90997;

inline constexpr const char* Relay_Fee_Name = "花ｷｭｰﾋﾟｯﾄ手数料";
inline constexpr const char* Relay_Expenses_Name = "花ｷｭｰﾋﾟｯﾄ諸経費";

}  // namespace orvane
