/*
 * The customer list screen on top of List_Screen. The constructor lays out one row of filters
 * (numeric, text and drop-down boxes), then the grid, the buttons and the tab order. Load_Filters
 * fills the drop-downs from their master tables. Filters collects what every box holds, and
 * Filtered_Query turns that into the query that List_Screen runs. A picked row opens the detail
 * screen in correction mode. The new-customer button calls the opener stored through
 * Set_Tokuisaki_Update_Show, then refreshes the list when that screen reports a save by leaving
 * Tokuisaki_Rec.Found at -1.
 */
#include "app/masters/b_tokuisaki_list.h"

#include <QKeyEvent>
#include <QPalette>

#include "app/core/data/database_paths.h"
#include "app/core/records/customer_records.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/screens/screen_routines.h"
#include "app/core/values/value_routines.h"
#include "app/masters/tokuisaki_ment_open.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_column.h"
#include "platform/forms/keys.h"
#include "platform/forms/twips.h"

namespace orvane {
namespace pf = platform::forms;
namespace db = platform::db;

namespace {

// Background of the code column in the grid.
constexpr pf::OleColor kCodeColumn = pf::rgb(255, 236, 223);
// A drop-down's face while it has the focus; kWhite puts it back when the focus leaves.
constexpr pf::OleColor kListFocus = pf::rgb(255, 192, 192);
constexpr pf::OleColor kWhite = pf::rgb(255, 255, 255);

// Converts using the view's explicit size, so the text does not need a terminating null.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The one opener for the quick registration screen, shared by every list instance; it stays empty
// until Set_Tokuisaki_Update_Show fills it, and New_Click checks for that.
std::function<void()>& update_show() {
    static std::function<void()> installed;
    return installed;
}

// A drop-down list's face (Fusion paints it with the button role).
void paint_list(QComboBox* list, pf::OleColor color) {
    QPalette palette = list->palette();
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
        palette.setColor(role, pf::to_qcolor(color));
    list->setPalette(palette);
}

// Each entry pairs a header with the result column it shows, in order; the code column is numeric
// and tinted, and the balance column is shown as an amount.
std::vector<pf::GridColumn> list_columns() {
    using K = pf::GridCellKind;
    return {
        {"コード", "TSCD", 7.5, K::Number, kCodeColumn},
        {"得意先名", "TSNAME", 26.12},
        {"住　所", "TSADDR", 21.75},
        {"市外", "TSTEL1", 6.62},
        {"局番", "TSTEL2", 5.5},
        {"番号", "TSTEL3", 5.87},
        {"回収方法", "KSHOHONM", 9},
        {"請求方法", "SKHOHONM", 9},
        {"締日", "BIKO", 5.5},
        {"売掛残", "ZAN", 9.25, K::Amount},
        {"備　考", "COMMENT", 16.12},
    };
}

}  // namespace

// Replaces any opener installed before.
void Set_Tokuisaki_Update_Show(std::function<void()> show_modal) { update_show() = std::move(show_modal); }

B_Tokuisaki_List::B_Tokuisaki_List()
    : List_Screen("B_Tokuisaki_List", {Frame_Caption, Print_Title, Export_Title, "Tokuisaki_List_Sql_Create"}) {
    build_band();
    // Filters run left to right, 20 twips apart. In_Tscd starts at 1000 and is 900 wide, so it
    // ends at 1900 and In_Name starts at 1920; 1920 + 2400 = 4320 puts In_Addr at 4340, and so on
    // to In_Comment at 12780.
    In_Tscd_ = add_numeric_filter("In_Tscd", 1000, 900, 8);
    In_Name_ = add_text_filter("In_Name", 1920, 2400, 20);
    In_Addr_ = add_text_filter("In_Addr", 4340, 2200, 20);
    In_Tel1_ = add_numeric_filter("In_Tel1", 6560, 700, 6);
    In_Tel2_ = add_numeric_filter("In_Tel2", 7280, 620, 5);
    In_Tel3_ = add_numeric_filter("In_Tel3", 7920, 660, 5);
    In_Kshoho_ = add_drop_down("In_Kshoho", 8600, 1100);
    In_Skhoho_ = add_drop_down("In_Skhoho", 9720, 1200);
    In_Sime_ = add_drop_down("In_Sime", 10940, 800);
    In_Zan_ = add_drop_down("In_Zan", 11760, 1000);
    In_Comment_ = add_text_filter("In_Comment", 12780, 2300, 255);
    build_grid(list_columns());
    build_buttons();
    // Only the filters are listed, in the order they stand on screen.
    set_tab_order({In_Tscd_, In_Name_, In_Addr_, In_Tel1_, In_Tel2_, In_Tel3_, In_Kshoho_, In_Skhoho_, In_Sime_,
                   In_Zan_, In_Comment_});
}

// ---- the drop-down filters ------------------------------------------------

QComboBox* B_Tokuisaki_List::add_drop_down(const char* name, int left, int width) {
    auto* list = new QComboBox(this);
    pf::name_control(list, name);
    // A drop-down sits 15 twips higher and 30 taller than a text filter, so it stands out 15 twips
    // above and below the row.
    pf::set_geometry_twips(list, left, Filter_Top - 15, width, Filter_Height + 30);
    // Routes the list's key presses through eventFilter below, which turns Enter into a move to
    // the next filter.
    list->installEventFilter(this);
    // Choosing an entry searches at once.
    connect(list, &QComboBox::activated, this, [this] { List_Sql_Create(); });
    // Swaps the face colour on focus changes, matching the highlight the other filters get.
    pf::on_got_focus(list, [list] { paint_list(list, kListFocus); });
    pf::on_lost_focus(list, [list] { paint_list(list, kWhite); });
    return list;
}

bool B_Tokuisaki_List::eventFilter(QObject* watched, QEvent* event) {
    // Enter moves on from a drop-down list as from the other filters.
    if (event->type() == QEvent::KeyPress && qobject_cast<QComboBox*>(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift held with Enter is passed on as kShiftMask.
            Enter_Move_On(key->modifiers() & Qt::ShiftModifier ? pf::kShiftMask : 0);
            // Consumes the key, so the combo box never handles Enter itself.
            return true;
        }
    }
    // Every other event, and every other watched object, goes to List_Screen's filter.
    return List_Screen::eventFilter(watched, event);
}

void B_Tokuisaki_List::Load_Filters() {
    db::Database& d = Data_Db();
    // Clears the list and puts Filter_All first, so index 0 never narrows the search. Then each
    // row of the query adds its value as text, with null becoming empty text. Repeated values are
    // not merged.
    auto fill = [&d](QComboBox* list, const char* sql, const char* column) {
        list->clear();
        list->addItem(qtext(Filter_All));
        for (const db::Row& r : d.query(sql))
            list->addItem(qtext(Value_Text(Null_Conv(From_Db(r.value(column)), std::string()))));
    };
    fill(In_Kshoho_, "SELECT KSHOHONM FROM M_KSHOHO", "KSHOHONM");
    fill(In_Skhoho_, "SELECT SKHOHONM FROM M_SKHOHO", "SKHOHONM");
    fill(In_Sime_, "SELECT BIKO FROM M_SIME", "BIKO");
    // The balance filter has three fixed choices and reads no table.
    In_Zan_->clear();
    for (std::string_view item : {Filter_All, Zan_Remaining, Zan_Settled}) In_Zan_->addItem(qtext(item));
    // Every drop-down starts on its Filter_All entry, so a reload also resets the choices already
    // made.
    for (QComboBox* list : {In_Kshoho_, In_Skhoho_, In_Sime_, In_Zan_}) list->setCurrentIndex(0);
    Combo_Height_Set(this, In_Sime_, 35);
}

// ---- query ----------------------------------------------------------------

std::string B_Tokuisaki_List::Base_Sql() const { return Tokuisaki_List_Base_Sql(); }

// Reads the filters as they stand at the moment the query is built.
List_Query B_Tokuisaki_List::Filtered_Query() const { return Tokuisaki_List_Query(Filters()); }

// Text filters give their raw text; drop-downs give the text of their current entry, so the "all"
// entry reaches the query as Filter_All itself.
Tokuisaki_List_Filters B_Tokuisaki_List::Filters() const {
    Tokuisaki_List_Filters f;
    f.Tscd = In_Tscd_->Text();
    f.Name = In_Name_->Text();
    f.Addr = In_Addr_->Text();
    f.Tel1 = In_Tel1_->Text();
    f.Tel2 = In_Tel2_->Text();
    f.Tel3 = In_Tel3_->Text();
    f.Kshoho = In_Kshoho_->currentText().toStdString();
    f.Skhoho = In_Skhoho_->currentText().toStdString();
    f.Sime = In_Sime_->currentText().toStdString();
    f.Zan = In_Zan_->currentText().toStdString();
    f.Comment = In_Comment_->Text();
    return f;
}

// ---- row pick and new customer --------------------------------------------

void B_Tokuisaki_List::Row_Pick(int row) {
    // The focus returns to the code filter first, even when the pick opens nothing.
    In_Tscd_->setFocus();
    // Row numbers start at 1; anything lower is not a data row.
    if (row < 1) return;
    // Column 1 holds TSCD, so the code comes straight from the picked row.
    const std::optional<std::string> code = vaSpread1()->GetText(1, row);
    if (!code) return;
    // Found is reset so the correction screen starts from "nothing saved".
    Tokuisaki_Rec.Found = 0;
    Tokuisaki_Ment_Open(To_Long(Value(*code)), 1);
}

// Found is reset before the opener runs, so a -1 afterwards can only come from this registration.
// Refresh_After_Edit then receives the code the screen left in TSCD. If no opener has been
// installed, the button only moves the focus.
void B_Tokuisaki_List::New_Click() {
    In_Tscd_->setFocus();
    Tokuisaki_Rec.Found = 0;
    if (!update_show()) return;
    update_show()();
    if (Tokuisaki_Rec.Found == -1) Refresh_After_Edit(Tokuisaki_Rec.TSCD);
}

// Opens another list instance rather than reusing this one.
void B_Tokuisaki_List::Open_Fresh() { B_Tokuisaki_List_Show(); }

// Builds a new list on every call and shows it without blocking.
void B_Tokuisaki_List_Show() { (new B_Tokuisaki_List)->show_modeless(); }

}  // namespace orvane
