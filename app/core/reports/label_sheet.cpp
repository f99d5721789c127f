#include "app/core/reports/label_sheet.h"

#include "app/core/reports/report_draw.h"
#include "app/core/reports/whole_print_lines.h"
#include "app/core/values/text_routines.h"

namespace orvane {

std::array<std::string, 6> Label_Field_Names(int position) {
    const std::string n = std::to_string(position);
    return {"CD" + n, "YUBIN" + n, "JYUSHO1_" + n, "JYUSHO2_" + n, "SIMEI1_" + n, "SIMEI2_" + n};
}

namespace {

bool name_lines_readable(const Two_Lines& name) {
    return LenB_Text(name.first) <= Label_Name_Line_Most && LenB_Text(name.second) <= Label_Name_Line_Most;
}

// The shop's line break is kept while both lines stay readable; otherwise
// it gives way, and the name is shared out over the two lines.
Two_Lines label_name_lines(const std::string& simei) {
    const std::string name = simei + " 様";
    Two_Lines lines = Two_Print_Lines(name, Label_Line_Width);
    if (name_lines_readable(lines)) return lines;
    std::vector<std::string> pieces = Whole_Print_Pieces(name, 2, Label_Line_Width);
    return {std::move(pieces[0]), std::move(pieces[1])};
}

}  // namespace

bool Label_Name_Readable(const std::string& simei) { return name_lines_readable(label_name_lines(simei)); }

void Label_Fill(const Object_Ref& form, int position, const Label_Texts& label) {
    const std::array<std::string, 6> names = Label_Field_Names(position);
    const Two_Lines address = Two_Print_Lines(label.jyusho, Label_Line_Width);
    const Two_Lines name = label_name_lines(label.simei);
    Form_Set_Text(form, names[0], label.cd);
    Form_Set_Text(form, names[1], label.yubin);
    Form_Set_Text(form, names[2], address.first);
    Form_Set_Text(form, names[3], address.second);
    Form_Set_Text(form, names[4], name.first);
    Form_Set_Text(form, names[5], name.second);
}

}  // namespace orvane
