/*
 * Checks, before printing, that each item line's goods name fits readably on its shrinking field,
 * and reports the first that does not.
 */
#include "app/slip_print/goods_names.h"

#include <vector>

#include "app/core/values/text_routines.h"
#include "app/slip_print/slip_queries.h"
#include "platform/text/cp932_print.h"

namespace orvane {

std::string Goods_Names_Check(const Slip_Record& slip, const Shrink_Field& field, std::string_view sheet) {
    const Shrink_Room room = Shrink_Field_Room(field, Goods_Name_Points);
    const std::vector<Print_Line> lines = Slip_Print_Lines(slip["DNO"]);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The name is measured as cp932_printed renders it, not as it is stored.
        if (Shrink_Room_Shows(room, platform::text::cp932_printed(lines[i].SHNAME))) continue;
        // The place counts from 1, so the third line is reported as 明細３行目.
        const std::string place = Wide_Text(Value(static_cast<std::int64_t>(i + 1)));
        return Slip_Too_Long_Text(slip, "明細" + place + "行目の品名", "品名", sheet);
    }
    return {};
}

}  // namespace orvane
