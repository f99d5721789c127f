#pragma once
// The installation's address-label sheet: the A4 form of 2 columns x 6 rows
// that the single address label and the promotion label sheet fill. Label n
// (1 to 12) lies in row (n - 1) div 2 and column (n - 1) mod 2, counted from
// the top left, and has six data fields: "CD" + n, "YUBIN" + n,
// "JYUSHO1_" + n, "JYUSHO2_" + n, "SIMEI1_" + n and "SIMEI2_" + n (n in
// decimal without leading zeros, such as CD12 and SIMEI1_3).

#include <array>
#include <string>

#include "app/core/records/print_records.h"
#include "app/core/reports/shrink_field.h"

namespace orvane {

// The form file in Format_Folder (found whatever the case of its name).
inline constexpr const char* Label_Sheet_Form = "LabelSheet.fvf";
inline constexpr int Label_Sheet_Labels = 12;
// The width in bytes of one address or name line at the design size.
inline constexpr int Label_Line_Width = 36;
// The smallest size a shop reads an address or name line at.
inline constexpr double Label_Line_Points = 6;
// The boxes of an address line and a name line, which wrap inside them: at
// 6 points each holds two lines of 68 bytes, so an address or name of the
// customer and slip screens (120 characters, up to 121 bytes a line, 122
// with the name's " 様") stands whole on its two lines.
inline constexpr Shrink_Field Label_Address_Line{74, 5, true};
inline constexpr Shrink_Field Label_Name_Line{74, 6, true};

// What one label shows: code and postal code as they are printed, the
// address and the name as one text each.
struct Label_Texts {
    std::string cd;
    std::string yubin;
    std::string jyusho;
    std::string simei;
};

// The six field names of label `position`, in the order CD, YUBIN,
// JYUSHO1_, JYUSHO2_, SIMEI1_, SIMEI2_.
std::array<std::string, 6> Label_Field_Names(int position);

// What of the label would print below a size a shop reads, named as the
// shop's messages name it: "住所" when the address does not stand whole
// on its two lines at Label_Line_Points, else "氏名" when the name with its
// " 様" does not; empty when both do.
std::string Label_Unreadable(const Label_Texts& label);

// Fills label `position` of the opened form: the code and postal code as
// given, the whole address on the two address lines and the whole name
// followed by " 様" on the two name lines, which shrink their font to fit
// and wrap inside their boxes (Readable_Print_Lines at Label_Line_Width
// bytes: the shop's line break gives way, and then goes, where it would
// leave a line longer than its box shows at Label_Line_Points). The other
// labels are not touched. A form without one
// of the names raises the objects collection's error.
void Label_Fill(const Object_Ref& form, int position, const Label_Texts& label);

}  // namespace orvane
