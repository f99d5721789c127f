/*
 * Fills a slip screen's address boxes from one stored slip, reading each column under the given
 * prefix, so one routine serves both the destination and the orderer.
 */
#include "app/slip_edit/stored_address.h"

#include <string>

#include "app/slip_edit/stored_values.h"
#include "platform/forms/box_control.h"

namespace orvane {

void Show_Stored_Address(const Stored_Slip& s, std::string_view prefix, const Stored_Address_Fields& f) {
    const auto column = [&](std::string_view name) -> const Value& {
        return s[std::string(prefix) + std::string(name)];
    };
    f.code->Set_Text(Stored_Code_Text(column("CD")));
    // Column numbers start at 1: box 0 takes TEL1 and box 2 takes TEL3. A column the header lacks
    // reads as Null.
    for (std::size_t i = 0; i < f.tel.size(); ++i)
        f.tel[i]->Set_Text(Stored_Name_Text(column("TEL" + std::to_string(i + 1))));
    f.zip->Set_Text(Stored_Name_Text(column("ZIP")));
    f.addr->Set_Text(Stored_Name_Text(column("ADDR")));
    f.name->Set_Text(Stored_Name_Text(column("NAME")));
}

}  // namespace orvane
