#pragma once
// The grid of the slip list and the copy picker: its columns, each under
// the filter of the same field, and the colours of its rows (0x00BBGGRR):
// yellow for a slip that may no longer be corrected, the slip number's cell
// in light orange, and the kind's cell by slip kind.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/forms/colors.h"
#include "platform/forms/grid_column.h"

namespace orvane {

// The columns the slip list and the copy picker show: DNO, URKBNNM,
// HTDATE_TEXT, CNCD, CNNAME, TDNAME, HINMEI, TOTAL (the font of both grids
// is ＭＳ ゴシック 9 points).
inline std::vector<platform::forms::GridColumn> Slip_List_Columns() {
    using K = platform::forms::GridCellKind;
    return {
        {"伝票番号", "DNO", 10.4, K::Number},
        {"区分", "URKBNNM", 13.8},
        {"配達日", "HTDATE_TEXT", 12.3, K::Date},
        {"ｺｰﾄﾞ", "CNCD", 9.3, K::Number},
        {"ご注文主", "CNNAME", 26.8},
        {"お届け先", "TDNAME", 26.8},
        {"品名", "HINMEI", 24},
        {"総額", "TOTAL", 12, K::Amount},
    };
}

inline constexpr platform::forms::OleColor Slip_Row_White = 0x00FFFFFF;
inline constexpr platform::forms::OleColor Slip_Row_Yellow = 0x00C0FFFF;
inline constexpr platform::forms::OleColor Slip_Number_Cell = 0x00DFECFF;

// The kind cell of slip kind 0 (own shop), 1 (relay order) and 2 (relay
// order handled as one case); nothing for another kind.
inline std::optional<platform::forms::OleColor> Slip_Kind_Color(long long urkbn) {
    switch (urkbn) {
    case 0: return 0x00FFFFFF;
    case 1: return 0x00FFF2DE;
    case 2: return 0x0097FFD2;
    default: return std::nullopt;
    }
}

// The same by the kind's name as the list shows it ("自店", "J発注",
// "J発注1件扱"); nothing for another name.
inline std::optional<platform::forms::OleColor> Slip_Kind_Name_Color(std::string_view name) {
    if (name == "自店") return Slip_Kind_Color(0);
    if (name == "J発注") return Slip_Kind_Color(1);
    if (name == "J発注1件扱") return Slip_Kind_Color(2);
    return std::nullopt;
}

}  // namespace orvane
