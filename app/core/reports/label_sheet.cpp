#include "app/core/reports/label_sheet.h"

#include "app/core/reports/report_draw.h"
#include "app/core/reports/whole_print_lines.h"
#include "app/core/values/text_routines.h"

namespace orvane {

std::array<std::string, 6> Label_Field_Names(int position) {
    const std::string n = std::to_string(position);
    return {"CD" + n, "YUBIN" + n, "JYUSHO1_" + n, "JYUSHO2_" + n, "SIMEI1_" + n, "SIMEI2_" + n};
}

void Label_Fill(const Object_Ref& form, int position, const Label_Texts& label) {
    const std::array<std::string, 6> names = Label_Field_Names(position);
    const Two_Lines address = Two_Print_Lines(label.jyusho, Label_Line_Width);
    std::string name1, name2;
    Text_Split2(label.simei + " 様", name1, name2, Label_Line_Width);
    Form_Set_Text(form, names[0], label.cd);
    Form_Set_Text(form, names[1], label.yubin);
    Form_Set_Text(form, names[2], address.first);
    Form_Set_Text(form, names[3], address.second);
    Form_Set_Text(form, names[4], name1);
    Form_Set_Text(form, names[5], name2);
}

}  // namespace orvane
