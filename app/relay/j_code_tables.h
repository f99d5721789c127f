#pragma once
// The five fixed code tables of the relay order screen: person kinds, age
// brackets, completion mail, receipt return and message kinds. A row's code
// is not its position (the age "不明" is 999, the mail "希望" is 0).

#include <string>
#include <string_view>
#include <vector>

namespace orvane::relay {

struct J_Code_Row {
    std::string code;  // the decimal text of the code
    std::string name;
};

using J_Code_Table = std::vector<J_Code_Row>;

struct J_Code_Tables {
    J_Code_Table Sex_Codes;
    J_Code_Table Age_Codes;
    J_Code_Table Cmail_Codes;
    J_Code_Table Juryo_Codes;
    J_Code_Table Msg_Codes;
};

// The tables with their rows in display order.
J_Code_Tables J_Code_Tables_Init();

// The name for a field's text: the row whose code equals the text read as a
// number; "" for a blank text, a text that is no number, or a code the table
// lacks.
std::string J_Code_Name(const J_Code_Table& table, std::string_view text);

}  // namespace orvane::relay
