/*
 * Puts the grid's behaviour on a QTableView: the view shows a GridModel it owns, and nearly every
 * call either converts the screens' 1-based column and row numbers to Qt's 0-based indexes or
 * passes them straight to the model, which holds rows, texts, colours and sorting. User actions
 * come back as signals: header clicks sort through the model, double clicks and Enter emit
 * RowPick, and the model's check clicks are forwarded as ButtonClicked. Printing lays the rows out
 * on a PDF device sized to the default printer's paper and draws them into a temporary file; only
 * a completed file is submitted to the spooler.
 */
#include "platform/forms/grid.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTemporaryDir>
#include <memory>

#include "platform/forms/grid_data_control.h"
#include "platform/forms/grid_export.h"
#include "platform/forms/grid_model.h"
#include "platform/forms/grid_print_job.h"

namespace platform::forms {
namespace {

// A PDF device with the paper of the default printer (A4 when there is
// none): the print-out is laid out and drawn on it.
std::unique_ptr<QPrinter> pdf_device(const std::string& printer_name) {
    // The PDF output format keeps the drawing in a file instead of sending it to a printer.
    auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device->setOutputFormat(QPrinter::PdfFormat);
    QPageSize paper(QPageSize::A4);
    // An empty printer name, or a printer whose default paper is not valid, leaves A4.
    if (!printer_name.empty()) {
        const QPageSize own = QPrinterInfo::printerInfo(QString::fromStdString(printer_name)).defaultPageSize();
        if (own.isValid()) paper = own;
    }
    device->setPageSize(paper);
    return device;
}

}  // namespace

// The model is parented to the grid, so it lives as long as the view.
Grid::Grid(QWidget* parent) : QTableView(parent), model_(new GridModel(this)) {
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows per scroll step: the top row is the scroll position.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    // Fixed row heights: nothing has to read every row to lay the grid out.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font's line height plus 6 pixels; changeEvent repeats this when the font
    // changes.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &Grid::header_clicked);
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int section) { emit RowPick(section + 1, 0); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit RowPick(index.column() + 1, index.row() + 1); });
    connect(model_, &GridModel::check_clicked, this, &Grid::ButtonClicked);
}

void Grid::Set_Columns(std::vector<GridColumn> columns) {
    model_->set_columns(std::move(columns));
    apply_column_widths();
}

const std::vector<GridColumn>& Grid::Columns() const { return model_->columns(); }

int Grid::MaxCols() const { return static_cast<int>(model_->columns().size()); }

void Grid::apply_column_widths() {
    // Widths are in digits of the grid's font plus one digit of padding: a width of 8 with a
    // 7-pixel digit gives 8 * 7 + 7 = 63 pixels.
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const std::vector<GridColumn>& cols = model_->columns();
    for (std::size_t c = 0; c < cols.size(); ++c) {
        const int section = static_cast<int>(c);
        // The hidden state is set on every call, so a new column list also shows columns that the
        // previous list hid.
        setColumnHidden(section, cols[c].hidden);
        setColumnWidth(section, static_cast<int>(cols[c].width * digit) + digit);
    }
}

void Grid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // Column widths and row height are derived from the font, so both are recomputed when it
    // changes.
    if (event->type() == QEvent::FontChange) {
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        apply_column_widths();
    }
}

void Grid::Set_DataSource(GridDataControl* source) { model_->bind(source); }

GridDataControl* Grid::DataSource() const { return model_->source(); }

int Grid::MaxRows() const { return model_->max_rows(); }

void Grid::Set_MaxRows(int rows) { model_->set_max_rows(rows); }

void Grid::Set_ReDraw(bool on) {
    // Only a change of state touches the widget; turning it back on repaints the viewport once.
    if (on == redraw_) return;
    redraw_ = on;
    setUpdatesEnabled(on);
    if (on) viewport()->update();
}

void Grid::Set_UserColAction(int action) {
    user_col_action_ = action;
    // The indicator is shown only while header sorting is on and the model is sorted by some
    // column.
    horizontalHeader()->setSortIndicatorShown(action == 1 && model_->sort_column() > 0);
}

void Grid::header_clicked(int section) {
    if (user_col_action_ != 1) return;
    const int col = section + 1;
    // A second click on the column already sorted ascending reverses it; any other click sorts
    // ascending.
    const Qt::SortOrder order = model_->sort_column() == col && model_->sort_order() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    model_->sort_rows(col, order);
    // The model refuses a column without a bound field; the indicator then stays where it was.
    if (model_->sort_column() == col) {
        horizontalHeader()->setSortIndicator(section, order);
        horizontalHeader()->setSortIndicatorShown(true);
    }
}

int Grid::TopRow() const {
    // An empty grid still reports row 1 as its top row.
    if (model_->max_rows() == 0) return 1;
    // With ScrollPerItem the scroll bar counts rows, so its 0-based value plus 1 is the top row.
    return verticalScrollBar()->value() + 1;
}

void Grid::Set_TopRow(int row) {
    // The scroll range follows the rows only once the view has laid them out.
    executeDelayedItemsLayout();
    updateGeometries();
    // Rows below 1 scroll to the top; values past the end are clamped by the scroll bar's range.
    verticalScrollBar()->setValue(std::max(row, 1) - 1);
}

int Grid::SearchCol(int col, int row1, int row2, std::string_view text, int /*flags*/) {
    return model_->search(col, row1, row2, text);
}

int Grid::ActiveRow() const {
    const QModelIndex current = currentIndex();
    // 0 when no cell is current.
    return current.isValid() ? current.row() + 1 : 0;
}

int Grid::ActiveCol() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() + 1 : 0;
}

void Grid::Set_ActiveCell(int col, int row) {
    // An index outside the grid is invalid, so the current cell stays as it was.
    const QModelIndex at = model_->index(row - 1, col - 1);
    if (at.isValid()) setCurrentIndex(at);
}

std::optional<std::string> Grid::GetText(int col, int row) const { return model_->text(col, row); }

void Grid::SetText(int col, int row, std::string_view text) { model_->set_text(col, row, text); }

bool Grid::Cell_Checked(int col, int row) const { return model_->checked(col, row); }

void Grid::Set_Cell_Checked(int col, int row, bool on) { model_->set_checked(col, row, on); }

void Grid::Set_Row_Color(int row, std::optional<OleColor> back, std::optional<OleColor> fore) {
    model_->set_row_colors(row, back, fore);
}

void Grid::Set_Cell_Color(int col, int row, OleColor back) { model_->set_cell_back_color(col, row, back); }

void Grid::Refresh() {
    // While ReDraw is off nothing is scheduled; Set_ReDraw repaints once it is turned back on.
    if (redraw_) viewport()->update();
}

void Grid::Set_Data_Fill_Handler(std::function<void(int col, int row)> handler) {
    model_->set_fill_handler(std::move(handler));
}

void Grid::keyPressEvent(QKeyEvent* event) {
    // Enter on the current cell acts as a double click and is consumed, so the base view never
    // handles it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        emit RowPick(currentIndex().column() + 1, currentIndex().row() + 1);
        return;
    }
    QTableView::keyPressEvent(event);
}

GridPrintPlan Grid::Print_Plan() {
    // The plan is measured on the same paper PrintSheet would use, without drawing anything.
    std::unique_ptr<QPrinter> device = pdf_device(default_printer_name());
    return grid_print_plan(*model_, print_, font(), *device);
}

bool Grid::PrintSheet() {
    // A previous print's results are reset first, so any early return reports no job and no stop.
    last_job_id_ = 0;
    print_stopped_ = false;
    const std::string printer = default_printer_name();
    // Without a default printer nothing is drawn.
    if (printer.empty()) return false;
    QTemporaryDir spool;
    if (!spool.isValid()) return false;
    const QString file = spool.filePath(QStringLiteral("grid.pdf"));
    std::unique_ptr<QPrinter> device = pdf_device(printer);
    device->setOutputFileName(file);
    // Cleared only here, so a Print_Abort made before this call does not stop this print.
    abort_requested_ = false;

    QProgressDialog window(this);
    window.setWindowTitle(QString::fromStdString(print_.job_name));
    window.setLabelText(QString());
    if (!print_.abort_text.empty()) window.setCancelButtonText(QString::fromStdString(print_.abort_text));
    window.setWindowModality(Qt::ApplicationModal);
    // Shown at once instead of after Qt's usual delay, and kept open and unreset until it is
    // hidden below.
    window.setMinimumDuration(0);
    window.setAutoClose(false);
    window.setAutoReset(false);
    window.show();
    // Lets the window appear before the first page is drawn.
    QCoreApplication::processEvents();

    // Runs after each page: updates the window, emits PrintProgress, processes events so the
    // cancel button or a Print_Abort from a handler can act, and returns false to stop the
    // drawing.
    const bool drawn = grid_print(*model_, print_, font(), *device, [&](int page, int pages) {
        window.setMaximum(pages);
        window.setValue(page);
        emit PrintProgress(page, pages);
        QCoreApplication::processEvents();
        print_stopped_ = window.wasCanceled() || abort_requested_;
        return !print_stopped_;
    });
    window.hide();
    // The file must be complete and closed before it is handed to the spooler.
    device.reset();  // closes the file
    // A stopped print-out stays in the temporary folder and goes with it.
    if (!drawn) return false;
    // A job id of 0 or less means the spooler refused the job.
    const PrintJob job = submit_pdf(file.toStdString(), printer, print_.job_name);
    last_job_id_ = job.id;
    return job.id > 0;
}

bool Grid::Export_Excel(const std::string& file, const std::string& sheet, const std::string& /*log_file*/) {
    // The log file name is accepted but not used.
    return grid_export_xlsx(*model_, file, sheet);
}

}  // namespace platform::forms
