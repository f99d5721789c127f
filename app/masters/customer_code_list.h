#pragma once
// The code list of the customer screens: the collection method, billing
// method, closing day and delivery-slip layout pattern are typed as codes,
// each with a name label beside it, and share one grid (vaSpread1, bound to
// the hidden data control Data1) at the right of the screen.
//
// A code field that gets the focus shows its master in the grid with its
// code marked; Up and Down move the mark, typed digits jump to the first
// code that begins with what the field will hold, Enter or a pick takes the
// marked code and its name. Leaving a changed field puts the code in its
// plain form, replaces an unknown code by a default and shows the code's
// name: a code field never refuses what was typed; the screen's save checks
// what is still wrong.

#include <QObject>
#include <QPointer>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class QLabel;
class QWidget;

namespace platform::forms {
class Grid;
class GridDataControl;
}  // namespace platform::forms

namespace orvane {

class In_Numeric;

enum class Customer_Code_Kind { Kshoho, Skhoho, Sime, Nohinsho };

// The list query of a kind (CD the code, NM the name, in the master's order).
std::string_view Customer_Code_Query(Customer_Code_Kind kind);

class Customer_Code_List : public QObject {
    Q_OBJECT
public:
    // Makes the grid and its data control on the screen, the grid hidden at
    // the given place (twips).
    Customer_Code_List(QWidget* screen, int left, int top, int width, int height);

    platform::forms::Grid* vaSpread1() const { return grid_; }
    platform::forms::GridDataControl* Data1() const { return data_; }

    // The database file of the lists, with the list shown first; a failure
    // to read it leaves the list empty.
    void Connect(const std::string& database_file, std::string_view query);

    // A code field and its name label: the whole cycle (GotFocus shows the
    // list, Change marks the field changed, KeyDown moves over the list,
    // LostFocus checks a changed code).
    void Add_Field(In_Numeric* field, QLabel* label, Customer_Code_Kind kind);
    // A field that only hands its keys to the list.
    void Add_Keys(In_Numeric* field);

    // Loads the list, marks the row of the field's code and shows the grid.
    void Code_List_Show(In_Numeric* field, std::string_view query);
    // Moves the mark (Up, Down), picks the marked row (Enter), or searches
    // by the text the field will hold after the key.
    void Code_Key_Down(int key_code, int shift);
    // Marks the first row whose code begins with the text; nothing changes
    // when none does. An empty text marks row 1.
    void Code_List_Find(const std::string& text);
    // Takes the code and name of a row into the active code field and label.
    void Row_Pick(int col, int row);
    // The check of a code field on leaving it (whether or not it changed).
    void Code_Check(In_Numeric* field, QLabel* label, Customer_Code_Kind kind);

    void Hide();
    bool Visible() const;
    // The grid's current row (0: none).
    int Current_Row() const { return current_; }
    bool Is_Marked(int row) const;
    // Whether the field changed since it got the focus.
    bool Changed(const QWidget* field) const;

private:
    void mark(int row);
    void unmark(int row);
    void set_current(int row);
    std::optional<std::string> code_at(int row) const;

    platform::forms::Grid* grid_;
    platform::forms::GridDataControl* data_;
    int current_ = 0;
    std::map<const QWidget*, bool> changed_;
};

}  // namespace orvane
