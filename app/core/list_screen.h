#pragma once
// The frame of a master list screen (the customer list, the destination
// list, and the list screens that follow them): a dark band of filters
// across the top, the grid bound to its data control under it, and a bar
// of five buttons at the bottom (B1 new, B2 without a function, B3 show
// all, B4 print, B5 export to a workbook), as a child of the main frame.
//
// The base does what every such list does: the filter fields with their
// changed flags (leaving a changed text filter runs the query again), the
// first fill of the grid, the query run again from the filters (hourglass,
// count caption "n件", header-click sort), the refresh after a record was
// added or changed in its screen, print and export of what the grid shows,
// and "show all" as a fresh list. A screen gives its name and titles, its
// filters and columns, its query, its row pick and its new-record command.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/core/list_frame.h"
#include "app/core/list_routines.h"

namespace platform::forms {
class PictureButton;
struct GridColumn;
}  // namespace platform::forms

namespace orvane {

class In_Numeric;
class InText;

struct List_Screen_Titles {
    const char* frame_caption;  // the main frame's caption while the list is active
    const char* print_title;    // the print-out's page header
    const char* export_title;   // the workbook's file and sheet name
    const char* query_place;    // the place a failed query names in the fatal-error report
};

class List_Screen : public List_Frame {
    Q_OBJECT
public:
    // Builds the query from the filters and shows its result; a failure
    // ends the program through the fatal-error report.
    void List_Sql_Create();

protected:
    static constexpr int Filter_Top = 240;
    static constexpr int Filter_Height = 330;

    List_Screen(const char* name, List_Screen_Titles titles);

    // Layout, in this order from the screen's constructor: the band, the
    // filters, the grid, the buttons.
    void build_band();
    In_Numeric* add_numeric_filter(const char* name, int left, int width, int digits);
    InText* add_text_filter(const char* name, int left, int width, int characters);
    // Filters the base does not make (drop-down lists) stand in the band
    // at Filter_Top; the screen wires them and fills them in Load_Filters.
    void build_grid(std::vector<platform::forms::GridColumn> columns);
    void build_buttons();
    platform::forms::PictureButton* button(int number) const { return B_.at(static_cast<std::size_t>(number - 1)); }

    // The statement of the unfiltered list and the statement of the filters.
    virtual std::string Base_Sql() const = 0;
    virtual List_Query Filtered_Query() const = 0;
    // The first fill's query: Base_Sql without parameters, unless a list
    // needs parameters (or a count of its own) already for its first fill.
    virtual List_Query Base_Query() const { return {Base_Sql(), {}}; }
    // A row picked in the grid (row 0: the header).
    virtual void Row_Pick(int row) = 0;
    // B1: a new record in the screen's registration screen.
    virtual void New_Click() = 0;
    // B3: opens a fresh list of this kind (the old one is unloaded first).
    virtual void Open_Fresh() = 0;
    // Filters that are filled from the database (drop-down lists), at load.
    virtual void Load_Filters() {}

    // After a record was added or changed in another screen: the query runs
    // again, scrolled to `key` when it is not 0, and the count is shown.
    void Refresh_After_Edit(std::int64_t key);

    void Form_Load() override;

private:
    void watch_filter(QWidget* field);

    List_Screen_Titles titles_;
    std::array<platform::forms::PictureButton*, 5> B_{};
    // The first filter: the focus goes back to it from the buttons.
    QWidget* first_filter_ = nullptr;
    // The text filters holding a change not yet searched for.
    std::vector<QWidget*> filters_;
    std::vector<bool> changed_;
};

}  // namespace orvane
