#pragma once
// The code list of the slip screen: the grid vaSpread1 in the side panel,
// bound to its data control Data1, showing one master's codes (column 1)
// and names (column 2) at a time. Rows count from 1; row 0 is the header,
// and a current row of 0 means none. The highlighted rows are drawn in
// white on blue; the others in the normal colours.

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::forms {
class Grid;
class GridDataControl;
}  // namespace platform::forms

class QWidget;

namespace orvane {

class Code_List : public QObject {
    Q_OBJECT
public:
    // Makes the grid and its data control on the screen, at their places.
    explicit Code_List(QWidget* screen);

    platform::forms::Grid* Grid() const { return grid_; }
    platform::forms::GridDataControl* Data() const { return data_; }

    // The database file the lists read; the list of the design-time query
    // is read at once (a failure raises DbError).
    void Connect(const std::string& database_file);

    // Runs the list's query and makes the grid's rows its records. A failed
    // query (DbError) leaves an empty list and goes to the caller.
    void Fill(std::string_view query);

    int Row_Count() const;
    int Current_Row() const;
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

    // The user's pick of a row (double click, or Enter in the grid).
    std::function<void(int col, int row)> On_Pick;

private:
    // A row made current by a click follows the highlight as the keys do.
    void follow_click(int row);

    platform::forms::Grid* grid_;
    platform::forms::GridDataControl* data_;
    int current_ = 0;
};

}  // namespace orvane
