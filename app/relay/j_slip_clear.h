#pragma once
// The presets of the relay order screen: the whole screen (mode 0), the
// destination block (1) or the orderer block (2) back to their starting
// texts, written into the entry's texts of fields and labels by control
// name. Any other mode changes nothing. The parent slip number, the mail
// address, the order number, the tax label and the print options are
// never touched.

#include <optional>
#include <string>

#include "app/core/values/value.h"
#include "app/relay/j_code_tables.h"
#include "app/relay/j_slip_rules.h"

namespace orvane::relay {

struct J_Clear_Settings {
    int Kshoho = 0;                       // the settings' collection method
    std::string KshohoNm;                 // its name as loaded with the settings
    Currency JTESU = 0;                   // relay handling fee
    std::optional<std::string> Hinshu10;  // the name of kind 10 when the master has it
};

void J_Slip_Clear(int mode, J_Slip_Entry& entry, const J_Code_Tables& tables, const J_Clear_Settings& settings);

}  // namespace orvane::relay
