#pragma once
// The code list of the customer screens: the collection method, billing
// method, closing day and delivery-slip layout pattern are typed as codes,
// each with a name label beside it, and share one grid (vaSpread1, bound to
// the hidden data control Data1) at the right of the screen.
//
// The list itself, its keys and its picks are the shared Code_List; a
// customer screen's list always has a current row, and a single click on a
// row picks it as Enter does. What this adds is the cycle of a code field:
// getting the focus shows its master with its code marked; leaving a
// changed field puts the code in its plain form, replaces an unknown code
// by a default and shows the code's name. A code field never refuses what
// was typed; the screen's save checks what is still wrong.

#include <map>
#include <string>
#include <string_view>

#include "app/core/screens/code_list.h"

class QLabel;
class QWidget;

namespace orvane {

class In_Numeric;

enum class Customer_Code_Kind { Kshoho, Skhoho, Sime, Nohinsho };

// The list query of a kind (CD the code, NM the name, in the master's order).
std::string_view Customer_Code_Query(Customer_Code_Kind kind);

class Customer_Code_List : public Code_List {
    Q_OBJECT
public:
    // Makes the grid and its data control on the screen, the grid hidden at
    // the given place (twips).
    Customer_Code_List(QWidget* screen, int left, int top, int width, int height);

    platform::forms::Grid* vaSpread1() const { return Grid(); }
    platform::forms::GridDataControl* Data1() const { return Data(); }

    // The database file of the lists, with the list shown first; a failure
    // to read it leaves the list empty.
    void Connect(const std::string& database_file, std::string_view query);

    // A code field and its name label: the whole cycle (GotFocus shows the
    // list, Change marks the field changed, KeyDown moves over the list,
    // LostFocus checks a changed code).
    void Add_Field(In_Numeric* field, QLabel* label, Customer_Code_Kind kind);
    // A field that only hands its keys to the list.
    void Add_Keys(In_Numeric* field);

    // The check of a code field on leaving it (whether or not it changed).
    void Code_Check(In_Numeric* field, QLabel* label, Customer_Code_Kind kind);

    // Takes the code and name of a row into the active code field and label.
    void Row_Pick(int col, int row) { Pick(col, row); }
    bool Is_Marked(int row) const { return Is_Highlighted(row); }
    // Whether the field changed since it got the focus.
    bool Changed(const QWidget* field) const;

private:
    std::map<const QWidget*, bool> changed_;
};

}  // namespace orvane
