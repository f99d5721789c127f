#include "app/masters/customer_code_list.h"

#include <QLabel>
#include <exception>

#include "app/core/in_numeric.h"
#include "app/core/master_lookup.h"
#include "app/core/screen_state.h"
#include "app/core/system_records.h"
#include "app/core/value_routines.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/control_text.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/grid_model.h"
#include "platform/forms/keys.h"
#include "platform/forms/screen.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;
namespace vk = platform::forms::vk;

namespace {

constexpr pf::OleColor kMarkBack = 0x00FF8080;
constexpr pf::OleColor kMarkText = 0x00FFFFFF;
constexpr pf::OleColor kNormalBack = 0x00FFFFFF;
constexpr pf::OleColor kNormalText = pf::kSystemButtonText;

struct Kind_Rules {
    std::string_view query;
    std::string_view master;  // Master_Get kind
    int name_slot;            // where Master_Get leaves the name
};

Kind_Rules rules_of(Customer_Code_Kind kind) {
    switch (kind) {
    case Customer_Code_Kind::Kshoho:
        return {"SELECT M_KSHOHO.KSHOHO AS CD, M_KSHOHO.KSHOHONM AS NM FROM M_KSHOHO", "KSHOHO", 0};
    case Customer_Code_Kind::Skhoho:
        return {"SELECT M_SKHOHO.SKHOHO AS CD, M_SKHOHO.SKHOHONM AS NM FROM M_SKHOHO", "SKHOHO", 0};
    case Customer_Code_Kind::Sime:
        return {R"(SELECT M_SIME.SIME AS CD, M_SIME.BIKO AS NM FROM M_SIME WHERE "CHECK" <> 0)", "SIME", 1};
    case Customer_Code_Kind::Nohinsho:
        return {"SELECT DISTINCT PTNNO AS CD, PTNNAME AS NM FROM M_SYSTEM_NOHINSHO_N ORDER BY PTNNO", "NOHINSHO", 0};
    }
    return {};
}

// The code that stands in for an unknown one.
std::string replacement_of(Customer_Code_Kind kind) {
    switch (kind) {
    case Customer_Code_Kind::Kshoho: return std::to_string(System_Rec.Kshoho);
    case Customer_Code_Kind::Skhoho: return std::to_string(System_Rec.Skhoho);
    case Customer_Code_Kind::Sime: return "0";
    case Customer_Code_Kind::Nohinsho: return "1";
    }
    return "0";
}

// What the list and the field hold, compared as whole numbers.
std::optional<std::int64_t> whole_number(const std::string& text) {
    if (!Numeric_Text_Value(text)) return std::nullopt;
    return To_Long(Value(text));
}

// The text the field holds once the key is applied: digits go in at the
// caret (over a selection), Backspace and Delete take out the selection or
// one character; nothing for other keys, or when they change nothing.
std::optional<std::string> text_after_key(int key_code, const QString& text, int sel_start, int sel_length) {
    const int size = static_cast<int>(text.size());
    const int start = std::clamp(sel_start, 0, size);
    const int end = std::clamp(start + std::max(sel_length, 0), start, size);
    QString head = text.left(start);
    QString tail = text.mid(end);
    const bool selection = end > start;

    if (key_code >= '0' && key_code <= '9') return (head + QChar(key_code) + tail).toStdString();
    if (key_code >= 96 && key_code <= 105) return (head + QChar('0' + key_code - 96) + tail).toStdString();
    if (key_code == vk::Back) {
        if (selection) return (head + tail).toStdString();
        if (head.isEmpty()) return std::nullopt;
        head.chop(1);
        return (head + tail).toStdString();
    }
    if (key_code == vk::Delete) {
        if (selection) return (head + tail).toStdString();
        if (tail.isEmpty()) return std::nullopt;
        return (head + tail.mid(1)).toStdString();
    }
    return std::nullopt;
}

}  // namespace

std::string_view Customer_Code_Query(Customer_Code_Kind kind) { return rules_of(kind).query; }

Customer_Code_List::Customer_Code_List(QWidget* screen, int left, int top, int width, int height) : QObject(screen) {
    data_ = new pf::GridDataControl(screen);
    pf::name_control(data_, "Data1");
    data_->hide();

    grid_ = new pf::Grid(screen);
    pf::name_control(grid_, "vaSpread1");
    pf::set_geometry_twips(grid_, left, top, width, height);
    grid_->Set_Columns({{"ｺｰﾄﾞ", "CD", 5, pf::GridCellKind::Number}, {"名　称", "NM", 14}});
    // The code field keeps the focus while its list is used.
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->hide();
    connect(grid_, &pf::Grid::RowPick, this, [this](int col, int row) { Row_Pick(col, row); });
}

void Customer_Code_List::Connect(const std::string& database_file, std::string_view query) {
    data_->Set_ConnectionString(database_file);
    data_->Set_RecordSource(std::string(query));
    grid_->Set_DataSource(data_);
    try {
        data_->Refresh();
    } catch (const std::exception&) {}
    grid_->Set_MaxRows(static_cast<int>(data_->RecordCount()));
}

void Customer_Code_List::Add_Field(In_Numeric* field, QLabel* label, Customer_Code_Kind kind) {
    pf::on_got_focus(field, [this, field, label, kind] {
        changed_[field] = false;
        Active_Code_Field = field;
        Active_Code_Label = label;
        Code_List_Show(field, rules_of(kind).query);
        field->setFocus();
    });
    connect(field, &In_Numeric::Change, this, [this, field] { changed_[field] = true; });
    Add_Keys(field);
    pf::on_lost_focus(field, [this, field, label, kind] {
        // Closing the screen takes the focus away too; nothing is checked then.
        const auto* screen = qobject_cast<const pf::Screen*>(field->window());
        if (screen && screen->is_unloaded()) return;
        if (Changed(field)) Code_Check(field, label, kind);
    });
}

void Customer_Code_List::Add_Keys(In_Numeric* field) {
    connect(field, &In_Numeric::KeyDown, this, [this](int& key_code, int& shift) { Code_Key_Down(key_code, shift); });
}

bool Customer_Code_List::Changed(const QWidget* field) const {
    const auto it = changed_.find(field);
    return it != changed_.end() && it->second;
}

// ---- the list ------------------------------------------------------------

void Customer_Code_List::Code_List_Show(In_Numeric* field, std::string_view query) {
    // A list that cannot be read shows empty; the field stays usable.
    data_->Set_RecordSource(std::string(query));
    try {
        data_->Refresh();
    } catch (const std::exception&) {}
    const int rows = static_cast<int>(data_->RecordCount());
    grid_->Set_MaxRows(rows);
    current_ = 0;
    if (rows >= 1) {
        const std::string text = Trim_Text(field->Text());
        if (text.empty()) {
            for (int r = 1; r <= rows; ++r) unmark(r);
            set_current(1);
            mark(1);
        } else {
            const std::optional<std::int64_t> wanted = whole_number(text);
            int remembered = 1;
            for (int r = 1; r <= rows; ++r) {
                const std::optional<std::string> code = code_at(r);
                const bool match = wanted && code && whole_number(*code) == wanted;
                if (match) {
                    mark(r);
                    remembered = r;
                } else {
                    unmark(r);
                }
            }
            set_current(remembered);
        }
    }
    grid_->show();
}

void Customer_Code_List::Code_Key_Down(int key_code, int shift) {
    const int rows = grid_->MaxRows();
    if (shift == 0 && key_code == vk::Down) {
        if (current_ >= 1 && current_ < rows) {
            unmark(current_);
            set_current(current_ + 1);
            mark(current_);
        }
        return;
    }
    if (shift == 0 && key_code == vk::Up) {
        if (current_ > 1) {
            unmark(current_);
            set_current(current_ - 1);
            mark(current_);
        }
        return;
    }
    if (shift == 0 && key_code == vk::Return) {
        if (current_ >= 1) Row_Pick(1, current_);
        return;
    }
    auto* field = qobject_cast<In_Numeric*>(Active_Code_Field.data());
    if (!field) return;
    const QString text = QString::fromStdString(field->Text());
    if (const auto after = text_after_key(key_code, text, field->SelStart(), field->SelLength()))
        Code_List_Find(*after);
}

void Customer_Code_List::Code_List_Find(const std::string& text) {
    const int rows = grid_->MaxRows();
    if (rows < 1) return;
    if (Trim_Text(text).empty()) {
        if (current_ >= 1) unmark(current_);
        set_current(1);
        mark(1);
        return;
    }
    for (int r = 1; r <= rows; ++r) {
        const std::optional<std::string> code = code_at(r);
        if (!code || !code->starts_with(text)) continue;
        if (current_ >= 1) unmark(current_);
        set_current(r);
        mark(r);
        return;
    }
}

void Customer_Code_List::Row_Pick(int /*col*/, int row) {
    if (row < 1) return;
    const std::optional<std::string> code = code_at(row);
    if (!code || code->empty() || !Numeric_Text_Value(*code)) return;
    QWidget* field = Active_Code_Field.data();
    if (!field) return;
    pf::set_control_text(field, *code);
    if (auto* label = qobject_cast<QLabel*>(Active_Code_Label.data()))
        label->setText(QString::fromStdString(grid_->GetText(2, row).value_or("")));
    field->setFocus();
}

void Customer_Code_List::Code_Check(In_Numeric* field, QLabel* label, Customer_Code_Kind kind) {
    const Kind_Rules rules = rules_of(kind);
    std::string name;
    try {
        std::string code = std::to_string(To_Long(Value(field->Text())));
        field->Set_Text(code);
        bool found = Master_Get(rules.master, Value(code));
        if (!found) {
            code = replacement_of(kind);
            field->Set_Text(code);
            found = Master_Get(rules.master, Value(code));
        }
        if (found) name = Value_Text(Master_Result[static_cast<std::size_t>(rules.name_slot)]);
    } catch (const std::exception&) {
        // A master that cannot be read names nothing; the save checks again.
    }
    label->setText(QString::fromStdString(name));
}

// ---- marks ----------------------------------------------------------------

void Customer_Code_List::Hide() { grid_->hide(); }

bool Customer_Code_List::Visible() const { return grid_->isVisible(); }

bool Customer_Code_List::Is_Marked(int row) const { return grid_->grid_model()->back_color(1, row) == kMarkBack; }

void Customer_Code_List::mark(int row) { grid_->Set_Row_Color(row, kMarkBack, kMarkText); }

void Customer_Code_List::unmark(int row) { grid_->Set_Row_Color(row, kNormalBack, kNormalText); }

void Customer_Code_List::set_current(int row) {
    current_ = row;
    if (row >= 1) {
        grid_->Set_ActiveCell(1, row);
        grid_->scrollTo(grid_->model()->index(row - 1, 0));
    }
}

std::optional<std::string> Customer_Code_List::code_at(int row) const { return grid_->GetText(1, row); }

}  // namespace orvane
