/*
 * Drives a screen's code list: a hidden data control feeds a grid whose rows are marked, moved
 * through and picked for the code field that keeps the focus. fill rebinds the grid to its data
 * control, refreshes it and keeps a copy of each small list by query, so a later read that fails
 * shows the copy; Connect passes that failure on, Load swallows it. current_ mirrors the grid's
 * current row, and Move_Current returns the old row to normal colours before highlighting the new
 * one. A pick writes the code into Active_Code_Field and hands the name on.
 */
#include "app/core/screens/code_list.h"

#include <QItemSelectionModel>

#include "app/core/messages/ignore_failure.h"
#include "app/core/records/screen_state.h"
#include "app/core/screens/code_list_search.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/values/value_routines.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/control_text.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/grid_model.h"
#include "platform/forms/keys.h"

namespace orvane {

namespace pf = platform::forms;
namespace vk = platform::forms::vk;

namespace {

constexpr pf::OleColor Normal_Back = 0x00FFFFFF;
constexpr pf::OleColor Normal_Text = pf::kSystemButtonText;
// A list longer than this is no code table: it is not kept.
constexpr int Kept_Rows_Max = 2000;

}  // namespace

Code_List::Code_List(QWidget* screen, Code_List_Style style) : QObject(screen), style_(style) {
    data_ = new pf::GridDataControl(screen);
    pf::name_control(data_, "Data1");
    data_->hide();

    grid_ = new pf::Grid(screen);
    pf::name_control(grid_, "vaSpread1");
    grid_->Set_DataSource(data_);
    // The code field keeps the focus while its list is used: the list
    // follows the keys typed into the field, and a pick writes into it.
    grid_->setFocusPolicy(Qt::NoFocus);
    // Only the list's own colours mark rows; no selection is drawn over them.
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->hide();

    connect(grid_, &pf::Grid::RowPick, this, [this](int col, int row) { Pick(col, row); });
    if (style_.single_click_pick)
        connect(grid_, &QAbstractItemView::clicked, this,
                [this](const QModelIndex& at) { Pick(at.column() + 1, at.row() + 1); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) { follow_click(now.isValid() ? now.row() + 1 : 0); });
}

void Code_List::Connect(const std::string& database_file, std::string_view query) {
    data_->Set_ConnectionString(database_file);
    fill(query);
}

void Code_List::Load(std::string_view query) {
    Ignore_Failure([&] { fill(query); });
}

void Code_List::Load_Rows(const std::vector<std::pair<std::string, std::string>>& rows) {
    current_ = 0;
    // Unbinding lets SetText write the fixed rows; fill binds the grid again on the next query.
    grid_->Set_DataSource(nullptr);
    grid_->Set_MaxRows(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        grid_->SetText(1, static_cast<int>(r) + 1, rows[r].first);
        grid_->SetText(2, static_cast<int>(r) + 1, rows[r].second);
    }
}

void Code_List::fill(std::string_view query) {
    current_ = 0;
    // Fixed rows may have taken the list off its data control.
    if (grid_->DataSource() != data_) grid_->Set_DataSource(data_);
    data_->Set_RecordSource(std::string(query));
    try {
        data_->Refresh();
    } catch (...) {
        // The grid shows the kept copy, or nothing when none exists, and the failure is rethrown,
        // so Connect reports it and Load logs it.
        if (const auto kept = kept_.find(query); kept != kept_.end())
            Load_Rows(kept->second);
        else
            grid_->Set_MaxRows(0);
        throw;
    }
    // The row count must be set before keep_rows reads the cells back.
    grid_->Set_MaxRows(static_cast<int>(data_->RecordCount()));
    keep_rows(query);
}

void Code_List::keep_rows(std::string_view query) {
    const auto stale = kept_.find(query);
    // The old copy goes first, so a list that is now too long or has an unreadable cell leaves no
    // stale copy for its query.
    if (stale != kept_.end()) kept_.erase(stale);
    const int rows = Row_Count();
    // For example, a list of 2001 rows is shown but not kept.
    if (rows > Kept_Rows_Max) return;
    std::vector<std::pair<std::string, std::string>> read;
    read.reserve(static_cast<std::size_t>(rows));
    for (int r = 1; r <= rows; ++r) {
        std::optional<std::string> code = Text(1, r), name = Text(2, r);
        if (!code || !name) return;  // a row that could not be read: nothing kept
        read.emplace_back(std::move(*code), std::move(*name));
    }
    kept_.emplace(std::string(query), std::move(read));
}

// Row 1 only when always_current is set and the list has a row; otherwise none.
int Code_List::default_row() const { return style_.always_current && Row_Count() >= 1 ? 1 : 0; }

// ---- the routines of the code fields --------------------------------------

void Code_List::Code_List_Show(const QWidget* field, std::string_view query) {
    Load(query);
    Code_List_Mark(field);
    Show();
}

void Code_List::Code_List_Mark(const QWidget* field) {
    const int rows = Row_Count();
    const std::string text = Trim_Text(pf::control_text(field));
    // A field text that is not a number matches no row.
    const std::optional<double> wanted = text.empty() ? std::nullopt : Numeric_Text_Value(text);
    int last_match = 0;
    // Runs only for a non-blank field: every row is repainted, and the last matching row is
    // remembered.
    for (int r = 1; r <= rows && !text.empty(); ++r) {
        const std::optional<std::string> code = Text(1, r);
        const bool match =
            wanted && code && Numeric_Text_Value(*code) && static_cast<double>(To_Long(*code)) == *wanted;
        if (match) {
            Highlight(r);
            last_match = r;
        } else {
            Normal(r);
        }
    }
    if (text.empty()) {
        for (int r = 1; r <= rows; ++r) Normal(r);
        Set_Current(default_row());
        // Under always_current, a blank field leaves row 1 current and highlighted.
        if (current_ >= 1) Highlight(current_);
    } else {
        // first_row_when_unlisted wins over always_current; with neither, no row is current.
        const int unlisted = style_.first_row_when_unlisted && rows >= 1 ? 1 : default_row();
        Set_Current(last_match >= 1 ? last_match : unlisted);
    }
}

void Code_List::Code_Key_Down(int key_code, int shift) {
    // Only keys without Shift, Ctrl or Alt move or pick. With no current row, Down goes to row 1
    // and Up does nothing. Down stops at the last row, Up at row 1.
    if (shift == 0 && key_code == vk::Down) {
        if (current_ < Row_Count()) Move_Current(current_ + 1);
        return;
    }
    if (shift == 0 && key_code == vk::Up) {
        if (current_ > 1) Move_Current(current_ - 1);
        return;
    }
    // Enter with no current row falls through, and Code_Key_Text gives nothing for it.
    if (shift == 0 && key_code == vk::Return && current_ >= 1) {
        Pick(1, current_);
        return;
    }
    // Only an In_Numeric field supplies the text and selection the search needs; with any other
    // field the key only acts as above.
    const auto* field = qobject_cast<const In_Numeric*>(Active_Code_Field.data());
    if (!field) return;
    if (const auto after = Code_Key_Text(key_code, field->Text(), field->SelStart(), field->SelLength()))
        Code_List_Find(*after);
}

void Code_List::Code_List_Find(const std::string& text) {
    if (Trim_Text(text).empty()) {
        if (current_ >= 1) Normal(current_);
        Set_Current(default_row());
        if (current_ >= 1) Highlight(current_);
        return;
    }
    const auto code_of = [this](int row) { return Text(1, row); };
    // When no code begins with the text, the current row and its highlight stay as they were.
    if (const std::optional<int> first = Code_List_First(Row_Count(), code_of, text)) Move_Current(*first);
}

void Code_List::Pick(int /*col*/, int row) {
    if (row < 1) return;
    const std::optional<std::string> code = Text(1, row);
    // A row whose code is missing or not a number writes nothing into the field.
    if (!code || !Numeric_Text_Value(*code)) return;
    QWidget* field = Active_Code_Field.data();
    if (!field) return;
    // Each step is guarded on its own, so a failed write still lets the name step run and the
    // focus return.
    Ignore_Failure([&] { pf::set_control_text(field, *code); });
    const std::string name = Text(2, row).value_or("");
    Ignore_Failure([&] {
        if (After_Pick)
            After_Pick(field, name);
        else if (QWidget* label = Active_Code_Label.data())
            pf::set_control_text(label, name);
    });
    field->setFocus();
}

// ---- rows and highlight ---------------------------------------------------

int Code_List::Row_Count() const { return grid_->MaxRows(); }

void Code_List::Set_Current(int row) {
    // current_ is set before the grid moves, so the currentRowChanged that the move raises reaches
    // follow_click with the same row and is ignored.
    current_ = row;
    if (row < 1)
        grid_->setCurrentIndex(QModelIndex());
    else
        grid_->Set_ActiveCell(1, row);
}

void Code_List::Move_Current(int row) {
    if (current_ >= 1) Normal(current_);
    Set_Current(row);
    if (row >= 1) {
        Highlight(row);
        // The grid scrolls so the new row is in view; its model row is one less.
        grid_->scrollTo(grid_->model()->index(row - 1, 0));
    }
}

void Code_List::Highlight(int row) { grid_->Set_Row_Color(row, style_.highlight_back, style_.highlight_text); }

void Code_List::Normal(int row) { grid_->Set_Row_Color(row, Normal_Back, Normal_Text); }

bool Code_List::Is_Highlighted(int row) const {
    // A row counts as highlighted when the back colour of its column 1 is the highlight colour.
    return grid_->grid_model()->back_color(1, row) == style_.highlight_back;
}

std::optional<std::string> Code_List::Text(int col, int row) const { return grid_->GetText(col, row); }

void Code_List::Show() { grid_->show(); }

void Code_List::Hide() { grid_->hide(); }

bool Code_List::Visible() const { return grid_->isVisible(); }

void Code_List::follow_click(int row) {
    // When the current row is moved by a click instead of by keys, this keeps the highlight on it.
    if (row == current_) return;
    if (current_ >= 1) Normal(current_);
    current_ = row;
    if (row >= 1) Highlight(row);
}

}  // namespace orvane
