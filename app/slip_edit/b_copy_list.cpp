/*
 * Builds the copy-list picker on Picker_Window: a filter row, a grid whose kind column is coloured
 * by slip kind, and a five-button bar. Form_Load loads every slip unfiltered, and Load_Lists
 * prepares the picker's connection and fills the kind drop-down. Each filter or row-choice change
 * rebuilds the query from Filters and reloads the grid. A picked row leaves its slip number in
 * Copy_Dno and closes the picker; Show and Form_Load reset Copy_Dno to 0 first, so a close without
 * a pick leaves 0. Handlers run inside Ignore_Failure.
 */
#include "app/slip_edit/b_copy_list.h"

#include <QLabel>
#include <QPushButton>

#include "app/core/data/database_paths.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/records/slip_records.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/values/value_routines.h"
#include "app/receivables/drop_down_filter.h"
#include "app/receivables/list_screen_parts.h"
#include "app/slip_edit/slip_list_grid.h"
#include "app/slip_edit/slip_list_query.h"
#include "app/slip_entry/b_slip_main.h"
#include "platform/db/database.h"
#include "platform/forms/control_names.h"
#include "platform/forms/control_text.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;
namespace db = platform::db;

namespace {

// The filter row's top and height in twips, shared by the drop-down and the date box; kKindCol is
// the 1-based grid column that is coloured.
constexpr int kFilterTop = 300, kFilterHeight = 345;
constexpr int kKindCol = 2;

// Passes an explicit length, so the view need not be null-terminated.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::vector<pf::GridColumn> columns() {
    std::vector<pf::GridColumn> c = Slip_List_Columns();
    // Here i is 0-based and kKindCol is 1-based, so only i = 1 (column 2) raises the data-fill
    // event.
    for (std::size_t i = 0; i < c.size(); ++i) c[i].fill_event = i + 1 == kKindCol;
    return c;
}

}  // namespace

B_Copy_List::B_Copy_List() : Picker_Window("B_Copy_List", " ｺﾋﾟｰ一覧", 9420, columns()) {
    // The list's face, so that the columns stand under their filters.
    vaSpread1()->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9));
    In_Rd_ = Rows_Choice(this, 1230, 30);
    // The lambda reads In_Dno_ only when a button is clicked, which is after it is assigned below.
    connect(In_Rd_, &QButtonGroup::idClicked, this, [this](int) {
        Ignore_Failure([this] { B_Copy_List_Refresh(); });
        Ignore_Failure([this] { In_Dno_->setFocus(); });
    });
    In_Dno_ = Numeric_Filter("In_Dno", 60, 1200, 10);
    In_Urkbn_ = new Drop_Down_Filter(this, "In_Urkbn");
    pf::set_geometry_twips(In_Urkbn_, 1275, kFilterTop - 15, 1365, kFilterHeight + 30);
    connect(In_Urkbn_, &QComboBox::activated, this, [this] { Ignore_Failure([this] { B_Copy_List_Refresh(); }); });
    for (int i = 0; i < 3; ++i) {
        // Each part is created at x 0; Date_Filter_Box then places all three together.
        In_Numeric* part = Numeric_Filter("In_HTDATE", 0, 285, 2);
        pf::name_control(part, "In_HTDATE", i);
        In_HTDATE_[static_cast<std::size_t>(i)] = part;
    }
    Date_Filter_Box(this, In_HTDATE_, 2685, kFilterTop, kFilterHeight);
    In_Cncd_ = Numeric_Filter("In_Cncd", 3900, 900, 7);
    In_CName_ = Text_Filter("In_CName", 4815, 2670, 50);
    In_Tname_ = Text_Filter("In_Tname", 7500, 2670, 50);
    In_Hinmei_ = Text_Filter("In_Hinmei", 10185, 2385, 50);
    In_Urkbn_->Set_Enter_Targets(In_HTDATE_[0], In_Dno_);
    build_bar();
    // Colours only kinds that Slip_Kind_Name_Color knows; cells with no text are left alone.
    vaSpread1()->Set_Data_Fill_Handler([this](int /*col*/, int row) {
        // The kind cell by the kind's name; another name keeps the grid's.
        if (const auto kind = vaSpread1()->GetText(kKindCol, row))
            if (const auto color = Slip_Kind_Name_Color(*kind)) vaSpread1()->Set_Cell_Color(kKindCol, row, *color);
    });
    set_tab_order(
        {In_Dno_, In_Urkbn_, In_HTDATE_[0], In_HTDATE_[1], In_HTDATE_[2], In_Cncd_, In_CName_, In_Tname_, In_Hinmei_});
}

void B_Copy_List::build_bar() {
    // Renames the base's caption label when it exists; otherwise nothing is renamed.
    auto* caption = findChild<QLabel*>(QStringLiteral("Label2(0)"));
    if (caption) caption->setObjectName(QStringLiteral("L_Name"));
    struct Bar_Button {
        const char* name;
        const char* caption;
        const char* tooltip;
    };
    const Bar_Button buttons[] = {{"B1", "", ""},
                                  {"B2", "", ""},
                                  {"B3", "初期化", "画面内容を初期化します"},
                                  {"B4", "注文主履歴", "注文主の履歴を表示します"},
                                  {"B5", "届け先履歴", "お届け先の履歴を表示します"}};
    // The buttons are 1365 twips wide and placed edge to edge: B1 at 30, B2 at 1395, and so on to
    // B5 at 5490.
    int x = 30;
    for (const Bar_Button& b : buttons) {
        auto* button = new pf::PictureButton(qtext(b.caption), this);
        pf::name_control(button, b.name);
        pf::set_geometry_twips(button, x, 10170, 1365, 375);
        button->setToolTip(qtext(b.tooltip));
        button->setFocusPolicy(Qt::ClickFocus);
        button->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9.75, true));
        // B1 and B2 have empty captions, so they stay disabled.
        button->setEnabled(b.caption[0] != '\0');
        x += 1365;
    }
    // control_as finds each button by the name set through name_control above.
    connect(control_as<QPushButton>("B3"), &QPushButton::clicked, this,
            [this] { Ignore_Failure([this] { B3_Click(); }); });
    connect(control_as<QPushButton>("B4"), &QPushButton::clicked, this,
            [this] { Ignore_Failure([this] { History_Click(In_CName_, "In_CNNAME"); }); });
    connect(control_as<QPushButton>("B5"), &QPushButton::clicked, this,
            [this] { Ignore_Failure([this] { History_Click(In_Tname_, "In_TDNAME"); }); });
}

void B_Copy_List::Show() {
    // Reset before the picker runs, so a close without a pick leaves 0.
    Copy_Dno = 0;
    (new B_Copy_List)->Run();
}

void B_Copy_List::Form_Load() {
    Copy_Dno = 0;
    Load_All(Slip_List_Query({}, std::nullopt).sql);
}

void B_Copy_List::Load_Lists() {
    // The archived slips are read through the picker's own connection.
    Ignore_Failure([this] { Slip_List_Connection_Prepare(*Data1()); });
    In_Urkbn_->clear();
    // Filter_All takes index 0, which Filters treats as no kind filter.
    In_Urkbn_->addItem(qtext(Filter_All));
    Ignore_Failure([this] {
        for (const db::Row& r : Data_Db().query("SELECT URKBNNM FROM M_URKBN ORDER BY rowid"))
            In_Urkbn_->addItem(qtext(Value_Text(Null_Conv(From_Db(r.value("URKBNNM")), std::string()))));
    });
    In_Urkbn_->setCurrentIndex(0);
}

Slip_List_Filters B_Copy_List::Filters() const {
    Slip_List_Filters f;
    // checkedId is -1 when no button is checked, so it is clamped to the first choice, 0.
    f.Rows = static_cast<Slip_List_Rows>(std::max(0, In_Rd_->checkedId()));
    f.Dno = In_Dno_->Text();
    if (In_Urkbn_->currentIndex() > 0) f.Urkbn = In_Urkbn_->currentText().toStdString();
    f.Year = In_HTDATE_[0]->Text();
    f.Month = In_HTDATE_[1]->Text();
    f.Day = In_HTDATE_[2]->Text();
    f.Cncd = In_Cncd_->Text();
    f.Cnname = In_CName_->Text();
    f.Tdname = In_Tname_->Text();
    f.Hinmei = In_Hinmei_->Text();
    return f;
}

void B_Copy_List::B_Copy_List_Refresh() { Show_Rows(Slip_List_Query(Filters(), std::nullopt)); }

void B_Copy_List::Row_Pick(int /*col*/, int row) {
    // Rows below 1 are ignored.
    if (row < 1) return;
    const std::optional<std::string> number = vaSpread1()->GetText(1, row);
    // Column 1 must hold a nonzero number; otherwise the picker stays open with nothing picked.
    if (!number || !Is_Numeric(*number) || To_Long(*number) == 0) return;
    Copy_Dno = To_Long(*number);
    Picked_And_Close();
}

// ---- buttons ----------------------------------------------------------------

void B_Copy_List::Clear_Filters() {
    // The file choice In_Rd_ is left as it is.
    for (pf::BoxControl* field : std::initializer_list<pf::BoxControl*>{
             In_Dno_, In_Cncd_, In_HTDATE_[0], In_HTDATE_[1], In_HTDATE_[2], In_CName_, In_Tname_, In_Hinmei_})
        field->Set_Text("");
    In_Urkbn_->setCurrentIndex(0);
}

void B_Copy_List::B3_Click() {
    // The choice of files stays.
    Clear_Filters();
    B_Copy_List_Refresh();
    In_Dno_->setFocus();
}

void B_Copy_List::History_Click(InText* into, const char* from) {
    // Focus moves to the name filter even when nothing is copied.
    into->setFocus();
    const B_Slip_Main* entry = B_Slip_Main::Loaded();
    const QWidget* name = entry ? entry->control(from) : nullptr;
    // If no entry screen is loaded or the name on it is blank, the filters are left unchanged.
    if (!name || Is_Blank(pf::control_text(name))) return;
    // The other filters are cleared so the list shows only that name's history.
    Clear_Filters();
    into->Set_Text(Value_Text(Null_Conv(pf::control_text(name), std::string())));
    B_Copy_List_Refresh();
}

}  // namespace orvane
