#pragma once
// The window every list screen stands in: a frameless child of the main
// frame filling it below the menu bar, its caption shown on the frame while
// it is active, and the grid bound to its data control with the count
// caption "n件". The layouts around the grid (the master lists' band and
// button row, the work lists' command bar) build on it.

#include <string>

#include "app/core/list_routines.h"
#include "platform/forms/screen.h"

namespace platform::forms {
class Grid;
class GridDataControl;
}  // namespace platform::forms

namespace orvane {

class List_Frame : public platform::forms::Screen {
    Q_OBJECT
public:
    platform::forms::Grid* vaSpread1() const { return vaSpread1_; }
    platform::forms::GridDataControl* Data1() const { return Data1_; }

protected:
    // Window of every list screen, below the menu bar (twips).
    static constexpr int Width_Twips = 15175;
    static constexpr int Height_Twips = 9975;

    // What a query that fails while the rows are shown does: end the
    // program through the fatal-error report (the caller's catch), or leave
    // the rows as they were and write the failure to the log.
    enum class Query_Failure { Thrown, Logged };

    List_Frame(const char* name, const char* frame_caption);

    // The grid and the data control, made by the layout in its own order.
    platform::forms::Grid* make_grid();
    platform::forms::GridDataControl* make_data_control();

    // The window in its place under the menu bar.
    void place_window();
    void show_count();

    // The rows of `rows` in the grid, drawn once: the query run, the row
    // count and caption, and header-click sort when `sortable`.
    void Show_Rows(const List_Query& rows, bool sortable, Query_Failure failure);

    void Form_Activate() override;

    platform::forms::Grid* vaSpread1_ = nullptr;
    platform::forms::GridDataControl* Data1_ = nullptr;

private:
    std::string frame_caption_;
};

}  // namespace orvane
