#pragma once
// The rows behind a grid: the result of its data control's query, read in
// windows of rows as they are needed (shown, printed, exported, searched),
// plus the texts, ticks and colours that code sets on cells.
//
// Only a bounded number of windows is kept; a window that was dropped is
// read again when it is needed. Rows and columns are counted from 1 in the
// grid's own calls and from 0 in Qt's model interface.

#include <QAbstractTableModel>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/db/database.h"
#include "platform/forms/colors.h"
#include "platform/forms/grid_column.h"

namespace platform::forms {

class GridDataControl;

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kWindowRows = 200;
    static constexpr std::size_t kMaxWindows = 100;
    // Windows read by one query when many rows are walked through in order.
    static constexpr int kScanWindows = 50;

    explicit GridModel(QObject* parent = nullptr);

    void set_columns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return columns_; }

    // Binds the rows to a data control (nullptr: rows only from code). The
    // rows follow the control: every refresh of it reloads them.
    void bind(GridDataControl* source);
    GridDataControl* source() const { return source_; }

    // Takes the data control's current result: the rows become its records,
    // in its order; texts, ticks and colours set by code are dropped.
    void reload();

    int max_rows() const { return max_rows_; }
    void set_max_rows(int rows);
    // How many of the rows show records of the data control.
    int bound_rows() const;

    // A cell's text as the grid shows it; nothing outside the grid or when
    // the record could not be read.
    std::optional<std::string> text(int col, int row);
    void set_text(int col, int row, std::string_view text);
    bool checked(int col, int row);
    void set_checked(int col, int row, bool on);

    void set_row_colors(int row, std::optional<OleColor> back, std::optional<OleColor> fore);
    void set_cell_back_color(int col, int row, OleColor back);
    // The colours a cell is drawn with; nothing where the grid's own applies.
    std::optional<OleColor> back_color(int col, int row) const;
    std::optional<OleColor> fore_color(int col, int row) const;

    // Orders the bound rows by a bound column (1-based; 0 restores the data
    // control's order). Rows are read again, as after a reload.
    void sort_rows(int col, Qt::SortOrder order);
    int sort_column() const { return sort_col_; }
    Qt::SortOrder sort_order() const { return sort_order_; }

    // The first row from row1 to row2 whose text in `col` equals `text`
    // exactly; -1 when none does.
    int search(int col, int row1, int row2, std::string_view text);

    // Calls `visit` for rows `first` to `last` in order, reading the records
    // in large windows; `visit` returns false to stop.
    void for_each_row(int first, int last, const std::function<bool(int row)>& visit);

    // Called for each cell filled from the data control (column, row), left
    // to right, once per row until the rows are reloaded.
    void set_fill_handler(std::function<void(int col, int row)> handler) { fill_handler_ = std::move(handler); }

    // The last failure to read records ("" when none).
    const std::string& last_error() const { return last_error_; }

    // The cell text of a value for a column kind.
    static std::string format_value(const db::Value& value, GridCellKind kind);

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A check-box cell was ticked or cleared by the user.
    void check_clicked(int col, int row, bool checked);

private:
    using Record = std::vector<db::Value>;  // one value per grid column
    struct Window {
        std::vector<Record> records;
        bool failed = false;
        std::list<int>::iterator use;
    };
    using CellKey = std::pair<int, int>;  // row, col
    struct RowColors {
        std::optional<OleColor> back, fore;
    };

    bool valid_cell(int col, int row) const;
    // The record of a bound row, read when needed; nullptr when unreadable.
    const Record* record(int row);
    void read_windows(int first_window, int count);
    void store_window(int index, Window window);
    void fill_rows(int first_row, int count);
    void resolve_fields(const db::Row& row);
    std::string window_sql() const;
    void clear_rows();
    void cell_changed(int col, int row);
    void row_changed(int row);

    std::vector<GridColumn> columns_;
    GridDataControl* source_ = nullptr;
    int max_rows_ = 0;
    int bound_count_ = 0;  // records of the data control at the last reload

    std::vector<int> field_index_;  // result column of each grid column, -1 when unbound
    bool fields_resolved_ = false;
    std::unordered_map<int, Window> windows_;
    std::list<int> window_use_;  // most recently used first
    std::vector<bool> filled_;
    bool filling_ = false;

    std::map<CellKey, std::string> texts_;
    std::unordered_map<int, RowColors> row_colors_;
    std::map<CellKey, OleColor> cell_colors_;

    int sort_col_ = 0;
    Qt::SortOrder sort_order_ = Qt::AscendingOrder;
    std::function<void(int, int)> fill_handler_;
    std::string last_error_;
};

}  // namespace platform::forms
