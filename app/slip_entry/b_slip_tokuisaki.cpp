/*
 * Builds the customer picker from six typed filters and two drop-downs filled from the
 * collection-method and closing-day masters; choosing a drop-down entry narrows the list at once
 * through Tokuisaki_Sql_Create. Enter in either drop-down moves the focus around the filter row.
 * Only In_Sime turns red on focus, but both go white when they lose it. A picked row with a
 * nonzero code is loaded through Tokuisaki_Load, and the window closes.
 */
#include "app/slip_entry/b_slip_tokuisaki.h"

#include <QKeyEvent>

#include "app/core/data/database_paths.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/screens/screen_routines.h"
#include "app/core/values/value_routines.h"
#include "app/masters/tokuisaki_load.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/grid.h"
#include "platform/forms/keys.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;
namespace db = platform::db;

namespace {

constexpr pf::OleColor Focus_Red = 0x00C0C0FF;
constexpr pf::OleColor White = 0x00FFFFFF;

// The 締日 column shows BIKO, the same field In_Sime's entries are read from in M_SIME.
std::vector<pf::GridColumn> columns() {
    return {
        {"コード", "TSCD", 7, pf::GridCellKind::Number},
        {"得意先名", "TSNAME", 24},
        {"住　所", "TSADDR", 30},
        {"市外", "TSTEL1", 6},
        {"局番", "TSTEL2", 6},
        {"番号", "TSTEL3", 6},
        {"回収方法", "KSHOHONM", 8},
        {"締日", "BIKO", 6},
        {"備考", "COMMENT", 16},
    };
}

// A drop-down list's face (the style paints it with the button role).
void paint_list(QComboBox* list, pf::OleColor color) {
    // Button, Base and Window all get the colour, so the face is painted whichever of these roles
    // the style draws with.
    QPalette palette = list->palette();
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
        palette.setColor(role, pf::to_qcolor(color));
    list->setPalette(palette);
}

}  // namespace

B_Slip_Tokuisaki::B_Slip_Tokuisaki() : Picker_Window("B_Slip_Tokuisaki", "　得意先検索", 9375, columns()) {
    In_Tscd = Numeric_Filter("In_Tscd", 60, 990, 8);
    In_Tsname = Text_Filter("In_Tsname", 1050, 3255, 20);
    In_Tsaddr = Text_Filter("In_Tsaddr", 4320, 3795, 20);
    In_Tstel1 = Numeric_Filter("In_Tstel1", 8130, 825, 6);
    In_Tstel2 = Numeric_Filter("In_Tstel2", 8970, 705, 5);
    In_Tstel3 = Numeric_Filter("In_Tstel3", 9690, 675, 5);
    In_Kshoho = drop_down("In_Kshoho", 10380, 1125);
    In_Sime = drop_down("In_Sime", 11520, 765);
    pf::on_got_focus(In_Sime, [this] { paint_list(In_Sime, Focus_Red); });
    set_tab_order({In_Tscd, In_Tsname, In_Tsaddr, In_Tstel1, In_Tstel2, In_Tstel3, In_Kshoho, In_Sime});
}

bool B_Slip_Tokuisaki::Pick() { return (new B_Slip_Tokuisaki)->Run(); }

QComboBox* B_Slip_Tokuisaki::drop_down(std::string_view name, int left, int width) {
    auto* list = new QComboBox(this);
    pf::name_control(list, name);
    pf::set_geometry_twips(list, left, 300, width, 345);
    list->installEventFilter(this);
    // Choosing an entry narrows the list at once.
    connect(list, &QComboBox::activated, this, [this] { Tokuisaki_Sql_Create(); });
    pf::on_lost_focus(list, [list] { paint_list(list, White); });
    return list;
}

bool B_Slip_Tokuisaki::eventFilter(QObject* watched, QEvent* event) {
    auto* list = qobject_cast<QComboBox*>(watched);
    if (list && event->type() == QEvent::Show) Combo_Height_Set(this, list, 35);
    if (list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter steps In_Kshoho → In_Sime → In_Tscd, and Shift+Enter steps In_Sime → In_Kshoho →
        // In_Tstel3. Returning true keeps the key from the drop-down; other events go on to
        // Picker_Window.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The two lists close the filter row into a ring.
            const bool back = key->modifiers() & Qt::ShiftModifier;
            if (list == In_Kshoho)
                (back ? static_cast<QWidget*>(In_Tstel3) : In_Sime)->setFocus();
            else
                (back ? static_cast<QWidget*>(In_Kshoho) : In_Tscd)->setFocus();
            return true;
        }
    }
    return Picker_Window::eventFilter(watched, event);
}

void B_Slip_Tokuisaki::Form_Load() { Load_All(Tokuisaki_Picker_Base_Sql()); }

void B_Slip_Tokuisaki::Load_Lists() {
    db::Database& data = Data_Db();
    // Each list is cleared before it is filled, so a second call does not double its entries.
    // Entry 0 is Filter_All, and null values come in as empty text.
    auto fill = [&data](QComboBox* list, const char* sql, const char* column) {
        list->clear();
        list->addItem(QString::fromUtf8(Filter_All.data(), static_cast<qsizetype>(Filter_All.size())));
        for (const db::Row& r : data.query(sql))
            list->addItem(QString::fromStdString(Value_Text(Null_Conv(From_Db(r.value(column)), std::string()))));
        list->setCurrentIndex(0);
    };
    fill(In_Kshoho, "SELECT KSHOHONM FROM M_KSHOHO ORDER BY KSHOHO", "KSHOHONM");
    // CHECK is quoted because it is an SQL keyword. Only closing days whose CHECK is nonzero are
    // listed.
    fill(In_Sime, R"(SELECT BIKO FROM M_SIME WHERE "CHECK" <> 0 ORDER BY SIME)", "BIKO");
}

Tokuisaki_Picker_Filters B_Slip_Tokuisaki::Filters() const {
    Tokuisaki_Picker_Filters f;
    f.Tscd = In_Tscd->Text();
    f.Tsname = In_Tsname->Text();
    f.Tsaddr = In_Tsaddr->Text();
    f.Tstel1 = In_Tstel1->Text();
    f.Tstel2 = In_Tstel2->Text();
    f.Tstel3 = In_Tstel3->Text();
    // The drop-downs pass the chosen entry's text, Filter_All included, rather than its index.
    f.Kshoho = In_Kshoho->currentText().toStdString();
    f.Sime = In_Sime->currentText().toStdString();
    return f;
}

void B_Slip_Tokuisaki::Tokuisaki_Sql_Create() { Show_Rows(Tokuisaki_Picker_Query(Filters())); }

void B_Slip_Tokuisaki::Row_Pick(int /*col*/, int row) {
    if (row < 1) return;
    const std::optional<std::string> code = vaSpread1()->GetText(1, row);
    // A code of 0 is refused just like an empty cell, so such a row leaves the window open.
    if (!code || To_Long(*code) == 0) return;
    Tokuisaki_Load(To_Long(*code));
    Picked_And_Close();
}

}  // namespace orvane
