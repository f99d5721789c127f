#pragma once
// DrawAttributes: what a form's page-only drawing calls give the objects
// they make (DrawFvText, DrawFvBox, ...), set beforehand with SetLine,
// SetFont, SetTextAttribute and the like. One record per form object; the
// values stay across pages until a setter changes them. Lengths are form
// units, font sizes 1/100 point, codes the model's internal ones.

#include <array>
#include <cstdint>
#include <string>

namespace fv {

struct DrawAttributes {
    std::int32_t bold = 0;
    std::int32_t italic = 0;
    std::string zen_face = "ＭＳ 明朝";
    std::string han_face = "ＭＳ 明朝";
    std::int32_t zen_font_id = 0;
    std::int32_t han_font_id = 0;
    std::int32_t zen_width = 1200;
    std::int32_t zen_height = 1200;
    std::int32_t zen_pitch = 240000;
    std::int32_t han_width = 600;
    std::int32_t han_height = 1200;
    std::int32_t han_pitch = 120000;
    std::int32_t frame = 0;
    std::int32_t direction = 1;  // left to right
    std::int32_t transparent = 0;
    std::uint32_t back_color = 0xFFFFFF;
    std::uint32_t fill_color = 0xFFFFFF;
    std::int32_t fill_pattern = 0;  // none
    std::uint32_t line_color = 0;
    std::int32_t line_width = 15000;
    std::int32_t line_style = 1;  // solid
    std::uint32_t text_color = 0;
    std::int32_t delete_line = 0;
    std::int32_t under_line = 0;
    std::uint32_t delete_line_color = 0;
    std::uint32_t under_line_color = 0;
    std::int32_t alignment = 1;  // left
    std::int32_t angle = 0;
    std::int32_t reverse = 0;
    std::int32_t word_wrap = 0;
    std::int32_t kinsoku = 0;
    std::int32_t auto_line_feed = 0;
    std::int32_t default_pitch = 1;
    std::int32_t line_pitch = 240000;
    std::int32_t barcode_adjust_type = 1;
    std::int32_t bar_width = 1;
    std::int32_t bar_adjust = 0;
    std::array<std::int32_t, 8> bar_sizes{};
    std::int32_t check_digit = 1;
    std::int32_t standard_size = 1;
    std::uint32_t barcode_color = 0;
    std::int32_t vertical_alignment = 1;  // top
    std::int32_t text_effects = 0;
    std::int32_t start_arrow_extent = 3;  // middle
    std::int32_t end_arrow_extent = 3;
    std::int32_t start_arrow_length = 3;
    std::int32_t end_arrow_length = 3;
    std::int32_t start_arrow_type = 0;  // none
    std::int32_t end_arrow_type = 0;

    bool operator==(const DrawAttributes&) const = default;
};

}  // namespace fv
