#include "app/core/reports/shop_line_text.h"

#include <algorithm>

#include "app/core/reports/whole_print_lines.h"
#include "app/core/values/text_routines.h"

namespace orvane {

std::string Shop_Line_Text(std::string_view line) {
    const auto lines = 1 + std::count(line.begin(), line.end(), '\r');
    if (lines <= Shop_Line_Most_Lines) return std::string(line);
    // One piece as wide as the whole line: the line unbroken.
    return Whole_Print_Pieces(line, 1, static_cast<int>(LenB_Text(line)))[0];
}

}  // namespace orvane
