/*
 * Keeps the goods-line vector within the header's rules. A reset leaves one empty line and
 * extending only appends empty lines. Deleting the sole remaining line empties it rather than
 * removing it.
 */
#include "app/slip_entry/meisai_lines.h"

namespace orvane {

void Meisai_Reset(Meisai_Array& lines) { lines.assign(1, Meisai_Rec{}); }

bool Meisai_Exists(const Meisai_Array& lines, std::int64_t n) {
    return n >= 0 && n < static_cast<std::int64_t>(lines.size());
}

void Meisai_Extend_To(Meisai_Array& lines, std::int64_t n) {
    if (n >= static_cast<std::int64_t>(lines.size())) lines.resize(static_cast<std::size_t>(n) + 1);
}

bool Meisai_Delete(Meisai_Array& lines, std::int64_t n) {
    if (!Meisai_Exists(lines, n)) return false;
    if (lines.size() > 1) {
        lines.erase(lines.begin() + n);
    } else {
        Meisai_Reset(lines);
    }
    return true;
}

}  // namespace orvane
