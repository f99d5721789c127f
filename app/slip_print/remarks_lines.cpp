/*
 * Lays a slip's remarks over the rows of their field and checks them before printing.
 * Remarks_Check runs the same Remarks_Print_Text that filling uses, so only text that prints whole
 * passes.
 */
#include "app/slip_print/remarks_lines.h"

#include "app/core/reports/whole_print_lines.h"

namespace orvane {

Remarks_Text Remarks_Print_Text(std::string_view remarks, const Remarks_Field& field) {
    const Readable_Lines rows = Readable_Print_Lines(remarks, field.rows, field.row_bytes, field.row_bytes);
    // Trailing empty rows are dropped, so rows "a", "b", "", "" give "a\r\nb".
    std::size_t used = rows.lines.size();
    while (used > 0 && rows.lines[used - 1].empty()) --used;
    Remarks_Text out;
    out.whole = rows.readable;
    for (std::size_t i = 0; i < used; ++i) out.text += (i == 0 ? "" : "\r\n") + rows.lines[i];
    return out;
}

std::string Remarks_Check(const Slip_Record& slip, const Remarks_Field& field, std::string_view sheet) {
    if (Remarks_Print_Text(Text_Of(slip, "BIKO"), field).whole) return {};
    return Slip_Too_Long_Text(slip, "備考", "備考", sheet);
}

}  // namespace orvane
