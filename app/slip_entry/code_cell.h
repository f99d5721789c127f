#pragma once
// A code field over the left edge of its name label, as the unit and tax
// class of a goods row stand: too narrow to see at rest, the code opens
// while it has the focus and its name moves aside, then closes again.

class QWidget;

namespace orvane {

// Places inside the row's frame (twips).
struct Code_Cell {
    int Label_Left, Label_Width;              // the name at rest
    int Focus_Width;                          // the code while focused
    int Label_Focus_Left, Label_Focus_Width;  // the name beside the open code
};

// Opens the code (its left stays) and moves the name aside, or closes the
// code to width 0 under the name's whole cell. Tops and heights stay.
void Code_Cell_Show(QWidget* code, QWidget* name, const Code_Cell& cell, bool focused);

}  // namespace orvane
