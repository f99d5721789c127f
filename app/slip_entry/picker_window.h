#pragma once
// The common frame of the customer and destination pickers: a modal window
// with a dark-blue filter band ("検索条件"), an exit button, the list grid
// bound to its data control, whose caption shows the count ("12件"), and a
// black bar at the bottom. Each text filter keeps a changed flag: its change
// sets it, getting the focus clears it, and leaving it while it is set
// refills the list once.
//
// A picker answers through the shared customer or destination record; the
// opener asks Picked() (through the picker's Pick()) before reading it, so a
// window closed without a pick never hands back an earlier lookup.

#include <QHash>
#include <string>
#include <string_view>
#include <vector>

#include "app/masters/tokuisaki_list_query.h"
#include "platform/forms/grid_column.h"
#include "platform/forms/screen.h"

namespace platform::forms {
class Grid;
class GridDataControl;
class PictureButton;
}  // namespace platform::forms

namespace orvane {

class In_Numeric;
class InText;

class Picker_Window : public platform::forms::Screen {
    Q_OBJECT
public:
    platform::forms::Grid* vaSpread1() const { return grid_; }
    platform::forms::GridDataControl* Data1() const { return data_; }

    // The picker's own refill of its list from the filters.
    virtual void Refill() = 0;

    // Shows the window modally (it unloads itself when closed); true when
    // the user picked a row. Then the shared record holds the pick.
    bool Run();

protected:
    Picker_Window(std::string_view name, std::string_view caption, int grid_height,
                  std::vector<platform::forms::GridColumn> columns);

    // The list is loaded with every row of `base_sql`; Load_Lists fills
    // what else the filters need.
    void Load_All(const std::string& base_sql);
    virtual void Load_Lists() {}

    In_Numeric* Numeric_Filter(std::string_view name, int left, int width, int max_length);
    InText* Text_Filter(std::string_view name, int left, int width, int max_length);

    // Runs the query and shows its rows and count, with the hourglass.
    void Show_Rows(const List_Query& query);

    // The grid's row-pick event (double click or Enter on a row).
    virtual void Row_Pick(int col, int row) = 0;
    // Records the pick for the opener and closes the window.
    void Picked_And_Close();

private:
    void watch_filter(QWidget* field);
    void show_count();

    // Where a pick is reported: the opener's flag, while it waits.
    bool* picked_ = nullptr;
    QHash<const QWidget*, bool> changed_;
    platform::forms::Grid* grid_ = nullptr;
    platform::forms::GridDataControl* data_ = nullptr;
    platform::forms::PictureButton* exit_ = nullptr;
};

}  // namespace orvane
