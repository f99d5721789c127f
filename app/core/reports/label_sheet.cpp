/*
 * Names the six fields of one label and fills them, after checking that the address and name fit
 * readably.
 */
#include "app/core/reports/label_sheet.h"

#include "app/core/reports/report_draw.h"
#include "app/core/reports/whole_print_lines.h"

namespace orvane {

std::array<std::string, 6> Label_Field_Names(int position) {
    // Position 3 gives CD3, YUBIN3, JYUSHO1_3, JYUSHO2_3, SIMEI1_3 and SIMEI2_3.
    const std::string n = std::to_string(position);
    return {"CD" + n, "YUBIN" + n, "JYUSHO1_" + n, "JYUSHO2_" + n, "SIMEI1_" + n, "SIMEI2_" + n};
}

namespace {

Readable_Lines label_lines(const std::string& text, const Shrink_Field& field) {
    // Asks for two lines of Label_Line_Width bytes, within the room the box gives at
    // Label_Line_Points.
    return Readable_Print_Lines(text, 2, Label_Line_Width, Shrink_Field_Room(field, Label_Line_Points));
}

Readable_Lines label_address_lines(const Label_Texts& label) { return label_lines(label.jyusho, Label_Address_Line); }

// The " 様" is added here, so the readability check and the fill measure the same text.
Readable_Lines label_name_lines(const Label_Texts& label) { return label_lines(label.simei + " 様", Label_Name_Line); }

}  // namespace

std::string Label_Unreadable(const Label_Texts& label) {
    // The address is checked first, so when both are unreadable the answer is 住所.
    if (!label_address_lines(label).readable) return "住所";
    if (!label_name_lines(label).readable) return "氏名";
    return {};
}

void Label_Fill(const Object_Ref& form, int position, const Label_Texts& label) {
    const std::array<std::string, 6> names = Label_Field_Names(position);
    // The lines are worked out again here with the same rules Label_Unreadable used, so the fill
    // matches that check.
    const std::vector<std::string> address = label_address_lines(label).lines;
    const std::vector<std::string> name = label_name_lines(label).lines;
    Form_Set_Text(form, names[0], label.cd);
    Form_Set_Text(form, names[1], label.yubin);
    // The first two address lines go into the two address boxes.
    Form_Set_Text(form, names[2], address[0]);
    Form_Set_Text(form, names[3], address[1]);
    Form_Set_Text(form, names[4], name[0]);
    Form_Set_Text(form, names[5], name[1]);
}

}  // namespace orvane
