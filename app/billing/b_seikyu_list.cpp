/*
 * Builds the invoice-list screen on List_Screen: a row of filter fields above the columns they
 * narrow, a ten-column grid and the list buttons. The query text and the filtered query come from
 * Seikyu_History_Base_Sql and Seikyu_History_Query, which receive the fields' texts through
 * Filters. Each date is three separate fields for year, month and day. Picking a row whose invoice
 * number is numeric opens that invoice through Seikyu_Show. The switch button reopens the invoice
 * run, but only after this screen unloads.
 */
#include "app/billing/b_seikyu_list.h"

#include <QLabel>
#include <QPushButton>

#include "app/billing/b_seikyu.h"
#include "app/billing/seikyu_show.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/values/value_routines.h"
#include "app/receivables/list_screen_parts.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_column.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"

namespace orvane {
namespace pf = platform::forms;

namespace {

std::vector<pf::GridColumn> list_columns() {
    using K = pf::GridCellKind;
    return {
        {"請求番号", "SNO", 10.5, K::Number, 0x00DFECFF},
        {"請 求 日", "SKDATE_TEXT", 8.87, K::Date},
        {"請求締日", "SMDATE_TEXT", 8.87, K::Date},
        {"コード", "TSCD", 8.63, K::Number, 0x00C8FFFF},
        {"得意先名", "CNNAME", 34.25},
        {"前回請求額", "ZENZAN", 10.87, K::Amount},
        {"入 金 額", "NYUKIN", 10.5, K::Amount},
        {"買 上 額", "KAIAGE", 10.87, K::Amount},
        {"(消費税)", "TAX", 9.25, K::Amount},
        {"今回請求額", "TOTAL", 11, K::Amount, 0x00D7FFD7},
    };
}

}  // namespace

B_Seikyu_List::B_Seikyu_List()
    : List_Screen("B_Seikyu_List", {Frame_Caption, Print_Title, Export_Title, "B_Seikyu_List_Refresh"}) {
    build_band();
    Band_Caption_Above_Filters(this);
    // Each field stands above the column it filters.
    In_Sno_ = add_numeric_filter("In_Sno", 60, 990, 8);
    In_SkDate_ = date_filter("In_SkDate", 1080);
    In_SmDate_ = date_filter("In_SmDate", 1965);
    In_Tscd_ = add_numeric_filter("In_Tscd", 2850, 870, 7);
    In_Tskana_ = add_text_filter("In_Tskana", 3735, 3120, 20);
    connect(Switch_Button(this, "請求処理へ"), &QPushButton::clicked, this, [this] {
        if (unload()) Seikyu_Open();
    });

    build_grid(list_columns());
    build_buttons();
    // Button 1 is left disabled and without a caption on this screen.
    button(1)->setEnabled(false);
    button(1)->setText({});
    button(3)->setToolTip(QStringLiteral("画面内容を初期化します"));
    auto* note = new QLabel(QStringLiteral("※ 得意先毎の直近の請求履歴のみ表示しています。"), this);
    pf::name_control(note, "Label3");
    pf::set_foreground(note, 0x00FFFFFF);
    note->setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 9.75));
    pf::set_geometry_twips(note, 6420, 9690, 5700, 240);
    // Tab runs left to right through the filters, stepping through each date's year, month and
    // day.
    set_tab_order({In_Sno_, In_SkDate_[0], In_SkDate_[1], In_SkDate_[2], In_SmDate_[0], In_SmDate_[1], In_SmDate_[2],
                   In_Tscd_, In_Tskana_});
}

// Year, month and day in one white box, separated by slashes.
std::array<In_Numeric*, 3> B_Seikyu_List::date_filter(const char* name, int left) {
    auto* box = new QLabel(this);
    box->setFrameShape(QFrame::Box);
    box->setAutoFillBackground(true);
    pf::set_background(box, 0x00FFFFFF);
    pf::set_geometry_twips(box, left, Filter_Top, 870, Filter_Height);
    std::array<In_Numeric*, 3> parts{};
    // Example for left 1080: the box spans 1080 to 1950, the parts start at 1095, 1380 and 1665,
    // each 240 wide, and the slashes fill the 45-twip gaps at 1335 and 1620.
    for (int i = 0; i < 3; ++i) {
        In_Numeric* part = add_numeric_filter(name, left + 15 + i * 285, 240, 2);
        // The part is named again with an index from 1 to 3, so the three fields sharing `name`
        // can be told apart.
        pf::name_control(part, name, i + 1);
        // Without a border and inset 30 twips top and bottom, the parts sit inside the white box,
        // which frames all three as one field.
        part->Set_BorderStyle(0);
        pf::set_geometry_twips(part, left + 15 + i * 285, Filter_Top + 30, 240, Filter_Height - 60);
        parts[static_cast<std::size_t>(i)] = part;
    }
    for (int i = 0; i < 2; ++i) {
        auto* slash = new QLabel(QStringLiteral("/"), this);
        slash->setAlignment(Qt::AlignCenter);
        pf::set_geometry_twips(slash, left + 255 + i * 285, Filter_Top + 30, 45, Filter_Height - 60);
    }
    return parts;
}

std::string B_Seikyu_List::Base_Sql() const { return Seikyu_History_Base_Sql(); }

List_Query B_Seikyu_List::Filtered_Query() const { return Seikyu_History_Query(Filters()); }

// The texts are passed on exactly as typed; this method neither checks nor parses them.
Seikyu_History_Filters B_Seikyu_List::Filters() const {
    Seikyu_History_Filters f;
    f.Sno = In_Sno_->Text();
    f.SkYear = In_SkDate_[0]->Text();
    f.SkMonth = In_SkDate_[1]->Text();
    f.SkDay = In_SkDate_[2]->Text();
    f.SmYear = In_SmDate_[0]->Text();
    f.SmMonth = In_SmDate_[1]->Text();
    f.SmDay = In_SmDate_[2]->Text();
    f.Tscd = In_Tscd_->Text();
    f.Tskana = In_Tskana_->Text();
    return f;
}

void B_Seikyu_List::Row_Pick(int row) {
    // Focus goes back to the invoice-number filter, and a failure to move it is ignored.
    Ignore_Failure([this] { In_Sno_->setFocus(); });
    // Rows count from 1, so a row below 1 is not a data row.
    if (row < 1) return;
    const std::optional<std::string> number = vaSpread1()->GetText(1, row);
    // Column 1 is SNO; a missing, blank or non-numeric number opens nothing.
    if (!number || Is_Blank(Value(*number)) || !Is_Numeric(Value(*number))) return;
    Seikyu_Show(To_Long(Value(*number)), 1);
}

// Starts over with a new list screen.
void B_Seikyu_List::Open_Fresh() { B_Seikyu_List_Show(); }

void B_Seikyu_List_Show() { (new B_Seikyu_List)->show_modeless(); }

}  // namespace orvane
