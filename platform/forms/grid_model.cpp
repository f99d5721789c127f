/*
 * Serves the grid's cells to Qt from two sources: records read from the data control's query in
 * fixed-size windows of rows, and texts and colours set by code, which take precedence. Windows
 * are read on demand by data(), text() and for_each_row. They are kept in a map with a use list
 * that evicts the least recently used beyond kMaxWindows, and the data-fill handler runs once per
 * row when its window first arrives. Sorting and each refresh of the data control reset the model
 * and drop every cached window, code text and colour. Row and column numbers are 1-based here; Qt
 * indexes are 0-based.
 */
#include "platform/forms/grid_model.h"

#include <QBrush>
#include <QString>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/forms/grid_data_control.h"

namespace platform::forms {
namespace {

QString qtext(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Groups digits from the right: for 1234567 a comma goes before each digit whose remaining count
// is a multiple of three, giving "1,234,567".
std::string with_thousands(std::int64_t n) {
    const bool negative = n < 0;
    // Digits of the magnitude; the unsigned form also holds INT64_MIN.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string real_text(double v) {
    // Whole numbers below 1e15 print without a fraction (3.0 as "3"); others use 15 significant
    // digits (2.5 as "2.5").
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return std::to_string(static_cast<std::int64_t>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// A number read from a text cell ("1,234" too); nothing when it is not one.
std::optional<double> number_of(const std::string& text) {
    std::string plain;
    for (char c : text)
        if (c != ',') plain += c;
    if (plain.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(plain.c_str(), &end);
    if (end == plain.c_str() || *end != '\0') return std::nullopt;
    return v;
}

// A string is ticked unless it is empty, "0" or "False"; any other kind of value is unticked.
bool ticked(const db::Value& v) {
    if (const auto* n = std::get_if<std::int64_t>(&v)) return *n != 0;
    if (const auto* d = std::get_if<double>(&v)) return *d != 0;
    if (const auto* s = std::get_if<std::string>(&v)) return !s->empty() && *s != "0" && *s != "False";
    return false;
}

// Embedded double quotes are doubled, so a field a"b becomes "a""b" in the SQL.
QString quoted_identifier(const std::string& name) {
    QString q = qtext(name);
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

}  // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

std::string GridModel::format_value(const db::Value& value, GridCellKind kind) {
    // Check boxes show as "1" or "0", whatever type the field has.
    if (kind == GridCellKind::CheckBox) return ticked(value) ? "1" : "0";
    if (const auto* n = std::get_if<std::int64_t>(&value))
        return kind == GridCellKind::Amount ? with_thousands(*n) : std::to_string(*n);
    if (const auto* d = std::get_if<double>(&value))
        return kind == GridCellKind::Amount ? with_thousands(std::llround(*d)) : real_text(*d);
    if (const auto* s = std::get_if<std::string>(&value)) {
        if (kind == GridCellKind::Amount)
            if (const std::optional<double> v = number_of(*s)) return with_thousands(std::llround(*v));
        return *s;
    }
    return {};  // Null, and blobs, which no list shows
}

void GridModel::set_columns(std::vector<GridColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    // Column fields are matched to result columns again at the next read.
    fields_resolved_ = false;
    clear_rows();
    bound_count_ = 0;
    max_rows_ = 0;
    endResetModel();
    // With a data control bound, the rows come back from its current count.
    if (source_) reload();
}

void GridModel::bind(GridDataControl* source) {
    // Only the connections to the previous control are dropped.
    if (source_) disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &GridDataControl::Refreshed, this, &GridModel::reload);
        // A destroyed control leaves the grid unbound and empty.
        connect(source_, &QObject::destroyed, this, [this] {
            source_ = nullptr;
            reload();
        });
    }
    reload();
}

void GridModel::reload() {
    beginResetModel();
    clear_rows();
    sort_col_ = 0;
    sort_order_ = Qt::AscendingOrder;
    const std::int64_t records = source_ ? source_->RecordCount() : 0;
    // Counts above the int range are clamped, since Qt rows are int.
    bound_count_ = static_cast<int>(std::clamp<std::int64_t>(records, 0, INT32_MAX));
    // Blank rows added by code disappear: the row count returns to the record count.
    max_rows_ = bound_count_;
    // One flag per bound row records whether its data-fill event has run.
    filled_.assign(static_cast<std::size_t>(bound_count_), false);
    endResetModel();
}

void GridModel::clear_rows() {
    windows_.clear();
    window_use_.clear();
    // The fill flags keep their size but are all reset, so the event runs again for reloaded rows.
    filled_.assign(filled_.size(), false);
    texts_.clear();
    row_colors_.clear();
    cell_colors_.clear();
    fields_resolved_ = false;
    last_error_.clear();
}

void GridModel::set_max_rows(int rows) {
    // Negative counts become 0.
    rows = std::max(rows, 0);
    if (rows == max_rows_) return;
    if (rows > max_rows_) {
        beginInsertRows(QModelIndex(), max_rows_, rows - 1);
        max_rows_ = rows;
        endInsertRows();
        return;
    }
    beginRemoveRows(QModelIndex(), rows, max_rows_ - 1);
    max_rows_ = rows;
    // Code texts and colours of the removed rows go too, so growing again shows those rows blank.
    std::erase_if(texts_, [rows](const auto& entry) { return entry.first.first > rows; });
    std::erase_if(cell_colors_, [rows](const auto& entry) { return entry.first.first > rows; });
    std::erase_if(row_colors_, [rows](const auto& entry) { return entry.first > rows; });
    endRemoveRows();
}

// Rows past the record count are blank rows and rows past max_rows_ do not exist, so the smaller
// bound applies.
int GridModel::bound_rows() const { return std::min(bound_count_, max_rows_); }

bool GridModel::valid_cell(int col, int row) const {
    return col >= 1 && col <= static_cast<int>(columns_.size()) && row >= 1 && row <= max_rows_;
}

// ---- reading records ------------------------------------------------------

std::string GridModel::window_sql() const {
    QString sql = QStringLiteral("SELECT * FROM (") + qtext(source_->wrappable_source()) + QLatin1Char(')');
    // The database sorts the whole result, not just the cached rows.
    if (sort_col_ > 0) {
        sql +=
            QStringLiteral(" ORDER BY ") + quoted_identifier(columns_[static_cast<std::size_t>(sort_col_ - 1)].field);
        if (sort_order_ == Qt::DescendingOrder) sql += QStringLiteral(" DESC");
    }
    // LIMIT and OFFSET are the last two placeholders, after the record source's own parameters.
    sql += QStringLiteral(" LIMIT ? OFFSET ?");
    return sql.toStdString();
}

void GridModel::resolve_fields(const db::Row& row) {
    // Matched on the first row read; a column without a field, or without a matching result
    // column, keeps -1.
    field_index_.assign(columns_.size(), -1);
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (columns_[c].field.empty()) continue;
        const QString wanted = qtext(columns_[c].field);
        for (int i = 0; i < row.column_count(); ++i) {
            if (QString::compare(qtext(row.column_name(i)), wanted, Qt::CaseInsensitive) == 0) {
                field_index_[c] = i;
                break;
            }
        }
    }
    fields_resolved_ = true;
}

void GridModel::read_windows(int first_window, int count) {
    const int first_row = first_window * kWindowRows;  // 0-based
    // The last window may be short: it holds only the rows left below the count.
    const int rows = std::min(count * kWindowRows, bound_count_ - first_row);
    if (rows <= 0) return;
    std::vector<Window> read(static_cast<std::size_t>(count));
    try {
        if (!source_) throw db::DbError("the grid has no data control", {});
        db::Database& db = source_->database();
        std::vector<db::Value> params = source_->Parameters();
        params.emplace_back(static_cast<std::int64_t>(rows));
        params.emplace_back(static_cast<std::int64_t>(first_row));
        int n = 0;
        for (const db::Row& r : db.query(window_sql(), params)) {
            if (!fields_resolved_) resolve_fields(r);
            Record record(columns_.size());
            for (std::size_t c = 0; c < columns_.size(); ++c)
                if (field_index_[c] >= 0) record[c] = r.value(field_index_[c]);
            // Records fill consecutive windows by their position in the combined query; with a
            // window size of 100, the 150th record read (n = 149) goes to window 149 / 100 = 1,
            // the second.
            read[static_cast<std::size_t>(n / kWindowRows)].records.push_back(std::move(record));
            ++n;
        }
    } catch (const std::exception& e) {
        // The rows stay blank; the caller learns of it through text() and
        // last_error(), and a refresh tries again.
        last_error_ = e.what();
        // Every window of the failed read is stored as failed, so its rows stay unreadable until a
        // refresh clears the cache.
        for (Window& w : read) w = Window{{}, true, {}};
    }
    for (int i = 0; i < count; ++i) {
        // Windows past the last one that holds records are not stored.
        if (first_window + i > (bound_count_ - 1) / kWindowRows) break;
        // A window already held is kept and the fresh copy is dropped.
        if (!windows_.contains(first_window + i))
            store_window(first_window + i, std::move(read[static_cast<std::size_t>(i)]));
    }
}

void GridModel::store_window(int index, Window window) {
    // The front of the use list is the most recently used window; each window keeps its own list
    // position so it can be promoted.
    window_use_.push_front(index);
    window.use = window_use_.begin();
    const bool failed = window.failed;
    windows_.emplace(index, std::move(window));
    // Once the map holds more than kMaxWindows, the least recently used windows go first.
    while (windows_.size() > kMaxWindows) {
        windows_.erase(window_use_.back());
        window_use_.pop_back();
    }
    // Failed windows raise no data-fill event.
    if (!failed) fill_rows(index * kWindowRows + 1, kWindowRows);
}

// The data-fill event for the rows of a window read for the first time.
void GridModel::fill_rows(int first_row, int count) {
    if (!fill_handler_) return;
    // The last window stops at the record count.
    const int last = std::min(first_row + count - 1, bound_count_);
    // While filling, changes made by the handler emit no dataChanged; the row is drawn after the
    // event in any case.
    filling_ = true;
    for (int row = first_row; row <= last; ++row) {
        // A row whose window was evicted and read again does not raise the event a second time.
        if (filled_[static_cast<std::size_t>(row - 1)]) continue;
        filled_[static_cast<std::size_t>(row - 1)] = true;
        for (std::size_t c = 0; c < columns_.size(); ++c)
            if (columns_[c].fill_event && !columns_[c].field.empty()) fill_handler_(static_cast<int>(c) + 1, row);
    }
    filling_ = false;
}

const GridModel::Record* GridModel::record(int row) {
    // Rows past the record count have no record.
    if (row < 1 || row > bound_rows()) return nullptr;
    const int index = (row - 1) / kWindowRows;
    auto it = windows_.find(index);
    if (it == windows_.end()) {
        read_windows(index, 1);
        it = windows_.find(index);
        if (it == windows_.end()) return nullptr;
    } else if (it->second.use != window_use_.begin()) {
        // Splicing moves the list node, so the iterators stored in the windows stay valid.
        window_use_.splice(window_use_.begin(), window_use_, it->second.use);
    }
    const Window& w = it->second;
    // A failed read gives nullptr, which text() turns into no value.
    if (w.failed) return nullptr;
    const std::size_t at = static_cast<std::size_t>((row - 1) % kWindowRows);
    static const Record kBlank;
    // A record that has gone since the count (another user deleted it) is blank.
    return at < w.records.size() ? &w.records[at] : &kBlank;
}

void GridModel::for_each_row(int first, int last, const std::function<bool(int row)>& visit) {
    // The range is clamped to the existing rows; an empty range visits nothing.
    first = std::max(first, 1);
    last = std::min(last, max_rows_);
    int row = first;
    while (row <= last) {
        const int window = (row - 1) / kWindowRows;
        // Only bound rows need records; blank rows past the count are visited without a read.
        if (row <= bound_rows() && !windows_.contains(window)) {
            // The missing windows from here on in one query: a walk that
            // meets windows it already holds (the rows on screen) still
            // reads the others in large pieces, never one by one.
            int missing = 1;
            // Counts consecutive missing windows up to kScanWindows, stopping at a window already
            // held or at the end of the records.
            while (missing < kScanWindows && !windows_.contains(window + missing) &&
                   (window + missing) * kWindowRows < bound_rows())
                ++missing;
            read_windows(window, missing);
        }
        // Rows are visited to the end of the current window, or up to last.
        const int window_end = std::min(last, (window + 1) * kWindowRows);
        for (; row <= window_end; ++row)
            if (!visit(row)) return;
    }
}

int GridModel::search(int col, int row1, int row2, std::string_view wanted) {
    // Rows whose text cannot be read never match; an exact byte comparison is the only kind of
    // match.
    if (col < 1 || col > static_cast<int>(columns_.size())) return -1;
    int found = -1;
    for_each_row(row1, row2, [&](int row) {
        const std::optional<std::string> t = text(col, row);
        if (t && *t == wanted) {
            found = row;
            return false;
        }
        return true;
    });
    return found;
}

// ---- cells ----------------------------------------------------------------

std::optional<std::string> GridModel::text(int col, int row) {
    if (!valid_cell(col, row)) return std::nullopt;
    const GridColumn& column = columns_[static_cast<std::size_t>(col - 1)];
    // Text set by code wins over the record, also beyond the record count.
    if (auto it = texts_.find({row, col}); it != texts_.end()) return it->second;
    // Blank rows show empty text, or an unticked box.
    if (row > bound_rows()) return column.kind == GridCellKind::CheckBox ? "0" : "";
    const Record* r = record(row);
    if (!r) return std::nullopt;
    // A record that has gone since the count reads like a blank row.
    if (r->empty()) return column.kind == GridCellKind::CheckBox ? "0" : "";
    return format_value((*r)[static_cast<std::size_t>(col - 1)], column.kind);
}

void GridModel::set_text(int col, int row, std::string_view text) {
    if (!valid_cell(col, row)) return;
    texts_[{row, col}] = std::string(text);
    cell_changed(col, row);
}

bool GridModel::checked(int col, int row) {
    const std::optional<std::string> t = text(col, row);
    // Goes through the shown text, so code text such as "1" or "False" counts the same way field
    // values do.
    return t && ticked(db::Value(*t));
}

void GridModel::set_checked(int col, int row, bool on) { set_text(col, row, on ? "1" : "0"); }

void GridModel::set_row_colors(int row, std::optional<OleColor> back, std::optional<OleColor> fore) {
    if (row < 1 || row > max_rows_) return;
    // Both colours are replaced together; a missing back colour lets the column colour show.
    row_colors_[row] = RowColors{back, fore};
    // Cells of the whole row take the row's colour from now on. The colours
    // are ordered by row: only the row's own entries are visited, so that
    // colouring every row of a long list costs what its rows are.
    cell_colors_.erase(cell_colors_.lower_bound({row, INT_MIN}), cell_colors_.lower_bound({row + 1, INT_MIN}));
    row_changed(row);
}

void GridModel::set_cell_back_color(int col, int row, OleColor back) {
    if (!valid_cell(col, row)) return;
    cell_colors_[{row, col}] = back;
    cell_changed(col, row);
}

std::optional<OleColor> GridModel::back_color(int col, int row) const {
    if (auto it = cell_colors_.find({row, col}); it != cell_colors_.end()) return it->second;
    // Precedence: the cell colour, then the row's back colour, then the column's.
    if (auto it = row_colors_.find(row); it != row_colors_.end() && it->second.back) return it->second.back;
    if (col >= 1 && col <= static_cast<int>(columns_.size()))
        return columns_[static_cast<std::size_t>(col - 1)].back_color;
    return std::nullopt;
}

std::optional<OleColor> GridModel::fore_color(int /*col*/, int row) const {
    // Text colour comes only from the row.
    if (auto it = row_colors_.find(row); it != row_colors_.end()) return it->second.fore;
    return std::nullopt;
}

void GridModel::cell_changed(int col, int row) {
    // A change made while rows are being read is seen when they are drawn.
    if (filling_) return;
    const QModelIndex at = index(row - 1, col - 1);
    emit dataChanged(at, at);
}

void GridModel::row_changed(int row) {
    // With no columns there is no range to report.
    if (filling_ || columns_.empty()) return;
    emit dataChanged(index(row - 1, 0), index(row - 1, static_cast<int>(columns_.size()) - 1));
}

void GridModel::sort_rows(int col, Qt::SortOrder order) {
    // Column 0 removes the sort.
    if (col < 0 || col > static_cast<int>(columns_.size())) return;
    // A column without a field cannot be sorted; the call then changes nothing.
    if (col > 0 && columns_[static_cast<std::size_t>(col - 1)].field.empty()) return;
    beginResetModel();
    // The row count is kept, so blank rows added by code stay; their code texts and colours are
    // cleared with the cache.
    const int rows = max_rows_;
    clear_rows();
    sort_col_ = col;
    sort_order_ = order;
    max_rows_ = rows;
    endResetModel();
}

// ---- Qt model interface ---------------------------------------------------

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : max_rows_; }

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    const GridColumn& column = columns_[static_cast<std::size_t>(index.column())];
    // Reading a cell may read its window of records: the cache fills as rows
    // are shown.
    auto* self = const_cast<GridModel*>(this);
    switch (role) {
    case Qt::DisplayRole:
        // Check-box cells show no text, only their check state.
        if (column.kind == GridCellKind::CheckBox) return {};
        return qtext(self->text(col, row).value_or(std::string()));
    case Qt::CheckStateRole:
        if (column.kind != GridCellKind::CheckBox) return {};
        return self->checked(col, row) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (column.kind == GridCellKind::Number || column.kind == GridCellKind::Amount)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        if (column.kind == GridCellKind::CheckBox) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::BackgroundRole:
        if (const std::optional<OleColor> c = back_color(col, row)) return QBrush(to_qcolor(*c));
        return {};
    case Qt::ForegroundRole:
        if (const std::optional<OleColor> c = fore_color(col, row)) return QBrush(to_qcolor(*c));
        return {};
    default: return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole) return false;
    const GridColumn& column = columns_[static_cast<std::size_t>(index.column())];
    // Locked and non-check-box columns reject changes by the user; code can still set them through
    // set_checked.
    if (column.kind != GridCellKind::CheckBox || column.locked) return false;
    const bool on = value.toInt() == Qt::Checked;
    set_checked(index.column() + 1, index.row() + 1, on);
    // Emitted after the cell has changed, so a handler reads the new state.
    emit check_clicked(index.column() + 1, index.row() + 1, on);
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    // Row headers show the 1-based row number.
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= static_cast<int>(columns_.size())) return {};
    return qtext(columns_[static_cast<std::size_t>(section)].header);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn& column = columns_[static_cast<std::size_t>(index.column())];
    // Only unlocked check-box cells let the user tick them.
    if (column.kind == GridCellKind::CheckBox && !column.locked) f |= Qt::ItemIsUserCheckable;
    return f;
}

}  // namespace platform::forms
