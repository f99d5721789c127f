/*
 * Wraps a grid bound to a hidden data control. Fill swaps the control's query and sizes the grid
 * to the record count. current_ holds the 1-based current row, with 0 meaning none, apart from
 * Qt's selection. Move_Current and clicks, through follow_click, move the highlight colours with
 * it. Picks go out through On_Pick.
 */
#include "app/slip_entry/code_list.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "app/slip_entry/code_list_queries.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/grid_model.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// Is_Highlighted compares a row's back colour with Highlight_Back, so this value must differ from
// Normal_Back.
constexpr pf::OleColor Highlight_Back = 0x00FF8080;
constexpr pf::OleColor Highlight_Text = 0x00FFFFFF;
constexpr pf::OleColor Normal_Back = 0x00FFFFFF;
constexpr pf::OleColor Normal_Text = pf::kSystemButtonText;

pf::GridColumn code_column(std::string header, std::string field, double width, pf::GridCellKind kind) {
    pf::GridColumn column;
    column.header = std::move(header);
    column.field = std::move(field);
    column.width = width;
    column.kind = kind;
    return column;
}

}  // namespace

// Grid and data control are made as children of the screen, as is the Code_List itself. The
// control starts on the Urkbn query but is read only at Connect.
Code_List::Code_List(QWidget* screen) : QObject(screen) {
    data_ = new pf::GridDataControl(screen);
    pf::name_control(data_, "Data1");
    data_->Set_RecordSource(std::string(code_list_queries::Urkbn));
    data_->hide();

    grid_ = new pf::Grid(screen);
    pf::name_control(grid_, "vaSpread1");
    pf::set_geometry_twips(grid_, 12180, 60, 3015, 6225);
    grid_->Set_Columns({
        code_column("ｺｰﾄﾞ", "CD", 5, pf::GridCellKind::Number),
        code_column("名称", "NM", 10, pf::GridCellKind::Text),
    });
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->Set_DataSource(data_);
    // The code field keeps the focus while its list is used: the list
    // follows the keys typed into the field, and a pick writes into it.
    grid_->setFocusPolicy(Qt::NoFocus);
    // Only the code's own colours mark rows; no selection is drawn over them.
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    QPalette palette = grid_->palette();
    palette.setColor(QPalette::Base, pf::to_qcolor(Normal_Back));
    palette.setColor(QPalette::Text, pf::to_qcolor(Normal_Text));
    grid_->setPalette(palette);

    // A pick is dropped when On_Pick is not set.
    connect(grid_, &pf::Grid::RowPick, this, [this](int col, int row) {
        if (On_Pick) On_Pick(col, row);
    });
    // The model row is 0-based, so +1 gives the list row (model row 0 is list row 1), and an
    // invalid index, meaning no current row, becomes 0.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) { follow_click(now.isValid() ? now.row() + 1 : 0); });
}

void Code_List::Connect(const std::string& database_file) {
    data_->Set_ConnectionString(database_file);
    data_->Refresh();
    grid_->Set_MaxRows(static_cast<int>(data_->RecordCount()));
}

// current_ goes to 0 first, and no colours are reset here.
void Code_List::Fill(std::string_view query) {
    current_ = 0;
    data_->Set_RecordSource(std::string(query));
    try {
        data_->Refresh();
    } catch (...) {
        // On a failed query the grid is emptied, so no rows of the previous query stay shown, and
        // the error goes on to the caller.
        grid_->Set_MaxRows(0);
        throw;
    }
    grid_->Set_MaxRows(static_cast<int>(data_->RecordCount()));
}

int Code_List::Row_Count() const { return grid_->MaxRows(); }

int Code_List::Current_Row() const { return current_; }

// Row < 1 clears Qt's current index; otherwise column 1 of the row becomes active. If this fires
// currentRowChanged, follow_click finds current_ already equal to the row and returns, so the
// colours stay.
void Code_List::Set_Current(int row) {
    current_ = row;
    if (row < 1)
        grid_->setCurrentIndex(QModelIndex());
    else
        grid_->Set_ActiveCell(1, row);
}

void Code_List::Move_Current(int row) {
    // The old row is set back to normal before current_ changes, because afterwards its number is
    // gone.
    if (current_ >= 1) Normal(current_);
    Set_Current(row);
    if (row >= 1) {
        Highlight(row);
        // scrollTo takes the 0-based model row, hence row - 1.
        grid_->scrollTo(grid_->model()->index(row - 1, 0));
    }
}

void Code_List::Highlight(int row) { grid_->Set_Row_Color(row, Highlight_Back, Highlight_Text); }

void Code_List::Normal(int row) { grid_->Set_Row_Color(row, Normal_Back, Normal_Text); }

// Only column 1's back colour is checked.
bool Code_List::Is_Highlighted(int row) const { return grid_->grid_model()->back_color(1, row) == Highlight_Back; }

std::optional<std::string> Code_List::Text(int col, int row) const { return grid_->GetText(col, row); }

void Code_List::Show() { grid_->show(); }

void Code_List::Hide() { grid_->hide(); }

bool Code_List::Visible() const { return grid_->isVisible(); }

// A click on the current row changes nothing. Otherwise the old row goes back to normal and the
// new one is highlighted; row 0 leaves none highlighted.
void Code_List::follow_click(int row) {
    if (row == current_) return;
    if (current_ >= 1) Normal(current_);
    current_ = row;
    if (row >= 1) Highlight(row);
}

}  // namespace orvane
