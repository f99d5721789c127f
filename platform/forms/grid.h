#pragma once
// The spreadsheet grid of the list screens: a table bound to a data
// control's query (or filled by code), with header-click sorting, column
// search, the top row, the active cell, check-box cells, row and cell
// colours, a data-fill event, its own print-out and its own export.
//
// Rows and columns are counted from 1; row 0 is the header row. Only the
// rows that are shown (or printed, exported, searched) are read from the
// database, in windows of rows, so a result of any size is cheap to show.

#include <QTableView>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/colors.h"
#include "platform/forms/grid_column.h"
#include "platform/forms/grid_print.h"

namespace platform::forms {

class GridDataControl;
class GridModel;

class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);

    void Set_Columns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& Columns() const;
    int MaxCols() const;

    // Binds the grid to a data control: its rows become the control's
    // records, and follow every refresh of the control.
    void Set_DataSource(GridDataControl* source);
    GridDataControl* DataSource() const;

    // Rows beyond the records of the data control are blank rows for code.
    int MaxRows() const;
    void Set_MaxRows(int rows);

    // Off: the grid does not repaint (while code changes many things).
    bool ReDraw() const { return redraw_; }
    void Set_ReDraw(bool on);

    // 1: a click on a column header sorts the rows by that column (again:
    // the other way round). 0: headers do nothing.
    int UserColAction() const { return user_col_action_; }
    void Set_UserColAction(int action);

    // The first row shown.
    int TopRow() const;
    void Set_TopRow(int row);

    // The first row from row1 to row2 whose text in `col` is `text`; -1
    // when there is none. Flags: 0 (exact match) is the only kind.
    int SearchCol(int col, int row1, int row2, std::string_view text, int flags = 0);

    int ActiveRow() const;
    int ActiveCol() const;
    void Set_ActiveCell(int col, int row);

    // A cell's text; nothing outside the grid or when its record could not
    // be read. Check-box cells give "1" or "0".
    std::optional<std::string> GetText(int col, int row) const;
    void SetText(int col, int row, std::string_view text);
    bool Cell_Checked(int col, int row) const;
    void Set_Cell_Checked(int col, int row, bool on);

    // The background (and text colour) of a whole row, or of one cell.
    void Set_Row_Color(int row, std::optional<OleColor> back, std::optional<OleColor> fore = std::nullopt);
    void Set_Cell_Color(int col, int row, OleColor back);

    // Draws the rows again.
    void Refresh();

    // The data-fill event: called with (column, row) for each cell that the
    // grid fills from its data control, left to right along a row, before
    // the row is drawn. The handler may read the row's cells and colour it.
    void Set_Data_Fill_Handler(std::function<void(int col, int row)> handler);

    // Print settings (margins in twips) and the print itself.
    GridPrintSettings& Print_Settings() { return print_; }
    void Set_PrintMarginLeft(int twips) { print_.margin_left = twips; }
    void Set_PrintMarginTop(int twips) { print_.margin_top = twips; }
    void Set_PrintMarginRight(int twips) { print_.margin_right = twips; }
    void Set_PrintMarginBottom(int twips) { print_.margin_bottom = twips; }
    void Set_PrintAbortMsg(std::string text) { print_.abort_text = std::move(text); }
    void Set_PrintHeader(std::string text) { print_.header = std::move(text); }
    void Set_PrintColHeaders(bool on) { print_.col_headers = on; }
    void Set_PrintJobName(std::string name) { print_.job_name = std::move(name); }
    // What the print-out will be on the default printer's paper: its pages,
    // and whether its values can be read there.
    GridPrintPlan Print_Plan();
    // The pages the print-out will take on the default printer.
    int PrintPageCount() { return Print_Plan().pages; }
    // Prints every row on the default printer, with a window whose button
    // (captioned with the abort text) stops the print. The pages are drawn
    // into a file first and handed to the spooler as one job when complete.
    // False when there is no printer, its paper cannot hold the values at a
    // readable size, the spooler refused the job, or the print was stopped
    // (then nothing reaches the printer).
    bool PrintSheet();
    // Stops a print under way, as the abort button does.
    void Print_Abort() { abort_requested_ = true; }
    // The spooler's id of the last job PrintSheet made (0: none).
    int Print_Job_Id() const { return last_job_id_; }
    // Whether the last PrintSheet was stopped (abort button or Print_Abort).
    bool Print_Was_Stopped() const { return print_stopped_; }

    // Writes the header and every row into a new workbook file with one
    // sheet of that name (made valid for a sheet). No log is written.
    bool Export_Excel(const std::string& file, const std::string& sheet, const std::string& log_file = {});

    GridModel* grid_model() const { return model_; }

signals:
    // The user picked a cell (double click, or Enter on the current cell);
    // row 0 for a double click on a column header.
    void RowPick(int col, int row);
    // The user ticked or cleared a check-box cell.
    void ButtonClicked(int col, int row, bool checked);
    // After each printed page; Print_Abort() in a handler stops the print.
    void PrintProgress(int page, int pages);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void apply_column_widths();
    void header_clicked(int section);

    GridModel* model_;
    GridPrintSettings print_;
    bool redraw_ = true;
    int user_col_action_ = 0;
    bool abort_requested_ = false;
    int last_job_id_ = 0;
    bool print_stopped_ = false;
};

}  // namespace platform::forms
