#pragma once
// The colour schemes of the copies on the blank-paper colour forms. A colour
// code's tens digit chooses the family (1 blue, 2 green, 3 brown, 4 orange,
// 5 black), its units digit the style (1 filled: coloured areas with white
// text; 2 outlined: white areas with coloured text and lines).

#include <cstdint>

namespace orvane {

// The kinds of form element a colour is asked for.
enum Slip_Color_Kind : int {
    Title_Fill = 1,   // fill of the section title band
    Title_Text = 2,   // text of the title band
    Title_Frame = 3,  // frame of the title band
    List_Text = 4,    // text of the list objects
    Caption = 5,      // captions, shop lines, receipt stamp, list lines and caption cells
};

// The code a copy is painted with: the code itself when it is one of the
// ten valid ones, otherwise black filled (51), so that a copy with a code
// the settings should never hold still prints readable.
int Slip_Color_Code(int code);

// The colour (0x00BBGGRR) of one kind of element under a valid code; black
// for a kind outside 1 to 5.
std::uint32_t Slip_Color_Value(int code, int kind);

}  // namespace orvane
