#pragma once
// The code list of a screen's code fields: one grid (vaSpread1, bound to
// the hidden data control Data1) that shows the master of the code field
// with the focus, codes in column 1 and names in column 2. Rows count from
// 1; row 0 is the header, and a current row of 0 means none. The
// highlighted row is white on blue, every other row in the normal colours.
//
// The code field keeps the focus while its list is used (the grid takes
// none): its KeyDown goes to Code_Key_Down, so Up and Down move the
// highlight, typed digits, Backspace and Delete move it to the first code
// that begins with what the field will hold, and Enter picks the current
// row. A mouse pick does the same. A pick writes the row's code into the
// active code field (Active_Code_Field, which the field's focus handling
// sets before it calls Code_List_Show), hands the row's name to After_Pick
// and puts the focus back on the field.
//
// The screens that use it: the slip-entry screen (its code fields) and the
// customer screens (Customer_Code_List). They differ only in the choices of
// Code_List_Style.

#include <QObject>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/colors.h"

class QWidget;

namespace platform::forms {
class Grid;
class GridDataControl;
}  // namespace platform::forms

namespace orvane {

struct Code_List_Style {
    // Whether a shown list always has a current row: row 1, highlighted for
    // a blank field and plain when the field's code is not listed (the
    // customer screens), or none in both cases (the slip screen).
    bool always_current = false;
    // Whether a field's code that is not listed leaves row 1 current, kept
    // plain (the correction screen), rather than no row (always_current
    // decides then).
    bool first_row_when_unlisted = false;
    // Whether a single click on a row picks it; a double click always does.
    bool single_click_pick = false;
    // The colours of the highlighted row (white on blue unless a screen
    // marks its rows otherwise).
    platform::forms::OleColor highlight_back = 0x00FF8080;
    platform::forms::OleColor highlight_text = 0x00FFFFFF;
};

class Code_List : public QObject {
    Q_OBJECT
public:
    // Makes the grid and its data control on the screen, both hidden; the
    // screen gives the grid its place and columns.
    Code_List(QWidget* screen, Code_List_Style style);

    platform::forms::Grid* Grid() const { return grid_; }
    platform::forms::GridDataControl* Data() const { return data_; }

    // The database file of the lists, with `query` read at once (DbError
    // when it cannot be read: the list is then empty).
    void Connect(const std::string& database_file, std::string_view query);

    // The rows of `query` over the connected file, no row current; a list
    // that cannot be read (the failure logged) shows its rows as last read,
    // or is empty when it was never read.
    void Load(std::string_view query);
    // Fixed rows (code, name) written by the program, no row current; the
    // list is no longer bound to its data control until the next query.
    void Load_Rows(const std::vector<std::pair<std::string, std::string>>& rows);

    // Loads the list of `query`, highlights the rows of the field's code
    // (compared as whole numbers) and shows the grid. A list that cannot be
    // read shows as Load leaves it; the field stays usable.
    void Code_List_Show(const QWidget* field, std::string_view query);
    // The marking of Code_List_Show on the rows already loaded, for a code
    // field whose list stays in view while its code is typed: the rows of
    // the field's code highlighted, the last of them current.
    void Code_List_Mark(const QWidget* field);
    // The code field's KeyDown: Up and Down move the current row, Enter
    // picks it, and a digit, Backspace or Delete searches for the text the
    // active code field will hold once the key is applied. The key itself
    // is left to the field.
    void Code_Key_Down(int key_code, int shift);
    // Moves the current row to the first code that begins with `text`;
    // nothing changes when none does. A blank text leaves no row current
    // (row 1 under always_current).
    void Code_List_Find(const std::string& text);
    // Takes the code of `row` into the active code field, hands its name to
    // After_Pick and focuses the field. The header row, a row beyond the
    // list and a code that is not a number take nothing.
    void Pick(int col, int row);

    // What a pick does with the row's name once the code is written (the
    // field is the active code field). Unset: the name goes to the active
    // name label.
    std::function<void(QWidget* field, const std::string& name)> After_Pick;

    int Row_Count() const;
    int Current_Row() const { return current_; }
    // Makes `row` current (0: none), with column 1 the active cell; the
    // colours are not touched.
    void Set_Current(int row);
    // The old current row back to normal, `row` current and highlighted.
    void Move_Current(int row);
    void Highlight(int row);
    void Normal(int row);
    bool Is_Highlighted(int row) const;

    // A cell's text; nothing when it cannot be read.
    std::optional<std::string> Text(int col, int row) const;

    void Show();
    void Hide();
    bool Visible() const;

private:
    // Reads `query` into the grid; a failure leaves the list as last read
    // (or empty) and goes to the caller.
    void fill(std::string_view query);
    void keep_rows(std::string_view query);
    // A row made current by a click follows the highlight as the keys do.
    void follow_click(int row);
    int default_row() const;

    platform::forms::Grid* grid_;
    platform::forms::GridDataControl* data_;
    Code_List_Style style_;
    int current_ = 0;
    // The rows of each query as last read. A list that cannot be read again
    // (another terminal holding the file) shows them instead of emptying
    // under the user's eyes: its master is a small table of codes that
    // seldom changes.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>, std::less<>> kept_;
};

}  // namespace orvane
