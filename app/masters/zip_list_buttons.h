#pragma once
// The buttons of the postal-code browser: the 47 prefectures (index 1 to
// 47: caption and the full name the browser queries with; 静岡 is 47, after
// 沖縄) and the kana initials of the town areas (index 0 "指定なし", no
// initial; 1 to 44 the hiragana captions あ to わ, each standing for the
// half-width katakana letter of the same sound that M_ZIP.K holds).

#include <optional>
#include <string_view>

namespace orvane {

inline constexpr int Prefecture_Count = 47;
inline constexpr int Kana_Button_Count = 45;  // C(0) to C(44)

struct Prefecture_Button {
    std::string_view caption;
    std::string_view name;
    int region;  // 0 to 8, north to south: the box the button stands in
};

// Index 1 to 47; anything else is std::out_of_range.
const Prefecture_Button& Prefecture_Button_At(int index);

// The index of a prefecture's full name; nothing for any other text.
std::optional<int> Prefecture_Index(std::string_view name);

struct Kana_Button {
    std::string_view caption;
    std::string_view initial;  // "" for C(0)
    int column;                // place in the table: the row of the kana chart (あ か さ ... わ)
    int row;                   // and the vowel (あ い う え お); -1 for C(0)
};

// Index 0 to 44; anything else is std::out_of_range.
const Kana_Button& Kana_Button_At(int index);

}  // namespace orvane
