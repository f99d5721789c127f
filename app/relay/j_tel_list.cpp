/*
 * Shows a grid of phone-number matches that never takes the focus or a selection. The grid is
 * bound to a hidden data control that runs the query. Show clears the marked row to 0, meaning
 * none, and shows the grid only when rows came back. Move then walks current_ through rows 1 to
 * Row_Count, repainting the old and new rows. Current_Code reads the code column of the marked
 * row.
 */
#include "app/relay/j_tel_list.h"

#include <QPalette>

#include "app/core/data/database_paths.h"
#include "app/core/messages/ignore_failure.h"
#include "app/relay/j_code_list_marks.h"
#include "app/relay/j_popup_place.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_column.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/twips.h"

namespace orvane::relay {

namespace pf = platform::forms;

namespace {

// Background colours of the marked and the unmarked rows.
constexpr pf::OleColor Marked_Back = 0x00FFFFC0;
constexpr pf::OleColor Normal_Back = 0x00FFFFFF;

}  // namespace

J_Tel_List::J_Tel_List(QWidget* screen) : QObject(screen) {
    data_ = new pf::GridDataControl(screen);
    pf::name_control(data_, "Data2");
    data_->hide();

    grid_ = new pf::Grid(screen);
    pf::name_control(grid_, "vaSpread2");
    grid_->Set_Columns({
        {"ｺｰﾄﾞ", "CD", 6, pf::GridCellKind::Number},
        {"氏　　名", "NM", 18},
        {"住　　所", "ADDR", 36},
        {"TEL1", "TEL1", 6},
        {"TEL2", "TEL2", 6},
        {"TEL3", "TEL3", 6},
    });
    grid_->Set_DataSource(data_);
    // With no focus and no selection, the marked row exists only as painted colour tracked in
    // current_.
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    QPalette palette = grid_->palette();
    palette.setColor(QPalette::Base, pf::to_qcolor(Normal_Back));
    palette.setColor(QPalette::Text, pf::to_qcolor(pf::kSystemButtonText));
    grid_->setPalette(palette);
    grid_->hide();
}

void J_Tel_List::Show(int kind, const J_Tel_Query& query) {
    current_ = 0;
    kind_ = kind;
    bool read = false;
    // A failing connection or refresh leaves `read` false, so rows becomes 0 and the list is
    // hidden.
    Ignore_Failure([&] {
        data_->Set_ConnectionString(Ado_Conn_Data);
        data_->Set_RecordSource(query.sql, query.params);
        data_->Refresh();
        read = true;
    });
    const int rows = read ? static_cast<int>(data_->RecordCount()) : 0;
    grid_->Set_MaxRows(rows);
    if (rows < 1) {
        grid_->hide();
        return;
    }
    // Clears any current index and scrolls to the top, so a new list starts unmarked at row 1.
    grid_->setCurrentIndex(QModelIndex());
    grid_->Set_TopRow(1);
    const J_Twips_Rect at = J_Tel_List_Place(kind, Width_Twips, Height_Twips);
    pf::set_geometry_twips(grid_, at.left, at.top, at.width, at.height);
    grid_->show();
    grid_->raise();
}

void J_Tel_List::Hide() { grid_->hide(); }

bool J_Tel_List::Visible() const { return grid_->isVisible(); }

int J_Tel_List::Row_Count() const { return grid_->MaxRows(); }

// Rows are 1-based and 0 means none, so unpainting when nothing was marked does nothing.
void J_Tel_List::paint(int row, bool marked) {
    if (row >= 1) grid_->Set_Row_Color(row, marked ? Marked_Back : Normal_Back, pf::kSystemButtonText);
}

void J_Tel_List::Move(bool down) {
    // When the move returns the same row, nothing is repainted or scrolled.
    const int next = J_Code_List_Move(current_, Row_Count(), down);
    if (next == current_) return;
    paint(current_, false);
    current_ = next;
    paint(current_, true);
    // The model index is 0-based while grid rows are 1-based, hence the -1.
    grid_->scrollTo(grid_->model()->index(current_ - 1, 0));
}

std::optional<std::string> J_Tel_List::Current_Code() const {
    if (current_ < 1) return std::nullopt;
    // Column 1 is CD, the first column set in the constructor.
    return grid_->GetText(1, current_);
}

}  // namespace orvane::relay
