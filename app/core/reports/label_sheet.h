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

namespace orvane {

// The form file in Format_Folder (found whatever the case of its name).
inline constexpr const char* Label_Sheet_Form = "LabelSheet.fvf";
inline constexpr int Label_Sheet_Labels = 12;
// The width in bytes of one address or name line at the design size.
inline constexpr int Label_Line_Width = 36;
// The most bytes an address or name line shows whole at the smallest size
// a shop reads (6 points): both are 74 mm wide. An address or name of the
// customer and slip screens (120 characters) may need up to 121 bytes a
// line, and 122 with the name's " 様": such a text is told, not printed.
inline constexpr int Label_Line_Most = 69;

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
// on its two lines at Label_Line_Most bytes a line, else "氏名" when the
// name with its " 様" does not; empty when both do.
std::string Label_Unreadable(const Label_Texts& label);

// Fills label `position` of the opened form: the code and postal code as
// given, the whole address on the two address lines and the whole name
// followed by " 様" on the two name lines, which shrink their font to fit
// (Readable_Print_Lines at Label_Line_Width bytes: the shop's line break
// gives way, and then goes, where it would leave a line longer than
// Label_Line_Most). The other labels are not touched. A form without one
// of the names raises the objects collection's error.
void Label_Fill(const Object_Ref& form, int position, const Label_Texts& label);

}  // namespace orvane
